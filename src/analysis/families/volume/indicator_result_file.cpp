#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/grid_files.h"
#include "common/refusal.h"
#include "platform/files.h"
#include <QDir>

namespace families {

void mapResultFileDelimiter(QString& Delimiter) {
    Delimiter = delimiterFromWord(Delimiter);
}

QString resultLineFileName(const QString& fileName) {
    QString name = fileName;
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

QString resultFilePath(const QString& ResultFile) {
    if (QDir::isAbsolutePath(ResultFile)) return ResultFile;
    return platform::programPath(ResultFile);
}

bool appendResultLine(QuintaroAnalysis& mf, const QString& ResultFile, const QString& line) {
    const QString path = resultFilePath(ResultFile);
    if (platform::appendLine(path, line)) return true;
    refuse(mf, QStringLiteral("Could Not Write to Result File : ") + path);
    return false;
}

} // namespace families
