#pragma once
// The program folder and the ways files are written: CR LF lines, one byte per character
// (the files' single-byte encoding), and whole-file rewrites that never leave a file half-written.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The folder where the program keeps its files (Pelmora's application data folder), created on
// first use. Tests point it at a temporary folder.
QString programFolder();
void setProgramFolder(const QString& folder);
// A file name of the program folder written with a leading "\" ("\FirstStartLog.txt"), or a fixed
// Windows path ("c:\windows\desktop\qt\x.csv"), as a path inside the program folder with the same tail.
QString programPath(const QString& windowsStyleName);

// True when a name holds path syntax ("/", "\", ":" or ".."), so that it would not stay a bare
// file name inside its folder.
bool containsPathSyntax(const QString& name);

// Text to file bytes and back, one byte per character (Latin-1).
QByteArray toFileBytes(const QString& text);
QString fromFileBytes(const QByteArray& bytes);

// Appends `line` and CR LF; false when the file cannot be opened.
bool appendLine(const QString& path, const QString& line);
// Appends several lines with one open.
bool appendLines(const QString& path, const QStringList& lines);
// Writes the whole file through a temporary file beside it and a rename; the old file stays
// untouched when anything fails.
bool writeFileAtomic(const QString& path, const QByteArray& bytes);
bool writeLinesAtomic(const QString& path, const QStringList& lines); // CR LF after each line
// Reads the lines of a text file, accepting CR LF, LF and CR line ends; false when unreadable.
bool readLines(const QString& path, QStringList& lines);
// The lines of a file's bytes, by the same rule.
QStringList splitLines(const QByteArray& bytes);

} // namespace platform
