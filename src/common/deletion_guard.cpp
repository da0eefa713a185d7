#include "common/deletion_guard.h"
#include "platform/files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <mutex>
#include <poll.h>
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

std::vector<Mount> parseMountTable(const QByteArray& text) {
    std::vector<Mount> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5) continue;
        bool ok = false, parentOk = false, majorOk = false, minorOk = false;
        const uint64_t id = fields[0].toULongLong(&ok);
        const uint64_t parent = fields[1].toULongLong(&parentOk);
        const QList<QByteArray> numbers = fields[2].split(':');
        if (!ok || !parentOk || numbers.size() != 2) continue;
        const unsigned major = numbers[0].toUInt(&majorOk);
        const unsigned minor = numbers[1].toUInt(&minorOk);
        if (!majorOk || !minorOk) continue;
        mounts.push_back({id, parent, static_cast<uint64_t>(makedev(major, minor)),
                          unescapeMountField(fields[3]), unescapeMountField(fields[4])});
    }
    return mounts;
}

QByteArray& mountTableFile() {
    static QByteArray file = QByteArrayLiteral("/proc/self/mountinfo");
    return file;
}

// The mount table, read again only when the system says a mount was made or removed since it was
// last read (or when asked): a check that runs for every removal stays cheap. On a busy system
// mounts come and go all the while: a read counts only when no mount was made or removed from just
// before its first byte until the caller's own look alongside it ended, and that span is kept to
// the read itself (the text is parsed after it, and only when it differs from the last one), so
// that another program's mounts seldom fall into it.
class MountTableWatch {
public:
    using Table = std::shared_ptr<const std::vector<Mount>>;
    enum class Look {
        Held,       // the table, and what was looked at alongside, are of one moment
        Unreadable, // the table cannot be read
        Changed,    // a mount was made or removed meanwhile: look again
    };
    ~MountTableWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The table as it is now, with `alongside` called once it has been read (or found current):
    // Held, with the table in `table`, when no mount was made or removed from before the read until
    // `alongside` returned. `readAgain` reads it even when the system tells of no change.
    Look look(bool readAgain, const std::function<void()>& alongside, Table& table) {
        const std::lock_guard<std::mutex> lock(mutex_);
        table.reset();
        reopen();
        if (fd_ < 0) return Look::Unreadable;
        // Told now, a change came before anything read from here on: it is no change while reading.
        if (changed()) current_ = false;
        const bool fresh = !current_ || readAgain;
        QByteArray text;
        if (fresh) {
            current_ = false;
            if (!readText(text)) return Look::Unreadable;
            reached(testing::Moment::MountTableRead, QFile::decodeName(file_));
        }
        if (alongside) alongside();
        if (changed()) {
            current_ = false;
            return Look::Changed;
        }
        if (fresh) {
            if (text != text_) {
                std::vector<Mount> mounts = parseMountTable(text);
                parsed_ =
                    mounts.empty() ? nullptr : std::make_shared<const std::vector<Mount>>(std::move(mounts));
                text_ = std::move(text);
            }
            current_ = true;
        }
        if (!parsed_) return Look::Unreadable;
        table = parsed_;
        return Look::Held;
    }
    // True when the table can be read: its file opens and lists mounts.
    bool readable() {
        const std::lock_guard<std::mutex> lock(mutex_);
        reopen();
        if (fd_ < 0) return false;
        if (parsed_) return true;
        QByteArray text;
        return readText(text) && !parseMountTable(text).empty();
    }

private:
    void reopen() {
        if (fd_ >= 0 && file_ == mountTableFile()) return;
        if (fd_ >= 0) ::close(fd_);
        file_ = mountTableFile();
        fd_ = ::open(file_.constData(), O_RDONLY | O_CLOEXEC);
        current_ = false;
        text_.clear();
        parsed_.reset();
    }
    bool changed() const {
        pollfd p{fd_, POLLPRI, 0};
        return ::poll(&p, 1, 0) != 0 && (p.revents & (POLLPRI | POLLERR | POLLNVAL));
    }
    bool readText(QByteArray& text) const {
        if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0) return false;
            if (n == 0) return true;
            text.append(buffer, n);
        }
    }

    std::mutex mutex_;
    QByteArray file_;
    int fd_ = -1;
    bool current_ = false; // `parsed_` is the table as it is: no change told since it was read
    QByteArray text_;      // the text last read, and its table (null when it lists no mount)
    Table parsed_;
};

MountTableWatch& mountTable() {
    static MountTableWatch watch;
    return watch;
}

// The path the system gives the open folder now.
QByteArray pathOf(int fd) {
    char buffer[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    if (n <= 0 || n > PATH_MAX) return {};
    return QByteArray(buffer, n);
}

// The folder `levels` above the open folder `fd`, opened anew; -1 when it cannot be opened.
int openAbove(int fd, int levels) {
    constexpr int kStepsAPath = 1000; // ".." parts a path holds within PATH_MAX
    int base = ::openat(fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (base >= 0 && levels > 0) {
        const int steps = std::min(levels, kStepsAPath);
        QByteArray way = QByteArrayLiteral("..");
        for (int i = 1; i < steps; ++i)
            way += QByteArrayLiteral("/..");
        const int up = ::openat(base, way.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(base);
        base = up;
        levels -= steps;
    }
    return base;
}

// The nearest folder above the open folder `fd` whose path can be read, opened; -1 when there is
// none within 4,096 levels. A path is shorter the higher its folder, so the number of levels is
// found by doubling and then halving: each read costs the folder's depth, and a deep folder asked
// level by level would cost its depth squared.
int nearestReadableAbove(int fd) {
    constexpr int kMostLevels = 4096;
    const auto readable = [fd](int levels) {
        const int above = openAbove(fd, levels);
        if (above >= 0 && pathOf(above).isEmpty()) {
            ::close(above);
            return -1;
        }
        return above;
    };
    int unreadable = 0; // levels known to give no path
    int levels = 1;
    int found = readable(levels);
    while (found < 0 && levels < kMostLevels) {
        unreadable = levels;
        levels = std::min(2 * levels, kMostLevels);
        found = readable(levels);
    }
    if (found < 0) return -1;
    // The fewest levels that give a path lie in (unreadable, levels].
    while (levels - unreadable > 1) {
        const int middle = unreadable + (levels - unreadable) / 2;
        const int there = readable(middle);
        if (there >= 0) {
            ::close(found);
            found = there;
            levels = middle;
        } else {
            unreadable = middle;
        }
    }
    return found;
}

QByteArray joinOnDisk(const QByteArray& root, const QByteArray& rest) {
    if (root == "/") return rest.isEmpty() ? QByteArrayLiteral("/") : rest;
    return root + rest;
}

// The part of `path` below `point` ("" for the point itself, "/a/b" below it); false when the path
// does not lie there.
bool below(const QByteArray& path, const QByteArray& point, QByteArray& rest) {
    if (point == "/") {
        if (!path.startsWith('/')) return false;
        rest = path == "/" ? QByteArray() : path;
        return true;
    }
    if (path == point) {
        rest.clear();
        return true;
    }
    if (!path.startsWith(point + '/')) return false;
    rest = path.mid(point.size());
    return true;
}

// Where the point of a mount lies on the disk of the mount it is shown on.
std::optional<Place> pointPlace(const Mount& m, const std::vector<Mount>& table) {
    const Mount* parent = findMount(table, m.parent);
    QByteArray rest;
    if (!parent || parent == &m || !below(m.point, parent->point, rest)) return std::nullopt;
    return Place{parent->device, joinOnDisk(parent->root, rest)};
}

// Where the open folder lies on its disk, from its path and the mount table read at one moment:
// the path is read before the table and alongside it, and both must agree with it. A table that
// changed as it was read, or that disagrees with the path, is read again with the path
// (kMountTableReads reads in all), and the place comes from one such reading alone. `table` gets
// the table.
enum class PlaceRead { Read, Unreadable, Changed, NoPath };
PlaceRead readPlace(int fd, Place& place, uint64_t& mount, MountTableWatch::Table& table) {
    // An open folder stays on the mount it was opened on.
    mount = mountOf(fd);
    for (int attempt = 0; attempt < kMountTableReads; ++attempt) {
        const QByteArray before = pathOf(fd);
        if (before.isEmpty()) return PlaceRead::NoPath;
        QByteArray after;
        const MountTableWatch::Look looked = mountTable().look(
            attempt > 0, [&after, fd] { after = pathOf(fd); }, table);
        if (looked == MountTableWatch::Look::Unreadable) return PlaceRead::Unreadable;
        if (looked == MountTableWatch::Look::Changed) continue;
        const Mount* m = findMount(*table, mount);
        QByteArray rest;
        // A path that disagrees with the table was renamed between the two: read both again.
        if (mount == 0 || !m || before != after || !below(after, m->point, rest)) continue;
        place = {m->device, joinOnDisk(m->root, rest)};
        return PlaceRead::Read;
    }
    return PlaceRead::Changed;
}

// ---- the kept folders as last taken ----

bool identityLess(const Identity& a, const Identity& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
}
} // namespace

// A folder as it was seen: its identity, and when it was made where the disk tells, so that a
// number the disk gives again to a folder made later is not taken for it.
struct KnownFolder {
    Identity id;
    bool born = false;
    int64_t bornSeconds = 0;
    uint32_t bornNanoseconds = 0;
    bool operator<(const KnownFolder& o) const { return identityLess(id, o.id); }
};

namespace {
using KnownFolders = std::shared_ptr<const std::vector<KnownFolder>>;

std::optional<KnownFolder> knownAt(int fd, const char* name, int flags, uint64_t* mount = nullptr) {
    struct statx sx {};
    const unsigned mask = STATX_TYPE | STATX_INO | STATX_BTIME | (mount ? STATX_MNT_ID : 0U);
    if (fd < 0 || ::statx(fd, name, flags | AT_NO_AUTOMOUNT, mask, &sx) != 0 || !(sx.stx_mask & STATX_INO))
        return std::nullopt;
    if (mount) {
        if (!(sx.stx_mask & STATX_MNT_ID)) return std::nullopt;
        *mount = sx.stx_mnt_id;
    }
    KnownFolder k;
    k.id = {static_cast<uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino};
    k.born = (sx.stx_mask & STATX_BTIME) != 0;
    if (k.born) {
        k.bornSeconds = sx.stx_btime.tv_sec;
        k.bornNanoseconds = sx.stx_btime.tv_nsec;
    }
    if (!S_ISDIR(sx.stx_mode)) k.id = {};
    return k;
}

std::optional<KnownFolder> knownOf(int fd) {
    return knownAt(fd, "", AT_EMPTY_PATH);
}

bool holds(const KnownFolders& sorted, const KnownFolder& folder) {
    if (!sorted) return false;
    const auto [from, to] = std::equal_range(sorted->begin(), sorted->end(), folder);
    return std::any_of(from, to, [&folder](const KnownFolder& k) {
        return !k.born || !folder.born ||
               (k.bornSeconds == folder.bornSeconds && k.bornNanoseconds == folder.bornNanoseconds);
    });
}

constexpr size_t kMostKnownFolders = 200000;
constexpr int kDeepestTaken = 32;

// The folders in an open folder, down to a depth; a mount met inside is known by its root and left.
void collectFolders(int fd, int depth, std::vector<KnownFolder>& out) {
    if (depth > kDeepestTaken || out.size() >= kMostKnownFolders) return;
    struct stat own {};
    const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0 || ::fstat(listing, &own) != 0) {
        if (listing >= 0) ::close(listing);
        return;
    }
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<QByteArray> inner;
    while (const dirent* d = ::readdir(dir)) {
        if (d->d_type != DT_DIR && d->d_type != DT_UNKNOWN) continue;
        const QByteArray raw(d->d_name);
        if (raw == "." || raw == "..") continue;
        const std::optional<KnownFolder> k = knownAt(fd, raw.constData(), AT_SYMLINK_NOFOLLOW);
        if (!k || k->id == Identity{}) continue;
        out.push_back(*k);
        if (out.size() >= kMostKnownFolders) break;
        if (k->id.device == static_cast<uint64_t>(own.st_dev)) inner.push_back(raw);
    }
    ::closedir(dir);
    for (const QByteArray& name : inner) {
        const int sub = ::openat(fd, name.constData(), kFolderFlags);
        if (sub < 0) continue;
        collectFolders(sub, depth + 1, out);
        ::close(sub);
    }
}

struct Taken {
    std::optional<Identity> current;
    KnownFolders known; // sorted
};

std::mutex takenMutex;
// By the path as the settings give it, cleaned: "/a/b/" and "/a/b" are one folder.
std::map<QString, Taken>& takenFolders() {
    static std::map<QString, Taken> taken;
    return taken;
}
// The paths kept at the last check: a path that comes back is taken again.
QStringList& listedPaths() {
    static QStringList listed;
    return listed;
}

QString takenKey(const QString& path) {
    return QDir::cleanPath(localPath(path));
}

// The folder as it is now, the folders in it (`inside`), and what the path was before.
Taken take(const Folder& opened, bool inside, const Taken* before) {
    std::vector<KnownFolder> known;
    if (before && before->known && before->known->size() < kMostKnownFolders) known = *before->known;
    Taken t;
    if (opened.isOpen()) {
        t.current = opened.identity();
        if (const std::optional<KnownFolder> k = knownOf(opened.descriptor())) known.push_back(*k);
        if (inside) collectFolders(opened.descriptor(), 0, known);
    }
    std::sort(known.begin(), known.end());
    known.erase(std::unique(known.begin(), known.end(),
                            [](const KnownFolder& a, const KnownFolder& b) {
                                return a.id == b.id && a.born == b.born && a.bornSeconds == b.bornSeconds &&
                                       a.bornNanoseconds == b.bornNanoseconds;
                            }),
                known.end());
    t.known = std::make_shared<const std::vector<KnownFolder>>(std::move(known));
    return t;
}

void takeAgain(const QString& path, bool inside) {
    if (path.isEmpty()) return;
    const QString key = takenKey(path);
    Taken before;
    {
        const std::lock_guard<std::mutex> lock(takenMutex);
        const auto it = takenFolders().find(key);
        if (it != takenFolders().end()) before = it->second;
    }
    const Taken now = take(Folder(path), inside, &before);
    const std::lock_guard<std::mutex> lock(takenMutex);
    takenFolders()[key] = now;
}
} // namespace

std::vector<Mount> readMountTable() {
    const int fd = ::open(mountTableFile().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, n);
    }
    ::close(fd);
    return parseMountTable(text);
}

uint64_t mountOf(int fd) {
    struct statx sx {};
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return 0;
    return sx.stx_mnt_id;
}

void takeKeptFoldersAgain() {
    const QStringList prices = priceDataFolders();
    QStringList listed{takenKey(QDir::homePath()), takenKey(platform::programFolder())};
    takeAgain(QDir::homePath(), false);
    takeAgain(platform::programFolder(), true);
    for (const QString& price : prices) {
        takeAgain(price, true);
        listed << takenKey(price);
    }
    const std::lock_guard<std::mutex> lock(takenMutex);
    listedPaths() = listed;
}

void setPriceDataFolders(std::function<QStringList()> source) {
    priceDataSource() = std::move(source);
    {
        const std::lock_guard<std::mutex> lock(takenMutex);
        takenFolders().clear();
        listedPaths().clear();
    }
    // The kept folders as they are now: a folder exchanged for one of them later is told apart.
    if (priceDataSource()) takeKeptFoldersAgain();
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
const QString kRootText = QStringLiteral("Is A Drive Or File-System Root");
const QString kUnreadableText = QStringLiteral("Cannot Be Checked, The Mount Table Cannot Be Read");
const QString kChangedText = QStringLiteral("Cannot Be Checked, Its Mount Changed While It Was Checked");
const QString kTooLongText = QStringLiteral("Cannot Be Checked, Its Path Is Too Long To Be Read");
const QString kTakeAgainText = QStringLiteral(", Start A Run To Take It As It Is Now");
} // namespace

Protection::Kept Protection::keep(const QString& path, Kind kind) const {
    Kept k;
    k.kind = kind;
    const Folder opened(path);
    k.path = canonicalPath(path);
    k.chain = opened.chain();
    const QString key = takenKey(path);
    std::optional<Taken> taken;
    {
        const std::lock_guard<std::mutex> lock(takenMutex);
        const auto it = takenFolders().find(key);
        if (it != takenFolders().end()) taken = it->second;
        // A path new among the kept ones, or back among them, or first there now, is taken as it is.
        if (taken && !listedPaths().contains(key)) taken.reset();
        if (taken && !taken->current && opened.isOpen()) taken.reset();
    }
    if (!taken) {
        Taken now;
        {
            const std::lock_guard<std::mutex> lock(takenMutex);
            const auto it = takenFolders().find(key);
            now = take(opened, kind != Kind::Home, it == takenFolders().end() ? nullptr : &it->second);
            takenFolders()[key] = now;
        }
        taken = now;
    }
    k.taken = taken->current;
    k.known = taken->known;
    if (opened.isOpen()) {
        k.exchanged = k.taken && !(*k.taken == opened.identity());
        Place place;
        uint64_t mount = 0;
        MountTableWatch::Table table;
        if (readPlace(opened.descriptor(), place, mount, table) == PlaceRead::Read)
            k.place = place;
        else
            k.unreadable = true;
    }
    return k;
}

Protection::Protection() {
    struct stat st {};
    if (::stat("/", &st) == 0) root_ = identityOf(st);
    const QStringList prices = priceDataFolders();
    QStringList listed{takenKey(QDir::homePath()), takenKey(platform::programFolder())};
    for (const QString& price : prices)
        listed << takenKey(price);
    home_ = keep(QDir::homePath(), Kind::Home);
    program_ = keep(platform::programFolder(), Kind::Program);
    for (const QString& price : prices)
        prices_.push_back(keep(price, Kind::Price));
    {
        const std::lock_guard<std::mutex> lock(takenMutex);
        listedPaths() = listed;
    }
    unchecked_ = !mountTable().readable() || home_.unreadable || program_.unreadable ||
                 std::any_of(prices_.begin(), prices_.end(), [](const Kept& k) { return k.unreadable; });
}

bool Protection::meetsByIdentity(const Kept& k, const std::vector<Identity>& chain) const {
    if (chain.empty()) return false;
    const Identity id = chain.back();
    return contains(k.chain, id) || (!k.chain.empty() && contains(chain, k.chain.back())) ||
           (k.taken && contains(chain, *k.taken));
}

QString Protection::placeRefusal(const Place& place, uint64_t mount,
                                 const std::shared_ptr<const std::vector<Mount>>& shared, bool above) const {
    const std::vector<Mount>& table = *shared;
    std::vector<Region> kept;
    {
        const std::lock_guard<std::mutex> lock(regionsMutex_);
        if (regionsTable_ != shared) {
            regions_.clear();
            if (program_.place) regions_.push_back({*program_.place, false});
            for (const auto& k : prices_)
                if (k.place) regions_.push_back({*k.place, true});
            const auto within = [this](const Place& p) {
                return std::any_of(regions_.begin(), regions_.end(), [&p](const Region& r) {
                    return r.place.device == p.device && isSameOrInsideOnDisk(p.onDisk, r.place.onDisk);
                });
            };
            // A mount whose point lies in a kept folder shows what it shows as a part of that
            // folder, wherever another mount shows the same again: its root is kept too.
            std::vector<bool> taken(table.size());
            for (bool grew = true; grew;) {
                grew = false;
                for (size_t i = 0; i < table.size(); ++i) {
                    if (taken[i]) continue;
                    const std::optional<Place> point = pointPlace(table[i], table);
                    if (!point || !within(*point)) continue;
                    const auto owner =
                        std::find_if(regions_.begin(), regions_.end(), [&point](const Region& r) {
                            return r.place.device == point->device &&
                                   isSameOrInsideOnDisk(point->onDisk, r.place.onDisk);
                        });
                    regions_.push_back({{table[i].device, table[i].root}, owner->price});
                    taken[i] = grew = true;
                }
            }
            regionsTable_ = shared;
        }
        kept = regions_;
    }
    const auto inKept = [&kept](const Place& p) -> const QString* {
        for (const Region& k : kept)
            if (k.place.device == p.device && isSameOrInsideOnDisk(p.onDisk, k.place.onDisk))
                return k.price ? &kPriceText : &kProgramText;
        return nullptr;
    };
    if (const QString* why = inKept(place)) return *why;
    // Known only by a folder above it: a kept part below that folder may hold it.
    if (above && std::any_of(kept.begin(), kept.end(), [&place](const Region& r) {
            return r.place.device == place.device && isSameOrInsideOnDisk(r.place.onDisk, place.onDisk);
        }))
        return kTooLongText;
    // The folder lies below every mount it is shown through: none of their points may lie in a
    // kept folder.
    const Mount* m = findMount(table, mount);
    for (size_t steps = 0; m && steps < table.size(); ++steps) {
        const std::optional<Place> point = pointPlace(*m, table);
        if (!point) break;
        if (const QString* why = inKept(*point)) return *why;
        m = findMount(table, m->parent);
    }
    return {};
}

QString Protection::liesIn(int fd, std::optional<Place>* where) const {
    if (unchecked_) return kUnreadableText;
    // Its real ancestry as it is now, upward through "..".
    const auto keptBy = [this](const KnownFolder& f) -> const QString* {
        if ((!program_.chain.empty() && program_.chain.back() == f.id) || holds(program_.known, f))
            return &kProgramText;
        for (const Kept& k : prices_)
            if ((!k.chain.empty() && k.chain.back() == f.id) || holds(k.known, f)) return &kPriceText;
        return nullptr;
    };
    // Each folder above is looked at by a path of ".." from the open folder, one call a folder;
    // every 32 levels the path starts again from a folder opened on the way, since a path of n
    // ".." parts costs the system n steps.
    constexpr int kStepsAPath = 32;
    int base = fd;
    int owned = -1;
    QByteArray way;
    uint64_t hereMount = 0;
    std::optional<KnownFolder> here = knownAt(base, "", AT_EMPTY_PATH, &hereMount);
    bool top = false;
    for (int steps = 0; here && steps < 4096 && !top; ++steps) {
        if (const QString* why = keptBy(*here)) {
            if (owned >= 0) ::close(owned);
            return *why;
        }
        if (way.size() >= 3 * kStepsAPath) {
            const int next = ::openat(base, way.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (owned >= 0) ::close(owned);
            owned = base = next;
            way.clear();
            if (base < 0) break;
        }
        way += way.isEmpty() ? QByteArrayLiteral("..") : QByteArrayLiteral("/..");
        uint64_t aboveMount = 0;
        const std::optional<KnownFolder> above =
            knownAt(base, way.constData(), AT_SYMLINK_NOFOLLOW, &aboveMount);
        if (!above) {
            here.reset();
            break;
        }
        // ".." of the top is the top itself; a mount's root shows another folder above it.
        top = above->id == here->id && aboveMount == hereMount;
        here = above;
        hereMount = aboveMount;
    }
    if (owned >= 0) ::close(owned);
    if (!top) return kChangedText;
    // Where it lies on its disk, and every mount it is shown through, as the mount table is now.
    Place place;
    uint64_t mount = 0;
    MountTableWatch::Table table;
    PlaceRead read = readPlace(fd, place, mount, table);
    // A path too long to be read is read for the nearest folder above it that has one.
    const bool fromAbove = read == PlaceRead::NoPath;
    if (fromAbove) {
        const int readable = nearestReadableAbove(fd);
        if (readable < 0) return kTooLongText;
        read = readPlace(readable, place, mount, table);
        ::close(readable);
    }
    switch (read) {
    case PlaceRead::Unreadable:
        return kUnreadableText;
    case PlaceRead::Changed:
        return kChangedText;
    case PlaceRead::NoPath:
        return kTooLongText;
    case PlaceRead::Read:
        break;
    }
    if (fromAbove && mountOf(fd) != mount) return kTooLongText;
    if (where && !fromAbove) *where = place;
    return placeRefusal(place, mount, table, fromAbove);
}

QString Protection::standing(int fd) const {
    const std::optional<KnownFolder> own = fd < 0 ? std::nullopt : knownOf(fd);
    if (!own) return kChangedText;
    if (own->id == root_) return kRootText;
    if ((!home_.chain.empty() && home_.chain.back() == own->id) || holds(home_.known, *own)) return kHomeText;
    return liesIn(fd, nullptr);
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
    if (id == root_ || QFileInfo(f).isRoot()) return kRootText;
    const std::optional<KnownFolder> own = knownOf(folder.descriptor());
    if (isSameOrInside(home_.path, f) || contains(home_.chain, id) || (own && holds(home_.known, *own)))
        return kHomeText;
    if (meets(program_)) return kProgramText;
    for (const Kept& k : prices_)
        if (meets(k)) return kPriceText;
    // Lying in a kept folder as it is now, or shown by a mount of one, by its place on the disk.
    std::optional<Place> place;
    const QString why = liesIn(folder.descriptor(), &place);
    if (!why.isEmpty()) return why;
    // Holding a kept folder by its place on the disk: a second mount of a folder above one.
    const auto heldBy = [&place](const Kept& k) {
        return k.place && place && k.place->device == place->device &&
               isSameOrInsideOnDisk(k.place->onDisk, place->onDisk);
    };
    if (heldBy(home_)) return kHomeText;
    if (heldBy(program_)) return kProgramText;
    if (std::any_of(prices_.begin(), prices_.end(), heldBy)) return kPriceText;
    // A kept folder's path that leads elsewhere than when it was taken: the kept folder may be
    // anywhere now, even where the chosen path leads.
    if (home_.exchanged)
        return QStringLiteral("Cannot Be Checked, The Home Folder Was Exchanged For Another") +
               kTakeAgainText;
    if (program_.exchanged)
        return QStringLiteral("Cannot Be Checked, The Program Folder Was Exchanged For Another") +
               kTakeAgainText;
    for (const Kept& k : prices_)
        if (k.exchanged)
            return QStringLiteral("Cannot Be Checked, A Price-Data Folder Was Exchanged For Another") +
                   kTakeAgainText + QStringLiteral(" : ") + k.path;
    return {};
}

bool Protection::isKept(const Identity& folder) const {
    const auto is = [&folder](const Kept& k) {
        return (!k.chain.empty() && k.chain.back() == folder) || (k.taken && *k.taken == folder);
    };
    return folder == root_ || is(home_) || is(program_) || std::any_of(prices_.begin(), prices_.end(), is);
}

bool Protection::mayHoldTrash(int fd) const {
    return liesIn(fd, nullptr).isEmpty();
}

platform::TrashHold Protection::trashHold(int fd, QString& why) const {
    const QString refusal = liesIn(fd, nullptr);
    if (refusal.isEmpty()) return platform::TrashHold::Allowed;
    if (refusal == kProgramText || refusal == kPriceText) return platform::TrashHold::Refused;
    // A place that could not be read says nothing of a trash there.
    why = refusal;
    return platform::TrashHold::Unchecked;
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

Walk::Walk(const Folder& top) : top_(top) {}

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
    // Judged as it is now: a kept folder, one lying in a kept folder, or one a mount of a kept
    // folder shows.
    if (const Protection* kept = top_.checkedAgainst()) {
        if (kept->isKept(identityOf(st)) || !kept->standing(next).isEmpty()) {
            ::close(next);
            if (refused) *refused = true;
            return false;
        }
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = next;
    levels_.push_back({name, identityOf(st)});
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

Removal removeInside(Walk& walk, const QString& relative, const Trash& trash, Takes takes, QString* why) {
    if (why) why->clear();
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
    // A checked folder as it is at this moment: it may have been moved into a kept folder, or a
    // mount of one put in its way, since it was checked.
    std::shared_ptr<const Protection> kept = walk.protection();
    if (kept && !kept->standing(dir).isEmpty()) return Removal::Refused;
    if (trash) {
        if (!kept) kept = std::make_shared<const Protection>();
        const Identity id = identityOf(entry->own);
        // No trash is made or used inside a kept folder.
        QString unchecked;
        platform::TrashEntry moved{dir, encoded, id.device, id.inode, path, {}, &unchecked};
        moved.mayHoldTrash = [kept](int folder, QString& reason) { return kept->trashHold(folder, reason); };
        switch (trash(moved)) {
        case platform::TrashResult::Moved:
            return Removal::Trashed;
        case platform::TrashResult::Unchecked:
            // Not knowing whether there is a trash is no answer that there is none: the entry stays.
            if (why)
                *why = QStringLiteral("The Desktop's Trash For It ") +
                       (unchecked.isEmpty() ? QStringLiteral("Cannot Be Checked") : unchecked);
            return Removal::Refused;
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

Removal removeInside(const Folder& folder, const QString& relative, const Trash& trash, Takes takes,
                     QString* why) {
    Walk walk(folder);
    return removeInside(walk, relative, trash, takes, why);
}

namespace testing {
void setHook(std::function<void(Moment, const QString&)> h) {
    hook() = std::move(h);
}

void setMountTableFile(const QByteArray& path) {
    mountTableFile() = path.isEmpty() ? QByteArrayLiteral("/proc/self/mountinfo") : path;
}
} // namespace testing

} // namespace deletion
