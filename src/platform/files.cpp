#include "platform/files.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {
namespace {
QString& folderOverride() {
    static QString f;
    return f;
}

QByteArray crLfBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) {
        out += toFileBytes(l);
        out += "\r\n";
    }
    return out;
}
} // namespace

QString programFolder() {
    QString folder = folderOverride();
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Pelmora";
        folderOverride() = folder;
    }
    QDir().mkpath(folder);
    return folder;
}

void setProgramFolder(const QString& folder) {
    folderOverride() = folder;
}

QString programPath(const QString& windowsStyleName) {
    QString tail = windowsStyleName;
    tail.replace('\\', '/');
    // A drive letter ("c:/...") is dropped; the rest of the path is kept below the program folder.
    if (tail.size() >= 2 && tail[1] == ':' && tail[0].isLetter()) tail = tail.mid(2);
    QStringList parts;
    for (const QString& p : tail.split('/', Qt::SkipEmptyParts)) {
        if (p == "." || p == "..") continue;
        parts << p;
    }
    const QString base = programFolder();
    if (parts.isEmpty()) return base;
    const QString path = base + "/" + parts.join('/');
    if (parts.size() > 1) QDir().mkpath(base + "/" + parts.mid(0, parts.size() - 1).join('/'));
    return path;
}

bool containsPathSyntax(const QString& name) {
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) return true;
    return name.contains(QLatin1String(".."));
}

QByteArray toFileBytes(const QString& text) {
    return text.toLatin1();
}
QString fromFileBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

bool appendLines(const QString& path, const QStringList& lines) {
    if (path.isEmpty()) return false; // no file named yet
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray out = crLfBytes(lines);
    return f.write(out) == out.size();
}

bool appendLine(const QString& path, const QString& line) {
    return appendLines(path, {line});
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeLinesAtomic(const QString& path, const QStringList& lines) {
    return writeFileAtomic(path, crLfBytes(lines));
}

bool readLines(const QString& path, QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    lines = splitLines(f.readAll());
    return true;
}

QStringList splitLines(const QByteArray& all) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = all[i];
        if (c == '\r' || c == '\n') {
            lines << fromFileBytes(all.mid(start, i - start));
            if (c == '\r' && i + 1 < n && all[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines << fromFileBytes(all.mid(start));
    return lines;
}

} // namespace platform
