#include "common/deletion_guard.h"
#include "platform/files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <mutex>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace deletion {

namespace {
std::function<QStringList()>& priceDataSource() {
    static std::function<QStringList()> source;
    return source;
}

std::function<void(testing::Moment, const QString&)>& hook() {
    static std::function<void(testing::Moment, const QString&)> h;
    return h;
}
void reached(testing::Moment moment, const QString& path) {
    if (hook()) hook()(moment, path);
}

bool isSameOrInside(const QString& inner, const QString& outer) {
    if (inner.isEmpty() || outer.isEmpty()) return false;
    return inner == outer || inner.startsWith(outer == QLatin1String("/") ? outer : outer + '/');
}

constexpr int kWayFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

Identity identityOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool contains(const std::vector<Identity>& chain, const Identity& id) {
    return std::find(chain.begin(), chain.end(), id) != chain.end();
}

// Opens the folder `name` of `parent` without following a link: readable when it may be read,
// otherwise only as a place to work from.
int openFolderAt(int parent, const QByteArray& name) {
    int fd = ::openat(parent, name.constData(), kFolderFlags);
    if (fd < 0 && errno == EACCES) fd = ::openat(parent, name.constData(), kWayFlags);
    return fd;
}

bool isPlainName(const QString& part) {
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..") &&
           !part.contains('/');
}

bool isSameOrInsideOnDisk(const QByteArray& inner, const QByteArray& outer) {
    if (inner.isEmpty() || outer.isEmpty()) return false;
    return inner == outer || inner.startsWith(outer == "/" ? outer : outer + '/');
}

// The entry `name` of the open folder `fd`, reached by the bytes `raw`.
std::optional<Entry> entryAt(int fd, const QString& name, const QByteArray& raw) {
    Entry e;
    e.name = name;
    if (::fstatat(fd, raw.constData(), &e.own, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    e.target = e.own;
    if (S_ISLNK(e.own.st_mode)) e.leads = ::fstatat(fd, raw.constData(), &e.target, 0) == 0;
    return e;
}

std::optional<Entry> entryAt(int fd, const QString& name) {
    if (fd < 0 || !isPlainName(name)) return std::nullopt;
    return entryAt(fd, name, QFile::encodeName(name));
}

// Every entry of the open folder; a name that is no valid UTF-8 is marked, and looked at by its
// own bytes, never by the name it reads as.
std::vector<Entry> listEntries(int folder) {
    std::vector<Entry> out;
    if (folder < 0) return out;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return out;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    while (const dirent* d = ::readdir(dir)) {
        const QByteArray raw(d->d_name);
        if (raw == "." || raw == "..") continue;
        const QString name = QFile::decodeName(raw);
        if (std::optional<Entry> e = entryAt(folder, name, raw)) {
            e->undecodable = QFile::encodeName(name) != raw;
            out.push_back(std::move(*e));
        }
    }
    ::closedir(dir);
    return out;
}

// The identity each kept folder had when its path was first seen, by the path as the settings
// give it.
std::mutex recordedMutex;
std::map<QString, Identity>& recordedIdentities() {
    static std::map<QString, Identity> recorded;
    return recorded;
}

std::optional<Identity> recordedIdentity(const QString& path, const Folder& now) {
    const std::lock_guard<std::mutex> lock(recordedMutex);
    auto& recorded = recordedIdentities();
    const auto it = recorded.find(path);
    if (it != recorded.end()) return it->second;
    if (!now.isOpen()) return std::nullopt;
    recorded.emplace(path, now.identity());
    return now.identity();
}

QByteArray unescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(static_cast<char>(c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

const Mount* findMount(const std::vector<Mount>& mounts, uint64_t id) {
    const auto it = std::find_if(mounts.begin(), mounts.end(), [id](const Mount& m) { return m.id == id; });
    return it == mounts.end() ? nullptr : &*it;
}
} // namespace

std::vector<Mount> readMountTable() {
    std::vector<Mount> mounts;
    QByteArray text;
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return mounts;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, n);
    }
    ::close(fd);
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5) continue;
        bool ok = false;
        const uint64_t id = fields[0].toULongLong(&ok);
        if (!ok) continue;
        mounts.push_back({id, unescapeMountField(fields[3]), unescapeMountField(fields[4])});
    }
    return mounts;
}

uint64_t mountOf(int fd) {
    struct statx sx {};
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return 0;
    return sx.stx_mnt_id;
}

void setPriceDataFolders(std::function<QStringList()> source) {
    priceDataSource() = std::move(source);
    // The kept folders as they are now: a folder exchanged for one of them later is told apart.
    if (priceDataSource()) Protection();
}

QStringList priceDataFolders() {
    return priceDataSource() ? priceDataSource()() : QStringList();
}

bool isWindowsForm(const QString& path) {
    if (path.startsWith(QLatin1String("\\\\"))) return true;
    return path.size() >= 2 && path[1] == ':' && path[0].isLetter() && path[0].unicode() < 128;
}

QString localPath(const QString& path) {
    if (!isWindowsForm(path)) return path;
    QString p = path;
    p.replace('\\', '/');
    return p;
}

bool holdsBackslashInAName(const QString& path) {
    return path.contains('\\') && !isWindowsForm(path);
}

QString canonicalPath(const QString& path) {
    if (path.isEmpty()) return {};
    return QFileInfo(localPath(path)).canonicalFilePath();
}

bool holdsControlCharacters(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0x1F || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029) return true;
    }
    return false;
}

bool isFullPath(const QString& path) {
    return localPath(path).startsWith('/');
}

bool namesAnUndecodableEntry(const QString& path) {
    const QChar replacement(0xFFFD);
    const QString local = localPath(path);
    if (!local.contains(replacement) || !local.startsWith('/')) return false;
    QString parent = QStringLiteral("/");
    for (const QString& part : QDir::cleanPath(local).split('/', Qt::SkipEmptyParts)) {
        if (part.contains(replacement)) {
            const QByteArray own = QFile::encodeName(part);
            DIR* dir = ::opendir(QFile::encodeName(parent).constData());
            bool found = false;
            while (dir && !found) {
                const dirent* d = ::readdir(dir);
                if (!d) break;
                const QByteArray raw(d->d_name);
                found = raw != own && QFile::decodeName(raw) == part;
            }
            if (dir) ::closedir(dir);
            if (found) return true;
        }
        parent = parent == QLatin1String("/") ? parent + part : parent + '/' + part;
    }
    return false;
}

// ---- opened folders ----

// A descriptor closed when the last holder lets go of it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

struct Folder::State {
    std::shared_ptr<Descriptor> fd;
    QString path;
    std::vector<Identity> chain;
    std::shared_ptr<const Protection> protection;
};

Folder::Folder(const QString& path) {
    const QString canonical = canonicalPath(path);
    if (canonical.isEmpty() || !canonical.startsWith('/')) return;
    auto fd = std::make_shared<Descriptor>(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0) return;
    std::vector<Identity> way{identityOf(st)};
    for (const QString& part : canonical.split('/', Qt::SkipEmptyParts)) {
        // The path was resolved a moment ago: a link met now was put there since.
        auto next = std::make_shared<Descriptor>(openFolderAt(fd->get(), QFile::encodeName(part)));
        if (next->get() < 0 || ::fstat(next->get(), &st) != 0) return;
        way.push_back(identityOf(st));
        fd = std::move(next);
    }
    state_ = std::make_shared<State>(State{std::move(fd), canonical, std::move(way), nullptr});
}

QString Folder::path() const {
    return state_ ? state_->path : QString();
}

Identity Folder::identity() const {
    return state_ ? state_->chain.back() : Identity{};
}

std::vector<Identity> Folder::chain() const {
    return state_ ? state_->chain : std::vector<Identity>{};
}

int Folder::descriptor() const {
    return state_ ? state_->fd->get() : -1;
}

const Protection* Folder::checkedAgainst() const {
    return state_ ? state_->protection.get() : nullptr;
}

std::optional<Entry> Folder::entry(const QString& name) const {
    return state_ ? entryAt(descriptor(), name) : std::nullopt;
}

std::vector<Entry> Folder::entries() const {
    return listEntries(descriptor());
}

Folder Folder::sub(const QString& name) const {
    Folder folder;
    if (!state_ || !isPlainName(name)) return folder;
    auto fd = std::make_shared<Descriptor>(openFolderAt(descriptor(), QFile::encodeName(name)));
    struct stat st {};
    if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0) return folder;
    std::vector<Identity> way = state_->chain;
    way.push_back(identityOf(st));
    const QString below = (state_->path == QLatin1String("/") ? QString() : state_->path) + '/' + name;
    folder.state_ = std::make_shared<State>(State{std::move(fd), below, std::move(way), state_->protection});
    return folder;
}

// ---- kept folders ----

namespace {
const QString kHomeText = QStringLiteral("Is Or Holds The Home Folder");
const QString kProgramText = QStringLiteral("Is, Holds Or Lies In The Program Folder");
const QString kPriceText = QStringLiteral("Is, Holds Or Lies In A Price-Data Folder");
} // namespace

QByteArray Protection::placeOnDisk(int fd, const QString& path) const {
    const Mount* m = findMount(mounts_, mountOf(fd));
    if (!m) return {};
    const QByteArray at = QFile::encodeName(path);
    QByteArray rest;
    if (m->point == "/")
        rest = at == "/" ? QByteArray() : at;
    else if (at == m->point)
        rest.clear();
    else if (at.startsWith(m->point + '/'))
        rest = at.mid(m->point.size());
    else
        return {};
    if (m->root == "/") return rest.isEmpty() ? QByteArrayLiteral("/") : rest;
    return m->root + rest;
}

Protection::Kept Protection::keep(const QString& path) const {
    Kept k;
    const Folder opened(path);
    k.path = canonicalPath(path);
    k.chain = opened.chain();
    k.recorded = recordedIdentity(path, opened);
    if (opened.isOpen()) {
        k.exchanged = k.recorded && !(*k.recorded == opened.identity());
        struct stat st {};
        if (::fstat(opened.descriptor(), &st) == 0) k.device = static_cast<uint64_t>(st.st_dev);
        k.placeOnDisk = placeOnDisk(opened.descriptor(), opened.path());
    }
    return k;
}

Protection::Protection() : mounts_(readMountTable()) {
    struct stat st {};
    if (::stat("/", &st) == 0) root_ = identityOf(st);
    home_ = keep(QDir::homePath());
    program_ = keep(platform::programFolder());
    for (const QString& price : priceDataFolders())
        prices_.push_back(keep(price));
}

bool Protection::meetsByIdentity(const Kept& k, const std::vector<Identity>& chain) const {
    if (chain.empty()) return false;
    const Identity id = chain.back();
    return contains(k.chain, id) || (!k.chain.empty() && contains(chain, k.chain.back())) ||
           (k.recorded && contains(chain, *k.recorded));
}

QString Protection::placeRefusal(uint64_t device, const QByteArray& place) const {
    if (place.isEmpty()) return {};
    const auto meets = [&](const Kept& k) {
        return k.device == device && !k.placeOnDisk.isEmpty() &&
               (isSameOrInsideOnDisk(place, k.placeOnDisk) || isSameOrInsideOnDisk(k.placeOnDisk, place));
    };
    if (home_.device == device && isSameOrInsideOnDisk(home_.placeOnDisk, place)) return kHomeText;
    if (meets(program_)) return kProgramText;
    if (std::any_of(prices_.begin(), prices_.end(), meets)) return kPriceText;
    return {};
}

QString Protection::refusal(const Folder& folder) const {
    if (!folder.isOpen()) return {};
    const QString f = folder.path();
    const Identity id = folder.identity();
    const std::vector<Identity> chain = folder.chain();
    // Inside or holding a kept folder: by path, and by identity wherever the folder is mounted.
    const auto meets = [&](const Kept& k) {
        return isSameOrInside(k.path, f) || isSameOrInside(f, k.path) || meetsByIdentity(k, chain);
    };
    if (id == root_ || QFileInfo(f).isRoot()) return QStringLiteral("Is A Drive Or File-System Root");
    if (isSameOrInside(home_.path, f) || contains(home_.chain, id) ||
        (home_.recorded && *home_.recorded == id))
        return kHomeText;
    if (meets(program_)) return kProgramText;
    for (const Kept& k : prices_)
        if (meets(k)) return kPriceText;
    // A second mount of a folder inside a kept folder: where the folder lies on its disk.
    struct stat st {};
    if (::fstat(folder.descriptor(), &st) == 0) {
        const QString why =
            placeRefusal(static_cast<uint64_t>(st.st_dev), placeOnDisk(folder.descriptor(), f));
        if (!why.isEmpty()) return why;
    }
    // A kept folder's path that leads elsewhere than before: the kept folder may be anywhere now,
    // even where the chosen path leads.
    if (home_.exchanged)
        return QStringLiteral("Cannot Be Checked, The Home Folder Was Exchanged For Another");
    if (program_.exchanged)
        return QStringLiteral("Cannot Be Checked, The Program Folder Was Exchanged For Another");
    for (const Kept& k : prices_)
        if (k.exchanged)
            return QStringLiteral("Cannot Be Checked, A Price-Data Folder Was Exchanged For Another : ") +
                   k.path;
    return {};
}

bool Protection::isKept(const Identity& folder) const {
    const auto is = [&folder](const Kept& k) {
        return (!k.chain.empty() && k.chain.back() == folder) || (k.recorded && *k.recorded == folder);
    };
    return folder == root_ || is(home_) || is(program_) || std::any_of(prices_.begin(), prices_.end(), is);
}

QString Protection::wayRefusal(const struct stat& st, uint64_t mount, uint64_t parentMount) const {
    if (isKept(identityOf(st))) return QStringLiteral("Is A Protected Folder");
    if (mount == 0 || mount == parentMount) return {};
    // The root of another mount: refused when it shows a kept folder, or a folder inside or above
    // one; a mount made since the table was read is looked up again.
    const Mount* m = findMount(mounts_, mount);
    std::vector<Mount> now;
    if (!m) {
        now = readMountTable();
        m = findMount(now, mount);
    }
    if (!m) return QStringLiteral("Is A Mount That Cannot Be Checked");
    return placeRefusal(static_cast<uint64_t>(st.st_dev), m->root);
}

bool Protection::mayHoldTrash(int fd) const {
    const auto keepsFiles = [](const Kept& k, const Identity& id) {
        return (!k.chain.empty() && k.chain.back() == id) || (k.recorded && *k.recorded == id);
    };
    const auto meetsPlace = [](const Kept& k, uint64_t device, const QByteArray& place) {
        return k.device == device && !k.placeOnDisk.isEmpty() && isSameOrInsideOnDisk(place, k.placeOnDisk);
    };
    // Every folder from this one up to the top of its mount, by identity.
    int current = ::openat(fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    bool may = current >= 0 && ::fstat(current, &st) == 0;
    for (int steps = 0; may && steps < 4096; ++steps) {
        const Identity id = identityOf(st);
        if (keepsFiles(program_, id) ||
            std::any_of(prices_.begin(), prices_.end(), [&](const Kept& k) { return keepsFiles(k, id); })) {
            may = false;
            break;
        }
        const int up = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat above {};
        if (up < 0 || ::fstat(up, &above) != 0) {
            if (up >= 0) ::close(up);
            may = false;
            break;
        }
        ::close(current);
        current = up;
        if (identityOf(above) == id) break; // the top of the tree
        st = above;
    }
    if (current >= 0) ::close(current);
    if (!may) return false;
    // A mount that shows a folder of a kept folder.
    const Mount* m = findMount(mounts_, mountOf(fd));
    struct stat own {};
    if (m && ::fstat(fd, &own) == 0) {
        const auto device = static_cast<uint64_t>(own.st_dev);
        if (meetsPlace(program_, device, m->root) ||
            std::any_of(prices_.begin(), prices_.end(),
                        [&](const Kept& k) { return meetsPlace(k, device, m->root); }))
            return false;
    }
    return true;
}

// ---- checks ----

QString checkFolder(const QString& folder, Folder& opened) {
    opened = Folder();
    if (holdsControlCharacters(folder)) return QStringLiteral("Holds A Line Break Or Control Character");
    if (!isFullPath(folder)) return QStringLiteral("Is Not A Full Path");
    // Read back from the disk, such a name would be written as another folder's name.
    if (namesAnUndecodableEntry(folder)) return QStringLiteral("Holds A Name That Is Not Valid UTF-8");
    opened = Folder(folder);
    if (!opened.isOpen()) return {}; // a missing folder has nothing to delete
    auto protection = std::make_shared<const Protection>();
    const QString why = protection->refusal(opened);
    if (!why.isEmpty()) {
        opened = Folder();
        return why;
    }
    opened.state_->protection = std::move(protection);
    reached(testing::Moment::FolderChecked, folder);
    return {};
}

QString folderRefusal(const QString& folder) {
    Folder opened;
    return checkFolder(folder, opened);
}

QString checkFile(const QString& file, Folder& folder, QString& name) {
    folder = Folder();
    name.clear();
    if (holdsControlCharacters(file)) return QStringLiteral("It Holds A Line Break Or Control Character");
    if (!isFullPath(file)) return QStringLiteral("It Is Not A Full Path");
    const QString local = localPath(file);
    const qsizetype cut = local.lastIndexOf('/');
    const QString last = local.mid(cut + 1);
    if (!isPlainName(last)) return QStringLiteral("It Names No File");
    if (namesAnUndecodableEntry(local)) return QStringLiteral("It Holds A Name That Is Not Valid UTF-8");
    const QString why = checkFolder(cut == 0 ? QStringLiteral("/") : local.left(cut), folder);
    if (!why.isEmpty()) return QStringLiteral("Its Folder ") + why;
    name = last;
    return {};
}

QString fileRefusal(const QString& file) {
    Folder folder;
    QString name;
    return checkFile(file, folder, name);
}

// ---- walking below a folder ----

Walk::Walk(const Folder& top) : top_(top) {
    if (top_.isOpen()) topMount_ = mountOf(top_.descriptor());
}

Walk::~Walk() {
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<const Protection> Walk::protection() const {
    return top_.state_ ? top_.state_->protection : nullptr;
}

int Walk::descriptor() const {
    if (lost_) return -1;
    return fd_ >= 0 ? fd_ : top_.descriptor();
}

std::vector<Entry> Walk::entries() const {
    return listEntries(descriptor());
}

std::optional<Entry> Walk::entry(const QString& name) const {
    return entryAt(descriptor(), name);
}

void Walk::restart() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    levels_.clear();
    at_.clear();
}

bool Walk::stepUp() {
    if (levels_.size() == 1) {
        ::close(fd_);
        fd_ = -1;
        levels_.pop_back();
        return true;
    }
    int up = ::openat(fd_, "..", kFolderFlags);
    if (up < 0 && errno == EACCES) up = ::openat(fd_, "..", kWayFlags);
    struct stat st {};
    // The folder above must be the one the walk came down through: a folder moved since is left.
    if (up < 0 || ::fstat(up, &st) != 0 || !(identityOf(st) == levels_[levels_.size() - 2].id)) {
        if (up >= 0) ::close(up);
        return false;
    }
    ::close(fd_);
    fd_ = up;
    levels_.pop_back();
    return true;
}

bool Walk::stepDown(const QString& name, bool* refused) {
    if (!isPlainName(name)) {
        if (refused) *refused = true;
        return false;
    }
    const int next = openFolderAt(fd_ >= 0 ? fd_ : top_.descriptor(), QFile::encodeName(name));
    struct stat st {};
    if (next < 0 || ::fstat(next, &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (next >= 0) ::close(next);
        return false;
    }
    const uint64_t mount = mountOf(next);
    if (const Protection* kept = top_.checkedAgainst()) {
        const uint64_t parentMount = levels_.empty() ? topMount_ : levels_.back().mount;
        if (!kept->wayRefusal(st, mount, parentMount).isEmpty()) {
            ::close(next);
            if (refused) *refused = true;
            return false;
        }
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = next;
    levels_.push_back({name, identityOf(st), mount});
    return true;
}

bool Walk::enter(const QString& dirs, bool* refused) {
    if (refused) *refused = false;
    if (!top_.isOpen()) return false;
    if (!lost_ && dirs == at_) return true;
    // The parts of `dirs` are read where they stand, not split into a list: a folder far below the
    // top then costs the steps from the folder entered before, not a copy of every part on its way.
    const auto partEnd = [&dirs](qsizetype from) {
        const qsizetype slash = dirs.indexOf(QLatin1Char('/'), from);
        return slash < 0 ? dirs.size() : slash;
    };
    const qsizetype past = dirs.isEmpty() ? 0 : dirs.size() + 1; // where the parts end
    size_t common = 0;
    qsizetype next = 0; // the first part not in common
    while (common < levels_.size() && next < past &&
           QStringView(dirs).sliced(next, partEnd(next) - next) == levels_[common].name) {
        next = partEnd(next) + 1;
        ++common;
    }
    while (levels_.size() > common) {
        if (!stepUp()) {
            restart();
            common = 0;
            next = 0;
        }
    }
    for (; next < past; next = partEnd(next) + 1) {
        if (!stepDown(dirs.mid(next, partEnd(next) - next), refused)) {
            restart();
            lost_ = true;
            return false;
        }
    }
    at_ = dirs;
    lost_ = false;
    return true;
}

// ---- removal ----

namespace {
// Splits "sub/name" into the folders on the way and the entry's name.
bool splitRelative(const QString& relative, QString& dirs, QString& name) {
    const qsizetype cut = relative.lastIndexOf('/');
    dirs = cut < 0 ? QString() : relative.left(cut);
    name = relative.mid(cut + 1);
    return isPlainName(name);
}

QString pathBelow(const QString& folder, const QString& relative) {
    return (folder == QLatin1String("/") ? QString() : folder) + '/' + relative;
}
} // namespace

std::optional<Entry> entryInside(Walk& walk, const QString& relative, bool* wayRefused) {
    QString dirs, name;
    const bool reached = splitRelative(relative, dirs, name) && walk.enter(dirs);
    if (wayRefused) *wayRefused = walk.top().isOpen() && !reached;
    return reached ? walk.entry(name) : std::nullopt;
}

std::optional<Entry> entryInside(const Folder& folder, const QString& relative, bool* wayRefused) {
    Walk walk(folder);
    return entryInside(walk, relative, wayRefused);
}

Removal removeInside(Walk& walk, const QString& relative, const Trash& trash, Takes takes) {
    QString dirs, name;
    if (!splitRelative(relative, dirs, name) || !walk.enter(dirs)) return Removal::Refused;
    const int dir = walk.descriptor();
    const std::optional<Entry> entry = entryAt(dir, name);
    if (!entry) return Removal::Missing;
    const mode_t mode = entry->own.st_mode;
    if (S_ISDIR(mode) || (takes == Takes::FileOrLink && !S_ISREG(mode) && !S_ISLNK(mode)))
        return Removal::Refused;

    const QString path = pathBelow(walk.top().path(), relative);
    const QByteArray encoded = QFile::encodeName(name);
    reached(testing::Moment::BeforeRemoval, path);
    if (trash) {
        const Identity id = identityOf(entry->own);
        // No trash is made or used inside a kept folder.
        std::shared_ptr<const Protection> kept = walk.protection();
        if (!kept) kept = std::make_shared<const Protection>();
        platform::TrashEntry moved{dir, encoded, id.device, id.inode, path};
        moved.mayHoldTrash = [kept](int folder) { return kept->mayHoldTrash(folder); };
        switch (trash(moved)) {
        case platform::TrashResult::Moved:
            return Removal::Trashed;
        case platform::TrashResult::Changed:
            return Removal::Refused;
        case platform::TrashResult::Failed:
            return Removal::Failed;
        case platform::TrashResult::NoTrash:
            break;
        }
    }
    // Without a trash the entry goes for good: still the one checked, and never a folder.
    struct stat now {};
    if (::fstatat(dir, encoded.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) return Removal::Missing;
    if (!(identityOf(now) == identityOf(entry->own))) return Removal::Refused;
    return ::unlinkat(dir, encoded.constData(), 0) == 0 ? Removal::Removed : Removal::Failed;
}

Removal removeInside(const Folder& folder, const QString& relative, const Trash& trash, Takes takes) {
    Walk walk(folder);
    return removeInside(walk, relative, trash, takes);
}

namespace testing {
void setHook(std::function<void(Moment, const QString&)> h) {
    hook() = std::move(h);
}
} // namespace testing

} // namespace deletion
