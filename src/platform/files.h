#pragma once
// The program folder and the ways files are written: CR LF lines, one byte per character
// (the files' single-byte encoding), and whole-file rewrites that never leave a file half-written.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

// The folder where the program keeps its files (Pelmora's application data folder), created on
// first use. Tests point it at a temporary folder.
QString programFolder();
void setProgramFolder(const QString& folder);
// The program folder as it was set or found last, without a look at the disk (empty before the
// first programFolder() call that was not preceded by setProgramFolder).
const QString& programFolderSetting();
// A file name of the program folder written with a leading "\" ("\FirstStartLog.txt"), or a fixed
// Windows path ("c:\windows\desktop\qt\x.csv"), as a path inside the program folder with the same tail.
QString programPath(const QString& windowsStyleName);

// Whether the path is absolute as QDir::isAbsolutePath() tells it ("/..." and the resource paths
// ":..."), without the file-information object it makes.
bool isAbsolutePath(QStringView path);

// True when a name holds path syntax ("/", "\", ":" or "..") or a control character (C0, DEL, C1,
// the line and paragraph separators), so that it would not stay one plain bare file name inside
// its folder: a line break in a name would also split the lists and logs that name it.
bool containsPathSyntax(const QString& name);

// The text without CR and LF, so that it stays one line of a line-per-value file (a value holding
// a line break would otherwise add a key of its own).
QString singleLineText(const QString& text);

// A whole file's text to its bytes and back, in the suite's file form (platform/text_encoding.h):
// one byte per character by the Windows-1252 code page when the text fits, otherwise UTF-8 behind a
// byte-order mark.
QByteArray toFileBytes(const QString& text);
QString fromFileBytes(const QByteArray& bytes);

// True when nothing is at `path` or a regular file is (a link to one counts as one). A folder, a
// FIFO or a device named as a file would block or swallow a read or write, so it is refused.
bool isRegularFileOrAbsent(const QString& path);
// Writes all bytes to the open descriptor, going on after a write cut short by a signal; false when
// any write failed.
bool writeAll(int fd, const QByteArray& bytes);

// Appends `line` and CR LF in the form the file already holds (a single-byte file whose new line
// does not fit is rewritten whole in the UTF-8 form); false when the file cannot be opened, is not a
// regular file (a link is never appended through), or the disk refuses the bytes (checked when they
// are flushed, not only when they are buffered).
bool appendLine(const QString& path, const QString& line);
// Appends several lines with one open.
bool appendLines(const QString& path, const QStringList& lines);

// Lines appended to the same few files over and over (a study's result file gets a line at every run
// of a batch): a file stays open from one line to the next while nothing but these lines changed it,
// so that a line costs a look at the file and a write. Every line is appended as appendLine appends
// it, the same bytes on disk when the call returns, the same answer; a file moved, removed or
// replaced, written longer or shorter by another writer or given other rights meanwhile is opened
// again as appendLine opens it. (Bytes another writer changed in place, the size kept, are left:
// a plain ASCII line lands at the end with the same bytes either way.) Files are kept per name: the name a
// caller resolves to its path (a program-folder name).
class AppendedFiles {
public:
    AppendedFiles() = default;
    ~AppendedFiles();
    AppendedFiles(const AppendedFiles&) = delete;
    AppendedFiles& operator=(const AppendedFiles&) = delete;

    // Appends `line` to the file that `name` named at its last line, when that file is still open
    // and nobody but this store changed it since; empty when it is not (the caller resolves the name
    // and calls appendLine).
    std::optional<bool> appendToKept(const QString& name, const QString& line);
    // appendLine(path, line), keeping the file open for the next line of `name`.
    bool appendLine(const QString& name, const QString& path, const QString& line);
    // Lets go of every file: a file held open keeps its disk from being unmounted.
    void close();

private:
    // What the file looked like after the last line, from its status: a change of any of these
    // means someone else wrote, moved, replaced or changed the rights of the file.
    struct Look {
        uint64_t device = 0, inode = 0, links = 0;
        uint32_t mode = 0, user = 0, group = 0;
        int64_t size = 0, modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
        bool operator==(const Look&) const = default;
    };
    struct Kept {
        QString name;
        QString folder; // the program folder the name was resolved in
        QString path;
        int fd = -1;
        Look look;
        // The look's times are those before the store's own last line, whose times are not known:
        // its size is the size after that line.
        bool ownTimes = false;
    };
    // Whether the file looks as the store's last line left it.
    static bool unchanged(const Kept& kept, const Look& now);
    Kept* find(const QString& name);
    static void release(Kept& kept);

    static constexpr std::size_t kKeptFiles = 4;
    std::array<Kept, kKeptFiles> kept_;
    std::size_t next_ = 0;
};
// Why the last replacement of a file failed.
enum class WriteFailure {
    None,
    NotReplaceable, // the path is empty or names a folder, a FIFO or a device
    OtherWriter,    // another writer (window or process) held the file's temporary file too long
    Failed,         // the folder is missing or refused, or the disk refused the bytes
};

// A file written whole beside `path` and put in its place by commit(): nobody sees it half
// written, and any failure keeps the old file untouched. A link at `path` is replaced by the new
// file, never written through: what it names may lie outside the folder the user chose. The
// temporary file has one fixed name per file (temporaryFileFor), so one left by a kill is replaced
// and removed by the next save; two writers of one file (two windows or processes of the suite) take
// turns, each file put in place whole, the later one waiting for the earlier with the windows
// answering. A temporary name taken by anything but a regular file (a folder, a link, a FIFO) is
// passed over for the next, and left as it is. The one way the suite replaces a file.
class ReplacementFile {
public:
    enum class Permissions {
        OfReplaced, // those of the regular file replaced; new files by the user's file mask
        OwnerOnly,  // mode 0600 from the start, for files holding secrets
    };
    explicit ReplacementFile(const QString& path, Permissions permissions = Permissions::OfReplaced);
    ~ReplacementFile(); // a temporary file not committed is removed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file, with its permissions set before any byte goes in; false when
    // the path is empty, names a folder, a FIFO or a device, its folder is missing, or another
    // writer of the file did not finish in time.
    bool open();
    // False once any write has failed (the disk refused bytes).
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the bytes to the disk and renames the file over the path; false, with the old file
    // kept, when the file was not opened, a write failed or the rename did.
    bool commit();
    WriteFailure failure() const { return failure_; }

private:
    void report(WriteFailure failure);

    QString path_;
    Permissions permissions_;
    QByteArray temporary_;
    int fd_ = -1;
    bool failed_ = false;
    WriteFailure failure_ = WriteFailure::None;
};

// Writes the whole file through a ReplacementFile.
bool writeFileAtomic(const QString& path, const QByteArray& bytes,
                     ReplacementFile::Permissions permissions = ReplacementFile::Permissions::OfReplaced);
bool writeLinesAtomic(const QString& path, const QStringList& lines); // CR LF after each line
// The temporary name of a save of `path`; `candidate` counts the names passed over before it.
QString temporaryFileFor(const QString& path, int candidate = 0);

// Why the last replacement of `path` on this thread failed; None when it did not, or when this
// thread's last replacement was of another file.
WriteFailure lastWriteFailure(const QString& path);
// "Another program is writing <path> at this time: try again when it has finished."
QString otherWriterText(const QString& path);
// A writer's failure text for `path`, followed by otherWriterText(path) when the failure was a wait
// for another writer that did not finish.
QString writeFailureText(const QString& text, const QString& path);
// Tests: how long a save waits for another writer of the same file (10 s unless set); the setting
// before.
std::chrono::milliseconds setOtherWriterPatience(std::chrono::milliseconds patience);

// The most bytes a reader takes from a file of one kind: what the largest file of that kind holds.
// A larger file is refused whole, with a message that names it and the limit, before anything of
// it is read, so that no file can take the program's memory.
struct ReadLimit {
    qint64 bytes;
    const char* kind; // "a settings file", named in the message
};
// A line of a price file or of a grid row never comes near this length.
inline constexpr qint64 kLongLineBytes = 1024;
// Settings files, setting profiles, auto-load files and the program's own short lists.
inline constexpr ReadLimit kSettingsFileLimit{qint64{4} << 20, "a settings file"};
// Lists the user keeps: symbols, addresses, folders, a focus list.
inline constexpr ReadLimit kListFileLimit{qint64{16} << 20, "a list"};
// Texts and notes: the word pad's documents, mail bodies, support messages.
inline constexpr ReadLimit kDocumentLimit{qint64{16} << 20, "a document"};
// A price file of at most `records` records, a header line besides.
constexpr ReadLimit priceFileLimit(qint64 records) {
    return {(records + 1) * kLongLineBytes, "a price file"};
}
// A table of at most `rows` lines (grid exports, journals, downloaded tables).
constexpr ReadLimit tableFileLimit(qint64 rows) {
    return {rows * 2 * kLongLineBytes, "a table"};
}

// For a reader that takes a bounded part of a file (its first bytes, or line by line up to a
// count), whatever the file's size.
inline constexpr ReadLimit kAnySize{std::numeric_limits<qint64>::max(), "a file"};

// How a read ended; converts to true only when the file was read.
struct FileRead {
    enum class Status { Read, Missing, NotRegularFile, TooLarge, Unreadable } status = Status::Unreadable;
    // For TooLarge: the message that names the file and the limit.
    QString refusal;
    explicit operator bool() const { return status == Status::Read; }
    bool tooLarge() const { return status == Status::TooLarge; }
};
// The message that refuses a file larger than the limit.
QString tooLargeText(const QString& path, const ReadLimit& limit);

// Opens a regular file for reading, for a reader that takes it in bounded steps: without blocking
// on a FIFO (refused, as are folders and devices), and refusing a file larger than the limit.
FileRead openForReading(const QString& path, QFile& file, const ReadLimit& limit);
// The whole content of a regular file of at most limit.bytes bytes (a file that grows past it
// while it is read is refused as well).
FileRead readFileBytes(const QString& path, QByteArray& bytes, const ReadLimit& limit);
// The same into `bytes`, whose allocation is kept when it is large enough: a caller that reads
// file after file into one array spares a fresh allocation, and the fresh pages it faults in, per
// file. When the read fails `bytes` holds nothing.
FileRead readFileInto(const QString& path, QByteArray& bytes, const ReadLimit& limit);
// True when the regular file at `path` holds exactly `bytes`. The file is compared in steps as it is
// read: nothing of it is kept, so a check repeated at every run makes no memory.
bool fileHolds(const QString& path, const QByteArray& bytes);
// The file system's form of a path. The forms of the few paths a thread asks for over and over are
// kept (the reference stays valid until the thread has asked for 16 other paths), so that asking
// again makes no memory.
const QByteArray& encodedPath(const QString& path);
// Reads the lines of a text file in either form, accepting CR LF, LF and CR line ends.
FileRead readLines(const QString& path, QStringList& lines, const ReadLimit& limit);
// The lines of a file's bytes, by the same rule.
QStringList splitLines(const QByteArray& bytes);
// readLines for a file read again and again (at every run): the bytes and lines of the read before
// are kept, and the lines are split again only when the file's bytes differ, so that reading an
// unchanged file makes no memory.
class LinesReadAgain {
public:
    FileRead read(const QString& path, QStringList& lines, const ReadLimit& limit);
    // The caller has just written `bytes` to the file at `path`: the bytes and their lines are kept
    // as a read would keep them, so that the next read of the file as written makes no memory. A
    // file changed since is still read and split again.
    void wrote(const QString& path, const QByteArray& bytes);

private:
    // Room in the memory of the next read for a file of the kept bytes' size.
    void keepRoom();
    QString path_;
    QByteArray bytes_; // of the read before, or as written since
    QByteArray fresh_; // this read's, in the memory of the one before that
    QStringList lines_;
};

} // namespace platform
