/*
 * Gives the studies that keep one line per price file their shared steps: mapping the delimiter,
 * making the file name safe to start a line, resolving the path and reusing one line buffer. Lines
 * are appended through files the analysis object keeps open.
 */
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/grid_files.h"
#include "common/refusal.h"
#include "platform/files.h"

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
    if (platform::isAbsolutePath(ResultFile)) return ResultFile;
    return platform::programPath(ResultFile);
}

QString& resultLineBuffer(QuintaroAnalysis& mf) {
    struct ResultLine {
        QString text;
    };
    QString& line = mf.workspace().part<ResultLine>().text;
    line.resize(0); // the memory stays
    return line;
}

bool appendResultLine(QuintaroAnalysis& mf, const QString& ResultFile, const QString& line) {
    // The file of the line before, still open and as that line left it: its folders are there.
    platform::AppendedFiles& files = mf.workspace().part<platform::AppendedFiles>();
    const std::optional<bool> written = files.appendToKept(ResultFile, line);
    if (written == true) return true;
    const QString path = resultFilePath(ResultFile);
    // No value means the file is not kept open yet, so it is opened at the resolved path. A kept
    // file that failed (false) is not tried again and is reported instead.
    if (!written && files.appendLine(ResultFile, path, line)) return true;
    refuse(mf, QStringLiteral("Could Not Write to Result File : ") + path);
    return false;
}

} // namespace families
