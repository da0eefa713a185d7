#include "platform/files.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {
QString& folderOverride() {
    static QString f;
    return f;
}

// The most of a file that turns into the UTF-8 form when a line that does not fit its single-byte
// form is appended: such a line is refused when the file is larger.
constexpr ReadLimit kConvertedAppendLimit{qint64{64} << 20, "a file appended to"};

// The first bytes of the file at `encoded` (a regular file or none), to tell its text form; their
// count, 0 when it is missing or empty. Nothing waits on a file that turned into a FIFO meanwhile.
qsizetype fileHead(const QByteArray& encoded, char (&head)[3]) {
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    ssize_t n = 0;
    do
        n = ::read(fd, head, sizeof head);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    return n > 0 ? n : 0;
}

// The values a thread made last for the keys it asks for over and over, so that asking again makes
// no memory; the oldest gives way to a new key.
template <class Key, class Value, std::size_t kKept = 16> class RecentlyMade {
public:
    template <class Make> const Value& of(const Key& key, Make make) {
        const auto known = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return e.made && e.key == key; });
        if (known != entries_.end()) return known->value;
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % kKept;
        e = {key, make(), true};
        return e.value;
    }

private:
    struct Entry {
        Key key;
        Value value;
        bool made = false;
    };
    std::array<Entry, kKept> entries_;
    std::size_t next_ = 0;
};

} // namespace

// Kept for the few paths a thread uses over and over: the program folder, the folders and files a
// run reads or writes at every run.
const QByteArray& encodedPath(const QString& path) {
    thread_local RecentlyMade<QString, QByteArray> kept;
    return kept.of(path, [&] { return QFile::encodeName(path); });
}

namespace {
// Makes the folder where it is missing: a folder deleted between two uses is made again. One that is
// there is only looked at.
void makeFolder(const QString& folder) {
    struct stat st {};
    if (::stat(encodedPath(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    QDir().mkpath(folder);
}
} // namespace

QString programFolder() {
    QString folder = folderOverride();
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Pelmora";
        folderOverride() = folder;
    }
    makeFolder(folder);
    return folder;
}

void setProgramFolder(const QString& folder) {
    folderOverride() = folder;
}

const QString& programFolderSetting() {
    return folderOverride();
}

namespace {
// A name's path below the program folder, and the folder it lies in (empty: the program folder).
struct ProgramPath {
    QString path, folder;
};

ProgramPath resolveProgramPath(const QString& base, const QString& windowsStyleName) {
    QString tail = windowsStyleName;
    tail.replace('\\', '/');
    // A drive letter ("c:/...") is dropped; the rest of the path is kept below the program folder.
    if (tail.size() >= 2 && tail[1] == ':' && tail[0].isLetter()) tail = tail.mid(2);
    QStringList parts;
    for (const QString& p : tail.split('/', Qt::SkipEmptyParts)) {
        if (p == "." || p == "..") continue;
        parts << p;
    }
    if (parts.isEmpty()) return {base, {}};
    return {base + "/" + parts.join('/'),
            parts.size() > 1 ? base + "/" + parts.mid(0, parts.size() - 1).join('/') : QString()};
}
} // namespace

QString programPath(const QString& windowsStyleName) {
    const QString base = programFolder();
    // The names a thread asks for again and again (a run's result and error files) are resolved once
    // per program folder; their folders are still made again where they went missing.
    thread_local RecentlyMade<std::pair<QString, QString>, ProgramPath> kept;
    const ProgramPath& resolved =
        kept.of({windowsStyleName, base}, [&] { return resolveProgramPath(base, windowsStyleName); });
    if (!resolved.folder.isEmpty()) makeFolder(resolved.folder);
    return resolved.path;
}

bool isAbsolutePath(QStringView path) {
    return path.startsWith(u'/') || path.startsWith(u':');
}

bool containsPathSyntax(const QString& name) {
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'/' || u == u'\\' || u == u':') return true;
        if (u <= 0x1F || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029) return true;
    }
    return name.contains(QLatin1String(".."));
}

QString singleLineText(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

QByteArray toFileBytes(const QString& text) {
    return encodeFileText(text);
}
QString fromFileBytes(const QByteArray& bytes) {
    return decodeFileText(bytes);
}

bool isRegularFileOrAbsent(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat st {};
    if (::stat(encodedPath(path).constData(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

namespace {
// Appends the lines to the file at `path` (see appendLines). With `keep`, a file appended to as it
// stands (not rewritten whole) is left open and its descriptor handed to *keep.
bool appendLineSpan(const QString& path, std::span<const QString> lines, int* keep = nullptr) {
    if (path.isEmpty() || !isRegularFileOrAbsent(path)) return false;
    struct stat st {};
    const QByteArray encoded = encodedPath(path); // a shared copy: the kept one may be replaced meanwhile
    if (::lstat(encoded.constData(), &st) == 0 && S_ISLNK(st.st_mode)) return false;
    const auto list = [&] {
        QStringList all;
        for (const QString& line : lines)
            all << line;
        return all;
    };
    // The new lines take the form of what the file holds. Lines that do not fit a single-byte file
    // turn the whole file into the UTF-8 form, rewritten in one piece so that it never holds two.
    char headBytes[3];
    const qsizetype headSize = fileHead(encoded, headBytes);
    // The single-byte form goes through arrays the thread keeps: appending the same short lines run
    // after run makes no memory.
    thread_local QByteArray kept;
    thread_local QByteArray line;
    QByteArray other;
    const QByteArray* bytes = &kept;
    if (startsWithByteOrderMark(headBytes, headSize)) {
        other = encodeUtf8Lines(list());
        bytes = &other;
    } else {
        bool singleByte = true;
        kept.resize(0);
        for (const QString& l : lines) {
            if (!encodeSingleByte(l, line)) {
                singleByte = false;
                break;
            }
            kept.append(line);
            kept.append("\r\n", 2);
        }
        if (!singleByte) {
            if (headSize > 0) {
                QByteArray old;
                if (!readFileBytes(path, old, kConvertedAppendLimit)) return false;
                return writeFileAtomic(path, QByteArray(kUtf8ByteOrderMark) +
                                                 decodeSingleByte(old.constData(), old.size()).toUtf8() +
                                                 encodeUtf8Lines(list()));
            }
            other = QByteArray(kUtf8ByteOrderMark) + encodeUtf8Lines(list());
            bytes = &other;
        }
    }
    // Without waiting on a FIFO put at the name since the look above; only a regular file is
    // appended to.
    const int fd = ::open(encoded.constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!writeAll(fd, *bytes)) {
        // A disk that took part of the lines: the file ends where it ended, no line torn.
        if (::ftruncate(fd, opened.st_size) != 0) {
            // Nothing more can be done: the failure is reported either way.
        }
        ::close(fd);
        return false;
    }
    if (!keep) return ::close(fd) == 0;
    *keep = fd;
    return true;
}

// Whether every character is below 128: such a line has the same bytes in either form of a file, so
// what the file holds does not matter to it.
bool plainAscii(const QString& line) {
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 0x80; });
}
} // namespace

AppendedFiles::~AppendedFiles() {
    close();
}

void AppendedFiles::release(Kept& kept) {
    if (kept.fd >= 0) ::close(kept.fd);
    kept.fd = -1;
}

void AppendedFiles::close() {
    for (Kept& kept : kept_)
        release(kept);
}

AppendedFiles::Kept* AppendedFiles::find(const QString& name) {
    for (Kept& kept : kept_)
        if (kept.fd >= 0 && kept.name == name) return &kept;
    return nullptr;
}

namespace {
template <class Look> Look lookOf(const struct stat& st) {
    Look look;
    look.device = st.st_dev;
    look.inode = st.st_ino;
    look.links = st.st_nlink;
    look.mode = st.st_mode;
    look.user = st.st_uid;
    look.group = st.st_gid;
    look.size = st.st_size;
    look.modifiedSec = st.st_mtim.tv_sec;
    look.modifiedNsec = st.st_mtim.tv_nsec;
    look.changedSec = st.st_ctim.tv_sec;
    look.changedNsec = st.st_ctim.tv_nsec;
    return look;
}
} // namespace

bool AppendedFiles::unchanged(const Kept& kept, const Look& now) {
    if (!kept.ownTimes) return now == kept.look;
    // A line of plain ASCII has the same bytes whatever the file holds, and the file is appended to
    // at its end: what matters is that the name still leads to this very file with these rights.
    // The store's own write gave the file one time for its change and its modification; any other
    // change of its status (rights, owner, names, attributes) sets the change time alone. Another
    // writer's bytes change the size.
    const Look& was = kept.look;
    return now.device == was.device && now.inode == was.inode && now.links == was.links &&
           now.mode == was.mode && now.user == was.user && now.group == was.group && now.size == was.size &&
           now.modifiedSec == now.changedSec && now.modifiedNsec == now.changedNsec;
}

std::optional<bool> AppendedFiles::appendToKept(const QString& name, const QString& line) {
    Kept* kept = find(name);
    if (!kept) return std::nullopt;
    // A line with characters beyond ASCII takes its form from what the file holds: it is appended
    // the whole way, as is a line to a file that is not as the last line left it.
    struct stat st {};
    if (kept->folder != programFolderSetting() || !plainAscii(line) ||
        ::lstat(encodedPath(kept->path).constData(), &st) != 0 || !unchanged(*kept, lookOf<Look>(st))) {
        release(*kept);
        return std::nullopt;
    }
    thread_local QByteArray bytes;
    bytes.resize(line.size() + 2);
    char* out = bytes.data();
    for (const QChar c : line)
        *out++ = static_cast<char>(c.unicode());
    *out++ = '\r';
    *out = '\n';
    const bool written = writeAll(kept->fd, bytes);
    if (!written) {
        release(*kept);
        return false;
    }
    // The file as it was with the line at its end; the times the line gave it are not asked for.
    kept->look = lookOf<Look>(st);
    kept->look.size += bytes.size();
    kept->ownTimes = true;
    return true;
}

bool AppendedFiles::appendLine(const QString& name, const QString& path, const QString& line) {
    if (Kept* kept = find(name)) release(*kept);
    int fd = -1;
    const bool written = appendLineSpan(path, std::span<const QString>(&line, 1), &fd);
    struct stat st {};
    if (fd < 0) return written;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return written;
    }
    Kept& kept = kept_[next_];
    next_ = (next_ + 1) % kKeptFiles;
    release(kept);
    kept.name = name;
    kept.folder = programFolderSetting();
    kept.path = path;
    kept.fd = fd;
    kept.look = lookOf<Look>(st);
    kept.ownTimes = false;
    return written;
}

bool appendLines(const QString& path, const QStringList& lines) {
    return appendLineSpan(
        path, std::span<const QString>(lines.constData(), static_cast<std::size_t>(lines.size())));
}

bool appendLine(const QString& path, const QString& line) {
    return appendLineSpan(path, std::span<const QString>(&line, 1));
}

QString temporaryFileFor(const QString& path, int candidate) {
    const QFileInfo info(path);
    QString name =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".pelmora-tmp");
    if (candidate > 0) name += QString::number(candidate);
    return name;
}

namespace {
// Nothing at the path, a regular file or a link, which a replacement replaces.
bool replaceable(const QByteArray& path, struct stat& st, bool& existed) {
    existed = ::lstat(path.constData(), &st) == 0;
    if (!existed) return errno == ENOENT;
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `fd` is still the file at `path`: a writer that held it may have renamed it into place or
// removed it meanwhile.
bool stillAt(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named);
}

// Takes the writer's lock on `fd` without waiting. A disk that keeps no locks is written as if the
// lock were held: nothing else can be done there.
enum class Lock { Taken, Held, Unsupported };
Lock lockWithoutWaiting(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    return errno == EWOULDBLOCK || errno == EINTR ? Lock::Held : Lock::Unsupported;
}

// How long a save waits for another writer of the same file (another window or process) before it
// fails, saying so.
constexpr std::chrono::milliseconds kOtherWriterPatience{10000};
std::atomic<std::chrono::milliseconds::rep> gOtherWriterPatience{kOtherWriterPatience.count()};
// The pause between two looks at another writer's temporary file; the windows are let through at
// each.
constexpr auto kOtherWriterPause = std::chrono::milliseconds(5);
// Temporary names a file may use, the fixed one and those after it: a name taken by something
// that is no temporary file of the suite (a folder, a link, a FIFO) is passed over for the next.
constexpr int kTemporaryNames = 8;

struct LastFailure {
    QString path;
    WriteFailure failure = WriteFailure::None;
};
LastFailure& lastFailure() {
    thread_local LastFailure last;
    return last;
}

// Makes the temporary file of a save of `path`, fresh and locked by this writer, and names it in
// `temporary`; -1 on failure, with the reason in `failure`. The names are fixed per file, taken in
// one order, so another writer of the same file (another process of the suite) meets it: a
// temporary file that is locked belongs to a writer at work, which is waited for; one that is not
// was left by a killed writer and is removed. The lock is kept until the file has been renamed into
// place or removed, so that no writer ever renames or removes another's file.
int lockedTemporaryFile(const QString& path, mode_t mode, QByteArray& temporary, WriteFailure& failure) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(gOtherWriterPatience.load());
    int candidate = 0;
    temporary = QFile::encodeName(temporaryFileFor(path, candidate));
    // Turns spent without a wait follow a change other writers made at the temporary name between
    // two looks: so many of them means they keep at it.
    int races = 0;
    bool waited = false;
    for (;;) {
        if (!waited && ++races > 1000) {
            failure = WriteFailure::OtherWriter;
            return -1;
        }
        waited = false;
        const int fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            const Lock lock = lockWithoutWaiting(fd);
            // Another writer that found the new file first may have taken it as a leftover.
            if (lock != Lock::Held && (lock == Lock::Unsupported || stillAt(fd, temporary))) return fd;
            ::close(fd);
            continue;
        }
        if (errno != EEXIST) {
            failure = WriteFailure::Failed;
            return -1;
        }
        struct stat st {};
        if (::lstat(temporary.constData(), &st) != 0) {
            if (errno == ENOENT) continue;
            failure = WriteFailure::Failed;
            return -1;
        }
        // Only a regular file can be a writer's temporary file: anything else is someone's, and is
        // left where it is.
        bool passOver = !S_ISREG(st.st_mode);
        int found = -1;
        if (!passOver) {
            // Opened only to take the lock, without waiting: it may have been swapped meanwhile.
            found = ::open(temporary.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (found < 0) {
                if (errno == ENOENT || errno == ELOOP) continue;
                // A file this user may not open is no temporary file of this user's saves.
                if (errno != EACCES && errno != EPERM) {
                    failure = WriteFailure::Failed;
                    return -1;
                }
                passOver = true;
            }
        }
        if (passOver) {
            if (++candidate == kTemporaryNames) {
                failure = WriteFailure::Failed;
                return -1;
            }
            temporary = QFile::encodeName(temporaryFileFor(path, candidate));
            continue;
        }
        if (::fstat(found, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(found);
            continue;
        }
        if (lockWithoutWaiting(found) == Lock::Held) {
            ::close(found);
            if (std::chrono::steady_clock::now() >= deadline) {
                failure = WriteFailure::OtherWriter;
                return -1;
            }
            // The windows keep answering while the other writer finishes, clicks too, as during any
            // other step of a save: one that unloads the window whose save this is leaves it until the
            // save has returned (platform/window_release.h). A wait that held the clicks back lost
            // them on the way to the window (Close All during the word pad's wait).
            pumpEvents();
            std::this_thread::sleep_for(kOtherWriterPause);
            waited = true;
            continue;
        }
        // Nobody writes it: left by a kill.
        if (stillAt(found, temporary)) ::unlink(temporary.constData());
        ::close(found);
    }
}
} // namespace

std::chrono::milliseconds setOtherWriterPatience(std::chrono::milliseconds patience) {
    return std::chrono::milliseconds(gOtherWriterPatience.exchange(patience.count()));
}

WriteFailure lastWriteFailure(const QString& path) {
    const LastFailure& last = lastFailure();
    return last.path == path ? last.failure : WriteFailure::None;
}

QString otherWriterText(const QString& path) {
    return QStringLiteral("Another program is writing ") + path +
           QStringLiteral(" at this time: try again when it has finished.");
}

QString writeFailureText(const QString& text, const QString& path) {
    if (lastWriteFailure(path) != WriteFailure::OtherWriter) return text;
    return text + QStringLiteral(" ") + otherWriterText(path);
}

ReplacementFile::ReplacementFile(const QString& path, Permissions permissions)
    : path_(path), permissions_(permissions) {}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) {
        // Still locked: the file at the temporary name is this writer's own.
        ::unlink(temporary_.constData());
        ::close(fd_);
    }
}

void ReplacementFile::report(WriteFailure failure) {
    failure_ = failure;
    LastFailure& last = lastFailure();
    last.path = path_;
    last.failure = failure;
}

bool ReplacementFile::open() {
    if (fd_ >= 0) return false;
    struct stat st {};
    bool existed = false;
    if (path_.isEmpty() || !replaceable(QFile::encodeName(path_), st, existed)) {
        report(WriteFailure::NotReplaceable);
        return false;
    }
    const bool ownerOnly = permissions_ == Permissions::OwnerOnly;
    WriteFailure failure = WriteFailure::None;
    fd_ = lockedTemporaryFile(path_, ownerOnly ? 0600 : 0666, temporary_, failure);
    if (fd_ < 0) {
        report(failure);
        return false;
    }
    // Set before any byte is written: a file of secrets is never readable by others, not even
    // for a moment. A replaced file keeps its permissions; a link's are not those of what it names.
    const bool modeSet = ownerOnly
                             ? ::fchmod(fd_, 0600) == 0
                             : !(existed && S_ISREG(st.st_mode)) || ::fchmod(fd_, st.st_mode & 07777) == 0;
    if (ownerOnly && !modeSet) {
        ::unlink(temporary_.constData());
        ::close(fd_);
        fd_ = -1;
        report(WriteFailure::Failed);
        return false;
    }
    report(WriteFailure::None);
    return true;
}

bool ReplacementFile::write(const char* data, qsizetype size) {
    if (fd_ < 0) failed_ = true;
    while (!failed_ && size > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
        } else {
            data += n;
            size -= n;
        }
    }
    if (failed_ && failure_ == WriteFailure::None) report(WriteFailure::Failed);
    return !failed_;
}

bool ReplacementFile::commit() {
    if (fd_ < 0) return false;
    bool ok = !failed_ && ::fsync(fd_) == 0;
    // rename() replaces a link at the path itself, not what the link names. The lock is held until
    // the file has its place, so another writer never takes it for a leftover.
    if (ok) ok = std::rename(temporary_.constData(), QFile::encodeName(path_).constData()) == 0;
    if (!ok) ::unlink(temporary_.constData());
    // The bytes are on the disk already: closing can report nothing more about them.
    ::close(fd_);
    fd_ = -1;
    report(ok ? WriteFailure::None : WriteFailure::Failed);
    return ok;
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes, ReplacementFile::Permissions permissions) {
    ReplacementFile file(path, permissions);
    return file.open() && file.write(bytes) && file.commit();
}

bool writeLinesAtomic(const QString& path, const QStringList& lines) {
    return writeFileAtomic(path, encodeFileLines(lines));
}

QString tooLargeText(const QString& path, const ReadLimit& limit) {
    const qint64 megabyte = qint64{1} << 20;
    QString size;
    if (limit.bytes % megabyte == 0)
        size = QString::number(limit.bytes / megabyte) + QStringLiteral(" MB");
    else if (limit.bytes >= megabyte)
        size = QString::number(static_cast<double>(limit.bytes) / megabyte, 'f', 1) + QStringLiteral(" MB");
    else if (limit.bytes >= 1024)
        size = QString::number(limit.bytes / 1024) + QStringLiteral(" KB");
    else
        size = QString::number(limit.bytes) + QStringLiteral(" bytes");
    return QStringLiteral("File Too Large, Not Read : ") + path + QStringLiteral(" holds more than ") + size +
           QStringLiteral(", the most ") + QLatin1String(limit.kind) + QStringLiteral(" can hold.");
}

namespace {
FileRead readStatus(FileRead::Status status) {
    FileRead r;
    r.status = status;
    return r;
}
FileRead refusedAsTooLarge(const QString& path, const ReadLimit& limit) {
    FileRead r = readStatus(FileRead::Status::TooLarge);
    r.refusal = tooLargeText(path, limit);
    return r;
}
} // namespace

namespace {
// Opens a regular file of at most limit.bytes bytes for blocking reads into `fd`: without waiting on
// a FIFO (refused, as are folders and devices). `size` is its size when opened.
FileRead openDescriptor(const QString& path, const ReadLimit& limit, int& fd, qint64& size) {
    fd = -1;
    if (path.isEmpty()) return readStatus(FileRead::Status::Missing);
    const int opened = ::open(encodedPath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return readStatus(errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing
                                                              : FileRead::Status::Unreadable);
    struct stat st {};
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(opened);
        return readStatus(FileRead::Status::NotRegularFile);
    }
    if (st.st_size > limit.bytes) {
        ::close(opened);
        return refusedAsTooLarge(path, limit);
    }
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    fd = opened;
    size = static_cast<qint64>(st.st_size);
    return readStatus(FileRead::Status::Read);
}
} // namespace

FileRead openForReading(const QString& path, QFile& file, const ReadLimit& limit) {
    int fd = -1;
    qint64 size = 0;
    const FileRead opened = openDescriptor(path, limit, fd, size);
    if (!opened) return opened;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return readStatus(FileRead::Status::Unreadable);
    }
    return opened;
}

FileRead readFileInto(const QString& path, QByteArray& bytes, const ReadLimit& limit) {
    // Plain reads on the descriptor: a file object would cost memory on every read.
    int fd = -1;
    qint64 size = 0;
    FileRead opened = openDescriptor(path, limit, fd, size);
    if (!opened) {
        bytes.resize(0);
        return opened;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The size is only a first guess: the file may grow or shrink while it is read. One byte past
    // the limit tells a file that grew beyond it.
    qsizetype got = 0;
    bytes.resize(std::min<qint64>(size, limit.bytes) + 1);
    for (;;) {
        if (got == bytes.size()) {
            if (got > limit.bytes) {
                bytes.resize(0);
                return refusedAsTooLarge(path, limit);
            }
            bytes.resize(std::min<qint64>(got + std::max<qsizetype>(got, 4096), limit.bytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) {
                bytes.resize(got);
                return opened;
            }
            bytes.resize(0);
            return readStatus(FileRead::Status::Unreadable);
        }
        got += static_cast<qsizetype>(n);
    }
}

bool fileHolds(const QString& path, const QByteArray& bytes) {
    int fd = -1;
    qint64 size = 0;
    if (!openDescriptor(path, kAnySize, fd, size)) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (size != bytes.size()) return false;
    // The size may change while the file is read: what is read decides.
    char step[16384];
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, step, sizeof step);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return got == bytes.size();
        if (n > bytes.size() - got || std::memcmp(step, bytes.constData() + got, static_cast<size_t>(n)) != 0)
            return false;
        got += static_cast<qsizetype>(n);
    }
}

FileRead readFileBytes(const QString& path, QByteArray& bytes, const ReadLimit& limit) {
    QByteArray fresh;
    const FileRead r = readFileInto(path, fresh, limit);
    bytes = std::move(fresh);
    return r;
}

FileRead readLines(const QString& path, QStringList& lines, const ReadLimit& limit) {
    QByteArray bytes;
    const FileRead r = readFileBytes(path, bytes, limit);
    if (r) lines = splitLines(bytes);
    return r;
}

FileRead LinesReadAgain::read(const QString& path, QStringList& lines, const ReadLimit& limit) {
    const FileRead r = readFileInto(path, fresh_, limit);
    if (!r) return r;
    if (path != path_ || fresh_ != bytes_) {
        std::swap(fresh_, bytes_);
        lines_ = splitLines(bytes_);
        path_ = path;
        keepRoom();
    }
    lines = lines_;
    return r;
}

void LinesReadAgain::wrote(const QString& path, const QByteArray& bytes) {
    bytes_ = bytes;
    lines_ = splitLines(bytes_);
    path_ = path;
    keepRoom();
}

void LinesReadAgain::keepRoom() {
    // The next read goes into the other memory: room for the file as it is now, made here where the
    // changed file makes memory anyway, so that reading it unchanged makes none (a read asks for one
    // byte past the size, to tell a file that grew).
    if (fresh_.isDetached() && fresh_.capacity() > bytes_.size()) return;
    fresh_ = QByteArray();
    fresh_.reserve(bytes_.size() + 1);
}

QStringList splitLines(const QByteArray& all) {
    QStringList lines;
    const bool utf8 = startsWithByteOrderMark(all);
    const auto decode = [&](qsizetype from, qsizetype size) {
        return decodeText(all.constData() + from, size, utf8);
    };
    qsizetype start = utf8 ? 3 : 0;
    const qsizetype n = all.size();
    for (qsizetype i = start; i < n; ++i) {
        const char c = all[i];
        if (c == '\r' || c == '\n') {
            lines << decode(start, i - start);
            if (c == '\r' && i + 1 < n && all[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines << decode(start, n - start);
    return lines;
}

} // namespace platform
