#pragma once
// The file renamer window; its logic is FileRenamer.
#include "platform/file_list_box_view.h"
#include "platform/run_guard.h"
#include "tools/renamer/file_renamer.h"
#include <QWidget>

class FileListBoxView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class frmPelmoraFileRenamer : public QWidget {
    Q_OBJECT
public:
    frmPelmoraFileRenamer();
    ~frmPelmoraFileRenamer() override;

    FileRenamer renamer;
    // Held while files are renamed.
    platform::RunGuard guard{this};

    // ---- public operations ----
    void cmdRenameFilesExecute_Click();
    void cmdCancelRnameFiles_Click();
    int16_t& AutoStartFileRenamerOnStartUp() { return renamer.settings.AutoStartFileRenamerOnStartUp; }

    // ---- handlers ----
    void cmdSetInputRenameFilePath_Click();
    void cmdSetOutputRenameFilePath_Click();
    void SetDefaultValuesVFR();
    void RefreshControlsVFR();
    void SaveSettingsVFR();
    void cmdLoadSettingsVFR_Click();
    void ReadSettingsVFR(const QString& path);
    void SelectActiveProfileVFR();
    void LoadAutoLoadProfileVFR();
    void ShowUserMessageVFR(const QString& text);

    // ---- controls ----
    QLineEdit* txtInputRenameFilePath = nullptr;
    QLineEdit* txtOutputRenameFilePath = nullptr;
    QPushButton* cmdSetInputRenameFilePath = nullptr;
    QPushButton* cmdSetOutputRenameFilePath = nullptr;
    FileListBoxView* flbInputRenameFileListBox = nullptr;
    FileListBoxView* flbOutputRenameFileListBox = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtInputSearchVFR = nullptr;
    QLineEdit* txtOutputReplaceVFR = nullptr;
    QCheckBox* chkDoNotCopyIfContainFilterOnOff = nullptr;
    QLineEdit* txtDoNotCopyIfContainValue = nullptr;
    QCheckBox* chkAutoStartFileRenamerOnStartUp = nullptr;
    QLineEdit* txtSettingProfileVFR = nullptr;
    QPushButton* cmdSaveSettingsVFR = nullptr;
    QPushButton* cmdLoadSettingsVFR = nullptr;
    QPushButton* cmdLoadDefaultSettingsVFR = nullptr;
    QPushButton* cmdSelectActiveProfileVFR = nullptr;
    QLabel* lblUserMessageVFR = nullptr;
    QLabel* lblVFNProgress = nullptr;
    QProgressBar* pbProgressBarVFR = nullptr;
    QPushButton* cmdRenameFilesExecute = nullptr;
    QPushButton* cmdCancelRnameFiles = nullptr;
    QPushButton* cmdCloseAllVFR = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdpelmoraConverterAbout = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFolder(bool inputSide);
    void showListTip(FileListBoxView* view, const FileListBox& list);
};

// Loads (hidden, the first time) and shows the renamer without blocking.
frmPelmoraFileRenamer& showFileRenamer();
