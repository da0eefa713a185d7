#pragma once
// The file renamer's logic: every file of the input list copied into the output list's folder
// under its name with a search text replaced, files whose names hold a leave-out text skipped.
// The sources are never changed; its seven settings live in a setting profile of their own.
#include "platform/file_list_box.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class CentralCalculation;
class LauncherServices;

struct FileRenamerSettings {
    QString InputRenameFilePath = QStringLiteral("Specify");
    QString OutputRenameFilePath = QStringLiteral("Specify");
    QString InputSearchVFR = QStringLiteral("Specify");
    QString OutputReplaceVFR = QStringLiteral("Specify");
    int16_t DoNotCopyIfContainFilterOnOff = 0;
    QString DoNotCopyIfContainValue = QStringLiteral("Specify");
    int16_t AutoStartFileRenamerOnStartUp = 0;
};

// The name with every occurrence of `search` replaced, left to right and not overlapping, with
// case; an empty search text leaves the name as it is.
QString renamedFileName(const QString& name, const QString& search, const QString& replace);
// True when the leave-out filter is on and `value` occurs in the name (an empty value occurs in
// every name).
bool DoNotCopyIfContainCheck(int16_t filterOnOff, const QString& value, const QString& fileName);

class FileRenamer {
public:
    FileRenamer(CentralCalculation& cc, LauncherServices& services) : cc_(cc), services_(services) {}

    FileRenamerSettings settings;
    // The input and output lists: the run takes its folders and names from them. A list shows
    // nothing until a folder is set on it.
    FileListBox input;
    FileListBox output;

    // Sets a list's folder when it exists (FolderExister); true when it was set.
    bool showFolder(FileListBox& list, const QString& folder);

    struct Progress {
        int percent;
        QString message;
    };
    // The status messages of a run, in order; `step` is told of each file's progress.
    // Returns the last message; `closeAfter` is set when the auto mode closes the window. The run
    // ends after the file in hand when `stopped` answers true.
    QString Run(const std::function<void(const QString& message)>& status,
                const std::function<void(const Progress&)>& step, bool& closeAfter,
                const std::function<bool()>& stopped = {});

    // The profile: seven key lines and value lines in writer order.
    QStringList profileLines() const;
    bool WriteSettingsVFR(const QString& path) const;
    void ReadSettingsVFR(const QString& path);

    static const char* const kKeys[7];

private:
    CentralCalculation& cc_;
    LauncherServices& services_;
};
