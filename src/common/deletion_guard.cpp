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
} // namespace

void setPriceDataFolders(std::function<QStringList()> source) {
    priceDataSource() = std::move(source);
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
    if (!state_ || !isPlainName(name)) return std::nullopt;
    const QByteArray encoded = QFile::encodeName(name);
    Entry e;
    e.name = name;
    if (::fstatat(descriptor(), encoded.constData(), &e.own, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    e.target = e.own;
    if (S_ISLNK(e.own.st_mode)) e.leads = ::fstatat(descriptor(), encoded.constData(), &e.target, 0) == 0;
    return e;
}

std::vector<Entry> Folder::entries() const {
    std::vector<Entry> out;
    if (!state_) return out;
    const int fd = ::openat(descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return out;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    while (const dirent* d = ::readdir(dir)) {
        const QString name = QFile::decodeName(d->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        if (std::optional<Entry> e = entry(name)) out.push_back(std::move(*e));
    }
    ::closedir(dir);
    return out;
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

Protection::Protection() {
    struct stat st {};
    if (::stat("/", &st) == 0) root_ = identityOf(st);
    const auto keep = [](const QString& path) {
        const Folder opened(path);
        return Kept{canonicalPath(path), opened.chain()};
    };
    home_ = keep(QDir::homePath());
    program_ = keep(platform::programFolder());
    const QStringList prices = priceDataFolders();
    std::transform(prices.begin(), prices.end(), std::back_inserter(prices_), keep);
}

QString Protection::refusal(const Folder& folder) const {
    if (!folder.isOpen()) return {};
    const QString f = folder.path();
    const Identity id = folder.identity();
    const std::vector<Identity> chain = folder.chain();
    // Inside or holding a kept folder: by path, and by identity wherever the folder is mounted.
    const auto meets = [&](const Kept& k) {
        return isSameOrInside(k.path, f) || isSameOrInside(f, k.path) || contains(k.chain, id) ||
               (!k.chain.empty() && contains(chain, k.chain.back()));
    };
    if (id == root_ || QFileInfo(f).isRoot()) return QStringLiteral("Is A Drive Or File-System Root");
    if (isSameOrInside(home_.path, f) || contains(home_.chain, id))
        return QStringLiteral("Is Or Holds The Home Folder");
    if (meets(program_)) return QStringLiteral("Is, Holds Or Lies In The Program Folder");
    for (const Kept& k : prices_)
        if (meets(k)) return QStringLiteral("Is, Holds Or Lies In A Price-Data Folder");
    return {};
}

bool Protection::isKept(const Identity& folder) const {
    const auto is = [&folder](const Kept& k) { return !k.chain.empty() && k.chain.back() == folder; };
    return folder == root_ || is(home_) || is(program_) || std::any_of(prices_.begin(), prices_.end(), is);
}

// ---- checks ----

QString checkFolder(const QString& folder, Folder& opened) {
    opened = Folder();
    if (holdsControlCharacters(folder)) return QStringLiteral("Holds A Line Break Or Control Character");
    if (!isFullPath(folder)) return QStringLiteral("Is Not A Full Path");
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

// ---- removal ----

namespace {
// The folder holding the entry `relative` of `folder`, reached as a removal reaches it, and the
// entry's name there; the folder is closed when the way is refused.
Folder wayTo(const Folder& folder, const QString& relative, QString& name) {
    if (!folder.isOpen()) return {};
    const QStringList parts = relative.split('/');
    if (!std::all_of(parts.begin(), parts.end(), isPlainName)) return {};
    Folder dir = folder;
    const Protection* kept = folder.checkedAgainst();
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        dir = dir.sub(parts[i]); // a link, or no folder any more: closed
        if (!dir.isOpen() || (kept && kept->isKept(dir.identity()))) return {};
    }
    name = parts.last();
    return dir;
}
} // namespace

std::optional<Entry> entryInside(const Folder& folder, const QString& relative, bool* wayRefused) {
    QString name;
    const Folder dir = wayTo(folder, relative, name);
    if (wayRefused) *wayRefused = folder.isOpen() && !dir.isOpen();
    return dir.isOpen() ? dir.entry(name) : std::nullopt;
}

Removal removeInside(const Folder& folder, const QString& relative, const Trash& trash, Takes takes) {
    QString name;
    const Folder dir = wayTo(folder, relative, name);
    if (!dir.isOpen()) return Removal::Refused;
    const std::optional<Entry> entry = dir.entry(name);
    if (!entry) return Removal::Missing;
    const mode_t mode = entry->own.st_mode;
    if (S_ISDIR(mode) || (takes == Takes::FileOrLink && !S_ISREG(mode) && !S_ISLNK(mode)))
        return Removal::Refused;

    const QString path = (dir.path() == QLatin1String("/") ? QString() : dir.path()) + '/' + name;
    const QByteArray encoded = QFile::encodeName(name);
    reached(testing::Moment::BeforeRemoval, path);
    if (trash) {
        const Identity id = identityOf(entry->own);
        switch (trash({dir.descriptor(), encoded, id.device, id.inode, path})) {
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
    if (::fstatat(dir.descriptor(), encoded.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return Removal::Missing;
    if (!(identityOf(now) == identityOf(entry->own))) return Removal::Refused;
    return ::unlinkat(dir.descriptor(), encoded.constData(), 0) == 0 ? Removal::Removed : Removal::Failed;
}

namespace testing {
void setHook(std::function<void(Moment, const QString&)> h) {
    hook() = std::move(h);
}
} // namespace testing

} // namespace deletion
