#include "test_support.h"
#include "platform/files.h"
#include <QFile>

TempProgramFolder::TempProgramFolder() : previous_(platform::programFolder()) {
    platform::setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder() { platform::setProgramFolder(previous_); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QString testDataPath(const QString& name) { return QStringLiteral(PELMORA_TEST_DATA "/") + name; }
