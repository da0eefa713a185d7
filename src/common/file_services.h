#pragma once
// What the file services learn of a file with one look at the disk: whether it is a file, its size
// and its modification time.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

struct FileStamp {
    bool isFile = false;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    // The modification time lay a whole file-system clock tick (up to 2 s on some file systems)
    // before the stamp was taken, so any later rewrite shows as a new time. A file written within
    // that tick may be written again with the same size and the same time.
    bool settled = false;
    bool operator==(const FileStamp& o) const {
        return isFile == o.isFile && size == o.size && modifiedNs == o.modifiedNs;
    }
};

FileStamp fileStamp(const QString& path);

// True when the file, stamped `now`, still holds `bytes`, read from it under the stamp `then`: the
// stamps agree, and when `then` was not settled the file's bytes are compared as well.
bool fileUnchanged(const QString& path, const FileStamp& then, const QByteArray& bytes, const FileStamp& now);

// Appends the text and CR LF (opening and closing the file); any failure beeps and shows the box
// "Error in FileOpenForAppend sub". The line writer of both the service window and the launcher.
void appendLineOrReport(const QString& path, const QString& text);

// The box text of a file that could not be created or rewritten.
inline constexpr const char* kFileCreatorError =
    "Error in FileCreator. Could not write. Check for open file or other and try again.";

// Rewrites a file the user keeps as the given CR LF lines, whole or not at all (a temporary file
// beside it and a rename). A failure keeps the old file and shows the box kFileCreatorError; false then.
bool rewriteLinesOrReport(const QString& path, const QStringList& lines);
