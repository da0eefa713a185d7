#pragma once
// The writer of the analysis setting profile.
#include <QString>
#include <QStringList>

class QuintaroAnalysis;

// Asks for a file with the save dialog and writes the whole profile to it. The file is written
// beside and renamed over the old one, so a failed save leaves the previous profile as it was.
void SaveSettingQuintaroCalculation(QuintaroAnalysis& mf);

// Adds one delimiter entry (the key line and the delimiter's word) to the profile being written.
void SaveDeliminator(QuintaroAnalysis& mf, QStringList& profileLines, const QString& key,
                     const QString& delimiter);

// Writes all 765 entries of the current variables to `path`; false when the file could not be
// written (the old file is then untouched).
bool writeAnalysisProfile(QuintaroAnalysis& mf, const QString& path);
