#pragma once
// The data converter's logic, kept apart from its window: the run over a folder or the launcher's
// symbol list, the per-file steps, the file tools, the selection buttons and the setting profile.
// It lives as long as the program (as the settings do), so a run survives its window being closed
// by Cancel; the window Form2 is a view of it.
#include "common/central_calculation.h"
#include "common/deletion_guard.h"
#include "common/launcher_services.h"
#include "platform/file_list_box.h"
#include "platform/files.h"
#include "tools/converter/converter_records.h"
#include "tools/converter/converter_settings.h"
#include <QString>
#include <QStringList>
#include <functional>

// The launcher's symbol list as the converter sees it: entries, their ticks and the current entry.
class ConverterSymbolList {
public:
    virtual ~ConverterSymbolList() = default;
    virtual int count() const = 0;
    virtual QString text(int index) const = 0;
    virtual bool selected(int index) const = 0;
    virtual void setCurrentIndex(int index) = 0;
};

// Any list with count(), text(i), ticked(i) and setCurrentIndex(i), such as the launcher's symbol
// list, seen as the converter's symbol list.
template <class List> class SymbolListAdapter final : public ConverterSymbolList {
public:
    explicit SymbolListAdapter(List& list) : list_(list) {}
    int count() const override { return list_.count(); }
    QString text(int index) const override { return list_.text(index); }
    bool selected(int index) const override { return list_.ticked(index); }
    void setCurrentIndex(int index) override { list_.setCurrentIndex(index); }

private:
    List& list_;
};

// What the converter window shows of the engine; every call is optional for a view.
class ConverterView {
public:
    virtual ~ConverterView() = default;
    virtual void statusChanged(const QString& text) = 0;
    virtual void enabledStatesChanged() = 0; // Convert button, copy tool
    virtual void applySettingsToControls() = 0;
    virtual void toolTextsChanged() = 0; // labels, sample text, file lists, profile path
    virtual void closeWindow() = 0;
    // A conversion or copy has begun (true) or returned (false).
    virtual void busyChanged(bool /*busy*/) {}
};

class ConverterEngine {
public:
    ConverterEngine(ConverterSettings& settings, CentralCalculation& cc, LauncherServices& services);
    static ConverterEngine& instance();

    ConverterSettings& settings;
    CentralCalculation& cc;
    LauncherServices& services;

    // -1 when a stop has been asked for, otherwise 0.
    int16_t ConverterCancelFlag = 0;
    ConverterRecordStore store;

    // File lists and texts of the window that the logic reads and writes.
    FileListBox flbInputConverter;
    FileListBox flbCreateSymboleListFromFilesInFolder;
    FileListBox flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes;
    QString txtPathFileForSymboleListFromFilesInFolder = kSpecify;
    QString flbCreateSymboleListToolTip;
    QString txtSettingProfileCON;
    QString lblFilesDeleted = QStringLiteral("Files Deleted: ");
    QString lblFilesPassed = QStringLiteral("Files Passed:");
    QString txtInputSampleFile = QStringLiteral("Read Input File For Setup Reference\r\n");
    bool convertEnabled = true;
    bool copyToolEnabled = true;

    // Set while the after-download chain runs the converter with nobody at the screen.
    bool unattended = false;
    // Moves a deleted file, already checked to lie inside its folder, to the desktop's trash from the
    // folder it lies in; when there is none, the file is removed for good.
    deletion::Trash trashFile = platform::moveToTrashAt;

    // ---- the converter's status line (lblUserMessageConverterModule) ----
    void showStatus(const QString& text);
    const QString& status() const { return status_; }
    // Tests and the window listen to every status text.
    std::function<void(const QString&)> statusListener;
    void setView(ConverterView* view) { view_ = view; }
    ConverterView* view() const { return view_; }

    // ---- the window's load and settings ----
    // Form_Load: clear the cancel flag, yesterday as the validation date, defaults, auto-load profile.
    void formLoad(vb::DateSerial today = vb::today());
    void LoadConverterDefaults();
    // The engine's part of the copy into the controls (the file lists), then the view's.
    void ApplyConverterSettingsToControls();

    // ---- run ----
    void cmdConvert_Click();
    // Cancel: stop flag and close the window.
    void Cancel();
    void ConvertFolderFiles();
    void ConvertSymbolListFiles();
    void ConvertOneFile(const QString& inputPath, const QString& outputPath, const QString& name);
    // Form2.FileOpenForAppend: one line and CR LF; a failure is reported on the launcher's line.
    void FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend, const QString& RefAppendString);
    // A file's name without every occurrence of the input extension.
    QString nameOf(const QString& fileName) const;

    // ---- file tools ----
    void cmdCopyFilesFromSymboleListExcute_Click();
    void CreateSymbolListFromFolder();
    // Empties a folder (files only). Asks first with the number of files; in an unattended run it
    // deletes only in a folder confirmed earlier. True when files were deleted.
    bool DeleteAllFilesInFolder(int16_t RefOnOff, const QString& RefFolderToDelete,
                                const QString& RefUserMessage);
    // The lines of a file, counted a block at a time; a file larger than a price file of the
    // converter's record limit is not counted (0 lines) and refused.
    static platform::FileRead QuickCheckHowMuchDataLines(const QString& RefDrivePathFileNameExtenstionToCheck,
                                                         double& RefZcnt);
    void SelectDeleteToolFolder();
    void DeleteFilesByPeriodCount();
    void ReadInputSampleFile();
    // Why a folder may not be emptied by the deleting tools (what the cleaner refuses, and the
    // converter's input folder); empty when it may. The folder is opened for the check, and
    // `opened` keeps it open for the removals when it may be emptied.
    QString deleteRefusal(const QString& folder, deletion::Folder& opened) const;
    QString deleteRefusal(const QString& folder) const;
    // Folders confirmed in the window for emptying in unattended runs.
    QStringList unattendedDeleteFolders() const;

    // ---- selection buttons ----
    void cmdSetInputHistoricFilterData_Click();
    void cmdSetOutputHistoricFilterData_Click();
    void cmdSelectSourceFolderForCopyFilesToFolder_Click();
    void cmdSelectTargetFolderForCopyFilesToFolder_Click();
    void cmdSelectPathCreateSymboleListFormFilesInFolder_Click();
    void cmdSelectSingleDataFileName_Click();
    void cmdSelectPathFileForCreateSymboleListFromFilesInFolder_Click();

    // ---- setting profile ----
    // False when the file could not be written (nothing of it is left half-written).
    bool writeConverterProfile(const QString& path) const;
    QStringList converterProfileLines() const;
    void cmdSaveSettingsCON_Click();
    void cmdLoadSettingsCON_Click();
    void cmdLoadDefaultSettingsCON_Click() { LoadConverterDefaults(); }
    void cmdSelectActiveProfileCON_Click();
    void ReadConverterSettingProfile(const QString& path);
    void LoadConverterAutoLoadProfile();
    static QString autoLoadProfilePath();

private:
    bool cancelRequested();
    enum class InputRead { Read, Unreadable, TooLarge, LineTooLong };
    // The input file's text, read line by line within bounds: a line longer than any price record
    // ends the read.
    QByteArray readInput(const QString& inputPath, InputRead& result);
    bool writeOutput(const QString& outputPath, const QByteArray& bytes);
    void flushSingleFile();
    void refreshView();
    void rememberUnattendedFolder(const QString& folder);
    QString progressText(const char* head, double k, double n, int decimals) const;
    QString dialogStart(const QString& boxText) const;

    // Closing the window waits until the run or tool under way has returned, so that no window is
    // destroyed under its own click handler.
    struct BusyScope {
        explicit BusyScope(ConverterEngine& e) : engine(e) {
            if (++engine.busy_ == 1 && engine.view_) engine.view_->busyChanged(true);
        }
        ~BusyScope();
        ConverterEngine& engine;
    };
    void closeWhenIdle();

    int busy_ = 0;
    bool closeRequested_ = false;
    QString status_ = QStringLiteral("No Message - System Ready");
    ConverterView* view_ = nullptr;
    // Single-file mode: the run's lines, written whole through a temporary file.
    bool singleFileRun_ = false;
    QStringList singleFileLines_;
};

inline ConverterEngine& converterEngine() {
    return ConverterEngine::instance();
}

// The launcher's symbol list, for the symbol-list mode and the copy tool (not owned; may be null).
void setConverterSymbolList(ConverterSymbolList* list);
ConverterSymbolList* converterSymbolList();
// A folder in the one form two names of the same folder share (separators, "..", links resolved).
QString converterFolderKey(QString folder);
