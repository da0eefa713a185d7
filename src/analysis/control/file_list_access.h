#pragma once
// The listed price files of the analysis object as the run control sees them, and the test that every
// name from the ticker box, the file list or a grid cell passes before it becomes a path.
//
// Selecting an entry from code raises the box's click handler as a user's click does, so the
// handler sets aFileName, CurrentPriceFilePath and the ticker box for the selected file.
#include <QString>

class QuintaroAnalysis;

namespace mainframe {

// Number of names the box lists.
int fileListCount(const QuintaroAnalysis& mf);
// The name of entry `index` (counted from 0); empty outside the list.
QString fileListName(const QuintaroAnalysis& mf, int index);
// Selects entry `index` and raises the box's click handler. False (nothing happens) when the
// index is outside the list.
bool selectFileListEntry(QuintaroAnalysis& mf, int index);

// True for a bare file name: not empty, and no "/", "\", ":" or "..". Only such a name is joined
// to HistoricDataFolderVSQT, so a typed ticker or a grid cell cannot reach another folder.
bool isBareFileName(const QString& name);
// The status text for a refused name.
QString refusedFileNameText(const QString& name);

// The file of the next run: the bare name MainControl loads (aFileName) and the path that the run's
// texts name (CurrentPriceFilePath). Every way of starting a run names its file here, so the two
// never name different files.
void setRunFile(QuintaroAnalysis& mf, const QString& fileName);

} // namespace mainframe
