/*
 * Learns a file's size and modification time with one stat, and writes lines to files the user
 * keeps, showing a box on failure. fileUnchanged trusts equal stamps alone only when the earlier
 * one was settled; otherwise it compares the file's bytes too.
 */
#include "common/file_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include <ctime>
#include <sys/stat.h>

namespace {
// The coarsest modification-time resolution among the file systems the data may live on (FAT).
constexpr int64_t kFileClockTickNs = 2'000'000'000;
} // namespace

FileStamp fileStamp(const QString& path) {
    FileStamp s;
    if (path.isEmpty()) return s;
    struct stat st {};
    // A missing path, a failed stat or anything but a regular file gives the default stamp: isFile
    // false, size -1.
    if (::stat(platform::encodedPath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.isFile = true;
    s.size = static_cast<int64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    // Example: a file modified at 10.0 s and stamped at 11.5 s is unsettled; stamped at 12.0 s it
    // is settled.
    s.settled = s.modifiedNs <= nowNs - kFileClockTickNs;
    return s;
}

bool fileUnchanged(const QString& path, const FileStamp& then, const QByteArray& bytes,
                   const FileStamp& now) {
    if (!now.isFile || now != then) return false;
    if (then.settled) return true;
    return platform::fileHolds(path, bytes);
}

void appendLineOrReport(const QString& path, const QString& text) {
    if (!path.isEmpty() && platform::appendLine(path, text)) return;
    platform::beep();
    dialogs().messageBox(QStringLiteral("Error in FileOpenForAppend sub"), MsgButtons::OkOnly);
}

bool rewriteLinesOrReport(const QString& path, const QStringList& lines) {
    if (!path.isEmpty() && platform::writeLinesAtomic(path, lines)) return true;
    dialogs().messageBox(QString::fromLatin1(kFileCreatorError), MsgButtons::OkOnly);
    return false;
}
