#pragma once
// The master index: a market average over the price files of the analysis window's file list. For
// every age of a day (1 = a file's newest day) it averages the closes the listed files have at
// that age and writes the ages that every taking-part file covers to the master index file, oldest
// first. It runs from the button "Master Index Calculation", not from the analysis run. A reader of
// the file and a ratio of the current file's closes to the index belong to it; nothing calls them.
//
// The master index file's path is a setting of its own, kept as the key line "MasterIndexFile" and
// its value line in "QuintaroMasterIndexSettings.txt" in the program folder (made with the default
// when missing). The default "Quintaro_MASTER_INDEX.txt", like every relative name, lies in the
// program folder. The button and the reader use the same setting.
#include <QString>

class QuintaroAnalysis;

namespace families {

// The settings file and the key that keep the master index file's path.
QString masterIndexSettingsFile();
inline constexpr const char* kMasterIndexFileKey = "MasterIndexFile";
inline constexpr const char* kDefaultMasterIndexFile = "Quintaro_MASTER_INDEX.txt";
// The master index file as the setting names it (relative names in the program folder).
QString masterIndexFilePath();

// A file takes part with at least this many days.
inline constexpr int kMasterIndexMinimumDays = 350;

// The button. Refused while a run is in progress, and keeps other runs out while it works. Every
// listed file is selected in turn and its prices read by the price-file loader alone (no filters),
// without touching the loaded prices; a file of 350 days or more adds its closes by age. Then the
// averages, the reversed arrays (slot 25000 = the newest day) and the file, rewritten whole
// through a temporary file: one line per slot whose file count equals that of the newest day,
// " count, average (four times), 1". Ends with "No Data Loaded" and the first entry selected again;
// a file that cannot be written is reported once, last, with a beep.
void MasterIndexCalculation_Click(QuintaroAnalysis& mf);

// Reads the master index file back: six numbers per line (count, four averages, weight) into
// MasterIndexFileCounter, MasterIndexCloseSum, MasterIndexAverage2 to 4 and MasterIndexWeight, the
// last line at slot 25000 (the newest day, as the button leaves it) and each earlier line one slot
// lower; then every slot whose fourth average is 0 gets 999. At most 25,001 lines are read. A
// missing or unreadable file, a line that is not six numbers or a count beyond the Integer range
// changes nothing and appends "MasterIndexFile Not Found" to the error log; false then.
bool MasterIndexFileReader(QuintaroAnalysis& mf);

// With PeriodenCounter below 350 MasterIndexRatio(0) = 0. Otherwise, for days d from
// PeriodenCounter down to 2, with m = PeriodenCounter - d: MasterIndexRatio(d) = (CloseK(d) /
// MasterIndexAverage4(25000 - m)) / (CloseK(d - 1) / MasterIndexAverage4(24999 - m)). An index
// value or a close of 0 in that range would divide by zero: reported with a beep, nothing computed.
void MasterIndexCalculation_InSignalProcess(QuintaroAnalysis& mf);

} // namespace families
