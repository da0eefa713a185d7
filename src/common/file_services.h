#pragma once
// What the file services learn of a file with one look at the disk: whether it is a file, its size
// and its modification time. A file whose stamp is unchanged has not been rewritten since.
#include <QString>
#include <cstdint>

struct FileStamp {
    bool isFile = false;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const QString& path);

// Appends the text and CR LF (opening and closing the file); any failure beeps and shows the box
// "Error in FileOpenForAppend sub". The line writer of both the service window and the launcher.
void appendLineOrReport(const QString& path, const QString& text);
