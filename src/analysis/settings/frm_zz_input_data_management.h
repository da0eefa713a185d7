#pragma once
// "Input Data Management": where the price files are and how they are read (folder, extension,
// date delimiter, zero-volume value, convert-day-date switch) and how many days are analysed. The
// one place that points the analysis window's file list at the historic-data folder.
#include "analysis/settings/settings_dialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace settings {
class SwitchBox;
}

class frmZZInputDataManagement : public settings::SettingsWindow<frmZZInputDataManagement> {
    Q_OBJECT
public:
    frmZZInputDataManagement();
    explicit frmZZInputDataManagement(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();
    // The 68 suggested numbers of days, 1 to 35000.
    static QStringList periodsToAnalyseEntries();

    // Shows the variables; when the folder exists, the analysis window's file list shows it too.
    void SettingInputDataManagementMainControl();
    // "Select Path": the chosen folder becomes the historic-data folder and the file list's.
    void cmdSetHistoricDataFolder_Click();

    QLineEdit* txtHistoricDataFileExtension = nullptr;
    QPlainTextEdit* txtHistoricDataFolderVSQT = nullptr;
    QPushButton* cmdSetHistoricDataFolder = nullptr;
    settings::SwitchBox* chkPeriodenToAnalyseOnOff = nullptr;
    QComboBox* txtPeriodenToAnalyse = nullptr;
    QLineEdit* txtDateDeliminator = nullptr;
    QLineEdit* txtVolumeZeroValue = nullptr;
    settings::SwitchBox* chkFileLoaderConvertDayDateOnOff = nullptr;

private:
    // The days to analyse never go below 1: a smaller number becomes 1, with a beep.
    void periodsToAnalyseChanged();
};
