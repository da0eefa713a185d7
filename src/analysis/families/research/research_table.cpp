/*
 * Names the research result files and writes text to them, reporting a failed write through
 * refuse. writeStudyFile ends every line with CR LF, the last line included, and hands the joined
 * text to writeStudyText.
 */
#include "analysis/families/research/research_table.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/files.h"

namespace families::research {

QString eyeTrainerFilePath() {
    return platform::programPath(QStringLiteral("c:\\windows\\desktop\\qt\\EyeTrainger.csv"));
}
QString mirroredPriceFilePath() {
    return platform::programPath(QStringLiteral("c:\\Test.csv"));
}
QString yearlyCloseChangeFilePath() {
    return platform::programPath(QStringLiteral("c:\\Year.csv"));
}
QString tradeListFilePath() {
    return platform::programPath(QStringLiteral("c:\\windows\\desktop\\qt\\KopieTestLossGain.csv"));
}

bool writeStudyText(QuintaroAnalysis& mf, const QString& path, const QString& text) {
    // The write is atomic; when it fails, the refusal text names the path and the caller gets
    // false.
    if (platform::writeFileAtomic(path, platform::toFileBytes(text))) return true;
    refuse(mf, platform::writeFailureText(QStringLiteral("Could Not Write to Result File : ") + path, path));
    return false;
}

bool writeStudyFile(QuintaroAnalysis& mf, const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return writeStudyText(mf, path, text);
}

} // namespace families::research
