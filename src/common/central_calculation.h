#pragma once
// The services of the "Central Calculation" window frmCC, kept in a plain object that lives as long
// as the program: the numbered message log (CCMessageLog), arithmetic and search helpers, the
// file and settings-file services, grid export and import, the dialog service and the price-file
// loader. Every service works whether the window is shown, hidden or unloaded; the window frmCC is
// only a view of this object. centralCalculation() is the program's instance; tests may make
// their own.
#include "common/common_dialog.h"
#include "common/price_series.h"
#include "common/settings_file.h"
#include "platform/count_text.h"
#include "platform/vbtext.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class FlexGrid;
class QWidget;
struct PriceFileLoaderState;

// What the log's window implements to show the log; the service tells it of every change.
class CCMessageLogView {
public:
    virtual ~CCMessageLogView() = default;
    virtual void logViewChanged() = 0;
    // True once the window has been unloaded (it may still exist until the event loop runs).
    virtual bool logViewUnloaded() const = 0;
};

// The analysis window's status line, which the loader writes once per record (the record's text as
// its parts: formed only when it is read).
using StatusLine = std::function<void(const CountText&)>;

class CentralCalculation {
public:
    CentralCalculation();
    ~CentralCalculation();
    CentralCalculation(const CentralCalculation&) = delete;
    CentralCalculation& operator=(const CentralCalculation&) = delete;

    static CentralCalculation& instance();

    // ---- message log ----
    // Appends one numbered line; beeps first when RefBeepOnOff is 1, pumps events afterwards when
    // RefGiveAirOnOff is 1. Every change of the log text beeps once more.
    void CCMessage(const QString& RefMessageString, int16_t RefBeepOnOff, int16_t RefGiveAirOnOff);
    // The text of the log's text box ("Ready" and CR LF, then the numbered lines).
    const QString& logText() const { return logText_; }
    double messageNumber() const { return messageNumber_; }
    double logLineCounter() const { return logLineCounter_; }
    // The text of the newest message, as it was handed to CCMessage.
    const QString& lastMessage() const { return lastMessage_; }
    // The progress bar of the grid export, 0 to 100.
    double progress() const { return progress_; }
    void setProgress(double percent);

    // ---- small calculation services ----
    void ADD(double& GetValue, double RefIncrement) { GetValue += RefIncrement; }
    void DivisionCalc(double RefSum, double RefDivisor, double& GetAverage);
    // Switch -1: highest, 0: lowest value of RefArrayToSearch from RefxFrom to RefxTo; the first
    // of equal values wins. Indexes outside the array are passed over.
    void HighestLowestValueSearch(double& GetValue, double& GetXPosi, double RefxFrom, double RefxTo,
                                  std::span<const double> RefArrayToSearch,
                                  int16_t HighestOrLowestSearchSwitch);
    void DoEventsCalculation();
    // 0 = Gregorian, the calendar of the platform's date functions (the only one they know).
    void CalendarSettingCalculation(int16_t RefCalendarToSet);
    int16_t calendar() const { return calendar_; }

    // ---- files ----
    void FileCreater(const QString& FileCreaterDrivePathFilename);
    void FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend, const QString& AppendString);
    void FileExister(const QString& RefDoesThisPathFileNameExist, int16_t& GetFileExistFlag);

    // ---- settings files ----
    // The value line after the first line from the top that equals the key, converted to the
    // variable's type; a missing file, key or value line, or a value that does not convert,
    // leaves the variable unchanged. The file's lines are indexed once and re-read only when the
    // file changes on disk; every look-up logs and beeps as a fresh scan would.
    void ReadSettingsFromFile(const QString& RefSearchArgument, QString& RefZuweisungDesSetting,
                              const QString& RefSaveSettingsFile);
    void ReadSettingsFromFile(const QString& RefSearchArgument, int16_t& RefZuweisungDesSetting,
                              const QString& RefSaveSettingsFile);
    void ReadSettingsFromFile(const QString& RefSearchArgument, double& RefZuweisungDesSetting,
                              const QString& RefSaveSettingsFile);
    void ReadSettingsFromFile(const QString& RefSearchArgument, bool& RefZuweisungDesSetting,
                              const QString& RefSaveSettingsFile);
    void ReadSettingsFromFile(const QString& RefSearchArgument, SettingDate RefZuweisungDesSetting,
                              const QString& RefSaveSettingsFile);
    // The same look-ups through a snapshot the caller keeps (a profile reader loads one per
    // profile); it is checked against the disk at every look-up and re-read when the file changed.
    template <class T>
    void ReadSettingsFromFile(const QString& key, T&& target, SettingsFileSnapshot& snapshot) {
        readSetting(key, snapshot, [&](const QString& text) { return convertSetting(text, target); });
    }

    // ---- grids ----
    // Writes the grid as a GridExportFile; a delimiter word in RefDeliminator is replaced by its
    // character. The button (may be null) is disabled while the export runs.
    void ExportMSFGToFileMainControl(const QString& RefExportFileName, FlexGrid& RefMSFGName,
                                     QString& RefDeliminator, QWidget* RefCmdButtonOfAction);
    // Reads a GridExportFile into the grid; the column count stays, and items that fall outside
    // the grid are dropped and reported in the log.
    void LoadFileDataToGridCalculation(FlexGrid& RefGrid, const QString& RefFile);
    void GridPositioner(FlexGrid& RefNameOfGrid, int RefRowY, int RefColX, const QString& RefValueToEnter,
                        int RefCellForeColor, int RefCellBackColor);

    // ---- dialogs ----
    CommonDialog& dlgDialogBox();
    // RefHowToShowForm: "ShowOpen", "ShowSave" or "ShowColor". A cancel with
    // RefCancelErrorTrueFalse set, or a failure, logs RefErrorMessage with a beep and leaves
    // GetFileName as it was.
    void DialogBoxMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                              const QString& RefErrorMessage, const QString& RefDialogTitle,
                              const QString& RefStringWelchesEinenMoeglichenPathBeinhalted,
                              const QString& RefFilter, const QString& RefHowToShowForm,
                              QString& GetFileName);
    QString PathFinder(const QString& pathText);

    // ---- price-file loader ----
    // Reads a nine-field price file into the work and buffer sets at once, or copies the buffer
    // back when the same file (unchanged on disk) was loaded last. RefFileLoaderNoGoFlag: 0 go,
    // -1 no-go. statusLine gets "File Loader - Line number : " and the record number per record.
    void FileLoaderMainControl(const QString& RefDrivePathFileExtToLoad, int16_t& RefFileLoaderNoGoFlag,
                               const QString& RefWriteDateDeliminator, double RefVolumeZeroValue,
                               double RefMaxTimePeriodes, double& RefWPeriodenCounter,
                               double& RefBPeriodenCounter, int16_t RefFileLoaderConvertDayDateOnOff,
                               const PriceSeriesRefs& work, const PriceSeriesRefs& buffer,
                               const StatusLine& statusLine = {});
    const QString& LastLoadedFilePath() const;
    // Runs between the loader's existence test and its read (tests use it to remove the file).
    void setLoaderTestHook(std::function<void()> hook);

    // ---- the window ----
    void attachView(CCMessageLogView* view);
    void detachView(CCMessageLogView* view);

private:
    void ensureLogLoaded();
    void logChanged();
    void logLine(const QString& text) { CCMessage(text, 0, 0); }
    void logWithBeep(const QString& text) { CCMessage(text, 1, 0); }
    bool fileExists(const QString& path, int16_t& flag, struct FileStamp* stamp);
    void readSetting(const QString& key, SettingsFileSnapshot& snapshot,
                     const std::function<bool(const QString&)>& assign);
    void readSetting(const QString& key, const QString& path,
                     const std::function<bool(const QString&)>& assign);
    void ClearWorkDataArrays(const PriceSeriesRefs& work, double& counter);
    void ClearBufferDataArrays(const PriceSeriesRefs& buffer, double& counter);
    void ReBufferData(const PriceSeriesRefs& work, const PriceSeriesRefs& buffer, double& workCounter,
                      double bufferCounter);
    bool readPriceFile(const QString& path, const QString& dateDelimiter, double volumeZeroValue,
                       double maxRecords, double& workCounter, double& bufferCounter, int16_t convertDate,
                       const PriceSeriesRefs& work, const PriceSeriesRefs& buffer,
                       const StatusLine& statusLine, int16_t& noGo, QByteArray& bytes);

    double logLineCounter_ = 0;
    double messageNumber_ = 0;
    QString logText_;
    // The longest log line any message has made so far (its number taken at the widest).
    qsizetype longestLogLine_ = 0;
    QString lastMessage_;
    bool logLoaded_ = false;
    double progress_ = 0;
    int16_t calendar_ = 0;
    CCMessageLogView* view_ = nullptr;
    CommonDialog dlgDialogBox_;
    SettingsFileSnapshot settingsCache_;
    std::unique_ptr<PriceFileLoaderState> loader_;
};

inline CentralCalculation& centralCalculation() {
    return CentralCalculation::instance();
}
