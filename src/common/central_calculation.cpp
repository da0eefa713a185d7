/*
 * Keeps one program-wide object that numbers and logs messages, beeps, and offers small
 * arithmetic, dialog, file and settings-file services that all report through that log. The log
 * text exists only while loaded: ensureLogLoaded starts it with "Ready" and CR LF, and a view that
 * detaches or reports itself unloaded discards it, while the message number and line counter keep
 * counting. Every change to the text goes through logChanged, which beeps and tells any attached
 * view. Settings look-ups first check the file with fileExists, whose stamp decides whether the
 * cached snapshot must be loaded again before the key is looked up.
 */
#include "common/central_calculation.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include <QFile>
#include <algorithm>
#include <cmath>

CentralCalculation& CentralCalculation::instance() {
    // A function-local static: built on the first call and the same object for the rest of the
    // run.
    static CentralCalculation cc;
    return cc;
}

// ---- message log ----

void CentralCalculation::attachView(CCMessageLogView* view) {
    // Loaded before the view is stored, so the view's first notice already finds the start text.
    ensureLogLoaded();
    view_ = view;
    if (view_) view_->logViewChanged();
}

void CentralCalculation::detachView(CCMessageLogView* view) {
    // A stale or null view cannot detach the view that is currently attached.
    if (view_ != view || view == nullptr) return;
    // Closing the window discards the text it showed; the counters stay.
    view_ = nullptr;
    logLoaded_ = false;
    logText_.clear();
}

void CentralCalculation::ensureLogLoaded() {
    // A view that was unloaded without detaching is detached here, so the next use starts the text
    // again with "Ready" instead of showing old lines.
    if (view_ && view_->logViewUnloaded()) detachView(view_);
    if (logLoaded_) return;
    // The window's load: a fresh text box with its start text, whose change beeps.
    logLoaded_ = true;
    logText_ = QStringLiteral("Ready\r\n");
    logChanged();
}

void CentralCalculation::logChanged() {
    platform::beep();
    if (view_) view_->logViewChanged();
}

void CentralCalculation::CCMessage(const QString& RefMessageString, int16_t RefBeepOnOff,
                                   int16_t RefGiveAirOnOff) {
    ensureLogLoaded();
    // Room for a whole log of the longest lines: which messages share the log until it is emptied
    // shifts from run to run, and a run's messages then never make the text grow once each was seen.
    const qsizetype line = vb::kNumberTextSize + 4 + RefMessageString.size();
    longestLogLine_ = std::max(longestLogLine_, line);
    // Before the first emptying the text holds "Ready" and CR LF (7 characters) and messages 1 to
    // 20; after it, up to 21 lines, so 21 of the longest lines always fit.
    const qsizetype room = 7 + 21 * longestLogLine_; // "Ready" and 21 lines
    if (logText_.capacity() < room) logText_.reserve(room);
    if (RefBeepOnOff == 1) platform::beep();
    ADD(logLineCounter_, 1);
    ADD(messageNumber_, 1);
    // Traced from 0: messages 1 to 20 raise the counter to 20; message 21 makes it 21, so the text
    // is emptied, the counter is set to 0 and message 21 becomes the first line; messages 22 to 41
    // count 1 to 20, and message 42 empties it again.
    if (logLineCounter_ > 20) {
        logLineCounter_ = 0;
        // Emptied, its memory kept for the next lines.
        logText_.resize(0);
        logChanged();
    }
    char number[vb::kNumberTextSize];
    // The number's text is written into the stack buffer, and the length strChars returns is how
    // much of it is appended.
    logText_ += QLatin1StringView(number, vb::strChars(messageNumber_, number));
    logText_ += QLatin1String(": ");
    logText_ += RefMessageString;
    logText_ += QLatin1String("\r\n");
    lastMessage_ = RefMessageString;
    // This change beeps too, so a message beeps once, twice with RefBeepOnOff 1, and once more
    // when it empties the log; only the value 1 of either switch acts.
    logChanged();
    // Events run only after the view was told of the new line.
    if (RefGiveAirOnOff == 1) platform::pumpEvents();
}

void CentralCalculation::setProgress(double percent) {
    ensureLogLoaded();
    progress_ = percent;
    // A progress change tells the view without beeping, unlike a change of the log.
    if (view_) view_->logViewChanged();
}

// ---- small calculation services ----

void CentralCalculation::DivisionCalc(double RefSum, double RefDivisor, double& GetAverage) {
    // A zero divisor leaves GetAverage as it was and only logs the error with a beep.
    if (RefDivisor != 0) {
        GetAverage = RefSum / RefDivisor;
        return;
    }
    logWithBeep(QStringLiteral("Controlled Error. Could not calculate average. Divisior = 0"));
}

void CentralCalculation::HighestLowestValueSearch(double& GetValue, double& GetXPosi, double RefxFrom,
                                                  double RefxTo, std::span<const double> RefArrayToSearch,
                                                  int16_t HighestOrLowestSearchSwitch) {
    const bool highest = HighestOrLowestSearchSwitch == -1;
    // Any switch other than -1 or 0 returns without touching either output.
    if (!highest && HighestOrLowestSearchSwitch != 0) return;
    // GetXPosi is written only when a value beats this seed, so an empty range, or values no
    // better than the seed, leave it as it was.
    GetValue = highest ? -999999999.0 : 999999999.0;
    const double size = static_cast<double>(RefArrayToSearch.size());
    // The loop runs as the runtime's For loop; only its steps that name an element can change the
    // result, so it starts and ends inside the array.
    double i = RefxFrom;
    // Only whole steps are skipped and the fraction is kept: RefxFrom -5.5 gives ceil(4.5) = 5 and
    // starts at -0.5, a value the full loop would also have reached.
    if (i < -1) i += std::ceil(-1 - i);
    // Capping at the array's size ends the loop early without changing which steps inside the
    // array are taken.
    const double last = std::min(RefxTo, size);
    for (; i <= last; i += 1) {
        const int64_t index = vb::toWhole(i);
        if (index < 0 || index >= static_cast<int64_t>(RefArrayToSearch.size())) continue;
        const double v = RefArrayToSearch[static_cast<size_t>(index)];
        // The strict comparison keeps the first of equal values; GetXPosi takes the loop value i,
        // which may hold a fraction, not the whole index.
        if (highest ? v > GetValue : v < GetValue) {
            GetValue = v;
            GetXPosi = i;
        }
    }
}

void CentralCalculation::DoEventsCalculation() {
    platform::pumpEvents();
}

void CentralCalculation::CalendarSettingCalculation(int16_t RefCalendarToSet) {
    CCMessage(QStringLiteral("Calendar Setting calculation ..."), 0, 1);
    // The platform's date functions know only the Gregorian calendar (0).
    if (RefCalendarToSet == 0) calendar_ = RefCalendarToSet;
    CCMessage(QStringLiteral("Calendar Setting calculation, completed"), 0, 1);
}

// ---- dialogs ----

CommonDialog& CentralCalculation::dlgDialogBox() {
    // The one shared dialog keeps its properties from caller to caller, so a later dialog proposes
    // the file chosen before.
    ensureLogLoaded();
    return dlgDialogBox_;
}

QString CentralCalculation::PathFinder(const QString& pathText) {
    logLine(QStringLiteral("Sub PathFinder calculation ..."));
    const QString folder = initialFolderForPath(pathText);
    logLine(QStringLiteral("Sub PathFinder calculation, completed"));
    return folder;
}

void CentralCalculation::DialogBoxMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                              const QString& RefErrorMessage, const QString& RefDialogTitle,
                                              const QString& RefStringWelchesEinenMoeglichenPathBeinhalted,
                                              const QString& RefFilter, const QString& RefHowToShowForm,
                                              QString& GetFileName) {
    const QString initDir = PathFinder(RefStringWelchesEinenMoeglichenPathBeinhalted);
    RefdlgName.CancelError = RefCancelErrorTrueFalse;
    RefdlgName.DialogTitle = RefDialogTitle;
    RefdlgName.InitDir = initDir;
    RefdlgName.Filter = RefFilter;
    bool ok = true;
    // An unknown RefHowToShowForm shows nothing and keeps ok true, so GetFileName gets whatever
    // FileName the dialog already held; a successful ShowColor also copies that unchanged
    // FileName.
    if (RefHowToShowForm == QLatin1String("ShowOpen"))
        ok = RefdlgName.ShowOpen();
    else if (RefHowToShowForm == QLatin1String("ShowSave"))
        ok = RefdlgName.ShowSave();
    else if (RefHowToShowForm == QLatin1String("ShowColor"))
        ok = RefdlgName.ShowColor();
    // A failure, or a cancel while CancelError is set, leaves GetFileName untouched.
    if (!ok) {
        logWithBeep(RefErrorMessage);
        return;
    }
    GetFileName = RefdlgName.FileName;
}

// ---- files ----

bool CentralCalculation::fileExists(const QString& path, int16_t& flag, FileStamp* stamp) {
    logLine(QStringLiteral("File Exister calculation ..."));
    // A flag of -1 means a file is there and 0 that none is; a folder under the name counts as
    // missing, because only isFile is tested.
    flag = 0;
    const FileStamp s = fileStamp(path);
    // The stamp from this same look lets readSetting judge its snapshot without asking the disk
    // again.
    if (stamp) *stamp = s;
    if (s.isFile) {
        flag = -1;
    } else {
        flag = 0;
        logWithBeep("Error. File does not exist. File name : " + path);
    }
    logLine(QStringLiteral("File Exister calculation, completed"));
    return flag != 0;
}

void CentralCalculation::FileExister(const QString& RefDoesThisPathFileNameExist, int16_t& GetFileExistFlag) {
    fileExists(RefDoesThisPathFileNameExist, GetFileExistFlag, nullptr);
}

void CentralCalculation::FileCreater(const QString& FileCreaterDrivePathFilename) {
    logLine("Creating file : " + FileCreaterDrivePathFilename + " ...");
    if (FileCreaterDrivePathFilename.isEmpty()) {
        logWithBeep(QStringLiteral("File creating error. Empty file name."));
        return;
    }
    // A FIFO, folder or device under the name would block the open or is no file to empty; a link
    // is replaced by the empty file, so that what it names is never emptied.
    if (!platform::writeFileAtomic(FileCreaterDrivePathFilename, QByteArray())) {
        // A failed write is shown in a message box instead of the log, and the completion line is
        // skipped.
        dialogs().messageBox(QString::fromLatin1(kFileCreatorError), MsgButtons::OkOnly);
        return;
    }
    logLine("Creating file : " + FileCreaterDrivePathFilename + " ..., completed");
}

void CentralCalculation::FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend,
                                           const QString& AppendString) {
    appendLineOrReport(DrivePathFileNameToOpenForAppend, AppendString);
}

// ---- the reader of the service window ----

void CentralCalculation::readSetting(const QString& key, SettingsFileSnapshot& snapshot,
                                     const std::function<bool(const QString&)>& assign) {
    logLine("Reading setting from file, calculation ...");
    int16_t exists = 0;
    FileStamp stamp;
    // fileExists logs its own error with a beep, so a missing file gives two beeping messages
    // here.
    fileExists(snapshot.path(), exists, &stamp);
    if (exists == 0) {
        logWithBeep("File not found : " + snapshot.path());
        return;
    }
    // A file too large for a settings file is refused once, not at every key looked up in it.
    if (snapshot.refused(stamp)) return;
    // A snapshot is loaded again only when it no longer matches the stamp; a failed load without
    // refusal text goes on to the look-up.
    if (!snapshot.isCurrent(stamp) && !snapshot.load(snapshot.path(), stamp) &&
        !snapshot.refusal().isEmpty()) {
        logWithBeep(snapshot.refusal());
        return;
    }
    const QString* value = snapshot.value(key);
    // A missing key and a value that assign cannot convert get the same beeping message.
    if (value == nullptr || !assign(*value)) {
        logWithBeep(
            "Reading setting from file calculation, completed. Setting variable problably not found.");
        return;
    }
    logLine("Reading setting from file calculation, completed");
}

void CentralCalculation::readSetting(const QString& key, const QString& path,
                                     const std::function<bool(const QString&)>& assign) {
    // Only one snapshot is cached: looking up in two files by turns replaces it at every switch,
    // so it is loaded again each time.
    if (settingsCache_.path() != path) settingsCache_ = SettingsFileSnapshot(path);
    readSetting(key, settingsCache_, assign);
}

void CentralCalculation::ReadSettingsFromFile(const QString& key, QString& target, const QString& path) {
    // Each overload only picks convertSetting for its target's type; the lambda holds the target
    // by reference and is used only during this call.
    readSetting(key, path, [&](const QString& t) { return convertSetting(t, target); });
}

void CentralCalculation::ReadSettingsFromFile(const QString& key, int16_t& target, const QString& path) {
    readSetting(key, path, [&](const QString& t) { return convertSetting(t, target); });
}

void CentralCalculation::ReadSettingsFromFile(const QString& key, double& target, const QString& path) {
    readSetting(key, path, [&](const QString& t) { return convertSetting(t, target); });
}

void CentralCalculation::ReadSettingsFromFile(const QString& key, bool& target, const QString& path) {
    readSetting(key, path, [&](const QString& t) { return convertSetting(t, target); });
}

void CentralCalculation::ReadSettingsFromFile(const QString& key, SettingDate target, const QString& path) {
    readSetting(key, path, [&](const QString& t) { return convertSetting(t, target); });
}
