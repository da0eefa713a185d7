#include "platform/trash.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder `name` inside `parent`, never reached through a link; made (for the user alone) when
// it is missing.
int openOrMakeFolder(int parent, const QByteArray& name) {
    int fd = ::openat(parent, name.constData(), kFolderFlags);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST) return -1;
        fd = ::openat(parent, name.constData(), kFolderFlags);
    }
    return fd;
}

// A trash folder of another disk is used only when it belongs to the user.
int ownedFolder(int fd) {
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::getuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The highest folder above `folder` (itself included) on the same disk: the top of its mount.
int topOfDisk(int folder, dev_t device) {
    Fd current(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat here {};
    if (!current.ok() || ::fstat(current.get(), &here) != 0) return -1;
    for (;;) {
        Fd up(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (!up.ok() || ::fstat(up.get(), &above) != 0) return -1;
        if (above.st_dev != device || sameEntry(above, here)) break;
        current.reset(::dup(up.get()));
        here = above;
        if (!current.ok()) return -1;
    }
    return ::dup(current.get());
}

const QString kDataFolderText = QStringLiteral("Cannot Be Checked, The User's Data Folder Cannot Be Read");
const QString kTopText = QStringLiteral("Cannot Be Checked, The Top Of Its Disk Cannot Be Reached");

// Why a trash could not be chosen; set only when the choice could not be made, which is no
// answer that there is none.
struct FailedCheck {
    bool is = false;
    QString why;
    int fail(const QString& reason) {
        is = true;
        why = reason;
        return -1;
    }
};

// The trash folder (holding "files" and "info") for an entry of `folder` on `device`: the user's
// own, in the per-user data folder, when the entry lies on that disk; otherwise the one at the top
// of the entry's disk. -1 when there is none: no per-user data folder, or the entry lies on the
// system's root disk away from the user's data; -1 with `unchecked` set when that could not be told.
int trashFolderFor(int folder, dev_t device, const std::function<TrashHold(int, QString&)>& mayHold,
                   FailedCheck& unchecked) {
    const auto allowed = [&mayHold, &unchecked](int fd) {
        if (!mayHold) return true;
        QString why;
        const TrashHold hold = mayHold(fd, why);
        if (hold == TrashHold::Unchecked) unchecked.fail(why);
        return hold == TrashHold::Allowed;
    };
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QFileInfo(dataHome).isDir()) return -1;
    Fd home(::open(QFile::encodeName(dataHome).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!home.ok()) {
        // Gone or closed to the user: it holds no trash. Out of descriptors or memory: not known.
        const int why = errno;
        if (why == ENOENT || why == ENOTDIR || why == EACCES || why == EPERM || why == ELOOP) return -1;
        return unchecked.fail(kDataFolderText);
    }
    struct stat homeStat {};
    if (::fstat(home.get(), &homeStat) != 0) return unchecked.fail(kDataFolderText);
    if (homeStat.st_dev == device) {
        // A data folder reached through a link may lie where no trash belongs.
        if (!allowed(home.get())) return -1;
        return openOrMakeFolder(home.get(), QByteArrayLiteral("Trash"));
    }

    const Fd top(topOfDisk(folder, device));
    struct stat topStat {};
    struct stat rootStat {};
    if (!top.ok() || ::fstat(top.get(), &topStat) != 0 || ::stat("/", &rootStat) != 0)
        return unchecked.fail(kTopText);
    if (sameEntry(topStat, rootStat) || !allowed(top.get())) return -1;
    const QByteArray uid = QByteArray::number(static_cast<qulonglong>(::getuid()));
    // A shared ".Trash" with the sticky bit holds one folder per user.
    const Fd shared(::openat(top.get(), ".Trash", kFolderFlags));
    struct stat sharedStat {};
    if (shared.ok() && ::fstat(shared.get(), &sharedStat) == 0 && (sharedStat.st_mode & S_ISVTX)) {
        const int own = ownedFolder(openOrMakeFolder(shared.get(), uid));
        if (own >= 0) return own;
    }
    return ownedFolder(openOrMakeFolder(top.get(), ".Trash-" + uid));
}

// The name in the trash for the n-th try: the entry's own name, then "name (2).ext" and so on.
QByteArray trashName(const QByteArray& name, quint64 n) {
    if (n == 1) return name;
    const QString text = QFile::decodeName(name);
    const qsizetype dot = text.lastIndexOf('.');
    const QString number = QStringLiteral(" (%1)").arg(n);
    return QFile::encodeName(dot > 0 ? text.left(dot) + number + text.mid(dot) : text + number);
}

QByteArray trashRecordName(const QByteArray& name, quint64 n) {
    return trashName(name, n) + ".trashinfo";
}

// Where the search for a free name in a trash starts: after the number this thread gave that name
// last, so a folder of many files of one name costs a step a file instead of a search from the
// first. Only a hint: a name is taken by creating its record exclusively, and a hint whose last
// record has gone (the trash was emptied) starts the search from the first again.
class NameHints {
public:
    static QByteArray keyOf(int info, const QByteArray& name) {
        struct stat st {};
        if (::fstat(info, &st) != 0) return {};
        return QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ':' +
               QByteArray::number(static_cast<qulonglong>(st.st_ino)) + '/' + name;
    }
    quint64 start(int info, const QByteArray& key, const QByteArray& name) const {
        const auto found = next_.constFind(key);
        if (found == next_.constEnd()) return 1;
        struct stat st {};
        if (::fstatat(info, trashRecordName(name, *found - 1).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return 1;
        return *found;
    }
    void taken(const QByteArray& key, quint64 n) {
        // Bounded: a forgotten hint costs a longer search, never a wrong name.
        if (next_.size() >= kMaxHints) next_.clear();
        next_.insert(key, n + 1);
    }

private:
    static constexpr qsizetype kMaxHints = qsizetype{1} << 16;
    QHash<QByteArray, quint64> next_;
};

NameHints& nameHints() {
    thread_local NameHints hints;
    return hints;
}

// Writes the trash's record of where the entry lay; false when that name is taken (EEXIST in errno)
// or the record cannot be written.
bool writeRecord(int info, const QByteArray& recordName, const QString& path) {
    const int fd =
        ::openat(info, recordName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray record =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QFile::encodeName(path), "/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + "\n";
    const ssize_t written = ::write(fd, record.constData(), static_cast<size_t>(record.size()));
    const bool ok = written == record.size() && ::close(fd) == 0;
    if (!ok) {
        if (written != record.size()) ::close(fd);
        ::unlinkat(info, recordName.constData(), 0);
    }
    return ok;
}

} // namespace

TrashResult moveToTrashAt(const TrashEntry& entry) {
    const QByteArray name = entry.name;
    const auto isChecked = [&entry](int folder, const QByteArray& n) {
        struct stat st {};
        return ::fstatat(folder, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
               static_cast<uint64_t>(st.st_dev) == entry.device &&
               static_cast<uint64_t>(st.st_ino) == entry.inode;
    };
    if (entry.folder < 0 || name.isEmpty() || !isChecked(entry.folder, name)) return TrashResult::Changed;

    FailedCheck unchecked;
    const Fd trash(
        trashFolderFor(entry.folder, static_cast<dev_t>(entry.device), entry.mayHoldTrash, unchecked));
    if (unchecked.is) {
        if (entry.why) *entry.why = unchecked.why;
        return TrashResult::Unchecked;
    }
    if (!trash.ok()) return TrashResult::NoTrash;
    const Fd files(openOrMakeFolder(trash.get(), QByteArrayLiteral("files")));
    const Fd info(openOrMakeFolder(trash.get(), QByteArrayLiteral("info")));
    if (!files.ok() || !info.ok()) return TrashResult::NoTrash;

    // No bound on the number: however many entries of one name the trash holds, the next one is
    // moved there, never deleted for good for want of a name.
    NameHints& hints = nameHints();
    const QByteArray hintKey = NameHints::keyOf(info.get(), name);
    for (quint64 n = hints.start(info.get(), hintKey, name);; ++n) {
        const QByteArray inTrash = trashName(name, n);
        const QByteArray record = trashRecordName(name, n);
        if (!writeRecord(info.get(), record, entry.path)) {
            if (errno == EEXIST) continue;
            return TrashResult::NoTrash;
        }
        const auto dropRecord = [&] { ::unlinkat(info.get(), record.constData(), 0); };
        // A second name for the entry first: a folder has none, and what got it is checked before
        // the entry's own name goes.
        if (::linkat(entry.folder, name.constData(), files.get(), inTrash.constData(), 0) == 0) {
            if (!isChecked(files.get(), inTrash)) {
                ::unlinkat(files.get(), inTrash.constData(), 0);
                dropRecord();
                return TrashResult::Changed;
            }
            if (::unlinkat(entry.folder, name.constData(), 0) != 0) {
                const int why = errno;
                ::unlinkat(files.get(), inTrash.constData(), 0);
                dropRecord();
                return why == ENOENT || why == EISDIR ? TrashResult::Changed : TrashResult::Failed;
            }
            hints.taken(hintKey, n);
            return TrashResult::Moved;
        }
        const int why = errno;
        if (why == EEXIST) {
            dropRecord();
            continue;
        }
        if (why == ENOENT) {
            dropRecord();
            return TrashResult::Changed;
        }
        if (why != EPERM && why != EOPNOTSUPP && why != EMLINK && why != ENOSYS) {
            dropRecord();
            return TrashResult::NoTrash;
        }
        // A disk without second names: the entry is moved, and put back when it is not the one
        // checked.
        if (::renameat2(entry.folder, name.constData(), files.get(), inTrash.constData(), RENAME_NOREPLACE) !=
            0) {
            const int renameWhy = errno;
            dropRecord();
            if (renameWhy == EEXIST) continue;
            if (renameWhy == ENOENT) return TrashResult::Changed;
            return renameWhy == EACCES || renameWhy == EPERM ? TrashResult::Failed : TrashResult::NoTrash;
        }
        if (!isChecked(files.get(), inTrash)) {
            if (::renameat2(files.get(), inTrash.constData(), entry.folder, name.constData(),
                            RENAME_NOREPLACE) == 0)
                dropRecord();
            return TrashResult::Changed;
        }
        hints.taken(hintKey, n);
        return TrashResult::Moved;
    }
}

} // namespace platform
