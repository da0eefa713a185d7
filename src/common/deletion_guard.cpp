#include "common/deletion_guard.h"
#include "platform/files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deletion {

namespace {
std::function<QStringList()>& priceDataSource() {
    static std::function<QStringList()> source;
    return source;
}

bool isSameOrInside(const QString& inner, const QString& outer) {
    if (inner.isEmpty() || outer.isEmpty()) return false;
    return inner == outer || inner.startsWith(outer == QLatin1String("/") ? outer : outer + '/');
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool sameIdentity(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
} // namespace

void setPriceDataFolders(std::function<QStringList()> source) {
    priceDataSource() = std::move(source);
}

QStringList priceDataFolders() {
    return priceDataSource() ? priceDataSource()() : QStringList();
}

QString canonicalPath(const QString& path) {
    if (path.isEmpty()) return {};
    QString p = path;
    p.replace('\\', '/');
    return QFileInfo(p).canonicalFilePath();
}

bool holdsControlCharacters(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0x1F || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029) return true;
    }
    return false;
}

bool isFullPath(const QString& path) {
    QString p = path;
    p.replace('\\', '/');
    return !p.isEmpty() && QDir::isAbsolutePath(p);
}

QString folderRefusal(const QString& folder) {
    if (holdsControlCharacters(folder)) return QStringLiteral("Holds A Line Break Or Control Character");
    if (!isFullPath(folder)) return QStringLiteral("Is Not A Full Path");
    const QString f = canonicalPath(folder);
    if (f.isEmpty()) return {}; // a missing folder has nothing to delete
    if (QFileInfo(f).isRoot()) return QStringLiteral("Is A Drive Or File-System Root");
    if (isSameOrInside(canonicalPath(QDir::homePath()), f))
        return QStringLiteral("Is Or Holds The Home Folder");
    const QString program = canonicalPath(platform::programFolder());
    if (isSameOrInside(program, f) || isSameOrInside(f, program))
        return QStringLiteral("Is, Holds Or Lies In The Program Folder");
    for (const QString& kept : priceDataFolders()) {
        const QString k = canonicalPath(kept);
        if (isSameOrInside(k, f) || isSameOrInside(f, k))
            return QStringLiteral("Is, Holds Or Lies In A Price-Data Folder");
    }
    return {};
}

ChosenFolder chooseFolder(const QString& folder) {
    ChosenFolder chosen;
    const QString c = canonicalPath(folder);
    struct stat st {};
    if (c.isEmpty() || ::stat(QFile::encodeName(c).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return chosen;
    chosen.path = c;
    chosen.device = static_cast<uint64_t>(st.st_dev);
    chosen.inode = static_cast<uint64_t>(st.st_ino);
    return chosen;
}

Removal removeInside(const ChosenFolder& folder, const QString& relative,
                     const std::function<bool(const QString& path)>& trash) {
    if (!folder.valid()) return Removal::Refused;
    const QStringList parts = relative.split('/');
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return Removal::Refused;

    Descriptor dir(::open(QFile::encodeName(folder.path).constData(), kFolderFlags));
    struct stat opened {};
    if (dir.get() < 0 || ::fstat(dir.get(), &opened) != 0) return Removal::Refused;
    if (static_cast<uint64_t>(opened.st_dev) != folder.device ||
        static_cast<uint64_t>(opened.st_ino) != folder.inode)
        return Removal::Refused;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(dir.get(), QFile::encodeName(parts[i]).constData(), kFolderFlags);
        if (next < 0) return Removal::Refused; // a link, or no folder any more
        dir.reset(next);
    }
    const QByteArray name = QFile::encodeName(parts.last());
    struct stat entry {};
    if (::fstatat(dir.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return Removal::Failed;
    if (S_ISDIR(entry.st_mode)) return Removal::Refused;

    if (trash) {
        // The trash takes a path: it must still lead to the folder opened above.
        const QString parent =
            parts.size() == 1 ? folder.path : folder.path + '/' + parts.mid(0, parts.size() - 1).join('/');
        struct stat atPath {};
        if (::fstat(dir.get(), &opened) != 0 || ::stat(QFile::encodeName(parent).constData(), &atPath) != 0 ||
            !sameIdentity(opened, atPath))
            return Removal::Refused;
        const QString path = (parent == QLatin1String("/") ? parent : parent + '/') + parts.last();
        if (trash(path)) return Removal::Trashed;
    }
    return ::unlinkat(dir.get(), name.constData(), 0) == 0 ? Removal::Removed : Removal::Failed;
}

} // namespace deletion
