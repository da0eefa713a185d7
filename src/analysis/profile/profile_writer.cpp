/*
 * Writes the profile as a key line followed by a value line for each entry, in file order,
 * replacing the chosen file in one step. Delimiter entries go through SaveDeliminator, which
 * stores their word instead of the character.
 */
#include "analysis/profile/profile_writer.h"
#include "analysis/profile/profile_entries.h"
#include "analysis/profile/profile_load_commands.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/system.h"

void SaveDeliminator(QuintaroAnalysis& mf, QStringList& profileLines, const QString& key,
                     const QString& delimiter) {
    mf.Message("Save Deliminator calculation ...");
    // For example "," is written as COMMA; stringValueText then drops any CR or LF.
    profileLines << key << profile::stringValueText(profile::deliminatorWord(delimiter));
    mf.Message("Save Deliminator calculation, completed");
}

bool writeAnalysisProfile(QuintaroAnalysis& mf, const QString& path) {
    QStringList lines;
    // Two lines per entry: 2 × 765 = 1530.
    lines.reserve(2 * profile::kEntryCount);
    for (const profile::ProfileEntry& entry : profile::profileEntries()) {
        if (entry.kind == profile::EntryKind::Delimiter) {
            SaveDeliminator(mf, lines, profile::entryKey(entry),
                            *mainframe::variableRef(mf, entry.variable).text);
            continue;
        }
        lines << profile::entryKey(entry) << profile::entryValueText(entry, mf);
    }
    return platform::writeLinesAtomic(path, lines);
}

void SaveSettingQuintaroCalculation(QuintaroAnalysis& mf) {
    mf.Message("Save Setting Quintaro calculation ...");
    QString fileName;
    mf.CommonDialogMainControl(mf.dlgCommonDialog1, true, "Settings Not Saved", "Save Setting Profile",
                               settingProfileFolder(), "", 2, fileName);
    if (fileName.isEmpty()) return;
    // On failure the refusal names the file, and the completed message is not shown.
    if (!writeAnalysisProfile(mf, fileName)) {
        return refuse(mf,
                      platform::writeFailureText("Could Not Write to Result File : " + fileName, fileName));
    }
    mf.Message("Save Setting Quintaro calculation, completed");
}
