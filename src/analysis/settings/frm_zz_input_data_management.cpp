/*
 * Builds the "Input Data Management" window from kRows across three tabs. It covers the fixed file
 * layout shown by disabled controls, the historic data folder and file extension, the chart period
 * count, and the date and volume manipulation values. The rows marked Rule::Special are the ones
 * this file handles itself: code writes the folder box, the folder button opens a folder picker,
 * and the period combo box stores its value through periodsToAnalyseChanged. The constructor
 * fetches eight controls, wires the handlers and calls SettingInputDataManagementMainControl. That
 * method refreshes all controls and then shows the stored folder only if the folder exists.
 */
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/file_list_link.h"
#include "analysis/settings/settings_controls.h"
#include "common/launcher_services.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace settings;

constexpr const char* kTabs[] = {"Input Data Management", "Data Manipulation", "Other"};
constexpr const char* kMain = "Input Data Management";
constexpr const char* kManipulation = "Data Manipulation";
constexpr const char* kOther = "Other";
constexpr const char* kFileSettings = "Input Data File Settings";
constexpr const char* kLocation = "File Location";
constexpr const char* kChart = "Chart";
constexpr const char* kDateK = "Input Data DateK Manipulation";
constexpr const char* kVolumeK = "Input Data VolumeK Manipulation";
constexpr const char* kSplit = "Split Dedection";

// This function is given to the .entries field of txtPeriodenToAnalyse, so that combo box offers
// the 68 entries from periodsToAnalyseEntries.
QStringList periodEntries() {
    return frmZZInputDataManagement::periodsToAnalyseEntries();
}

// Refresh numbers 1 to 7 do not follow row order. The file extension is 1, the folder 2, the
// period switch 3, the period count 4, the date delimiter 5, the volume zero value 6 and the
// day-date conversion 7. The "Select Path" button is Rule::Special but has no variable and no
// refresh number.
constexpr ControlRow kRows[] = {
    {.tab = kMain, .name = "freInputDataFileSettings", .kind = ControlKind::Frame, .caption = kFileSettings},
    {.tab = kMain, .name = "freFileLocation", .kind = ControlKind::Frame, .caption = kLocation},
    {.tab = kMain, .name = "freChart", .kind = ControlKind::Frame, .caption = kChart},

    // The file layout is fixed: these controls only tell it.
    {.tab = kMain,
     .frame = kFileSettings,
     .name = "chkInputDataContainsHeader",
     .kind = ControlKind::CheckBox,
     .caption = "Input data contains header",
     .flags = flag::Disabled},
    {.tab = kMain,
     .frame = kFileSettings,
     .name = "txtInputDataTabDeliminator",
     .kind = ControlKind::TextBox,
     .label = "Input data tab deliminator value",
     .labelName = "lblInputDataTabDeliminator",
     .flags = flag::Disabled,
     .maxLength = 3,
     .designText = ","},
    {.tab = kMain,
     .frame = kFileSettings,
     .name = "txtDataTabsPerLine",
     .kind = ControlKind::TextBox,
     .label = "Data tabs per line",
     .labelName = "lblDataTabsPerLine",
     .flags = flag::Disabled,
     .maxLength = 3,
     .designText = "006"},
    {.tab = kMain,
     .frame = kFileSettings,
     .name = "Label32",
     .kind = ControlKind::Label,
     .caption =
         "Important Note: If you have other then following format do contact us and let us know what "
         "type of data format you have. We will add your data type to this program in order to read it "
         "directly: This program reads following data format: TICKER, INTERVALL, DATE, O, H, L, C, "
         "VOLUME, OTHERS"},

    {.tab = kMain,
     .frame = kLocation,
     .name = "txtHistoricDataFolderVSQT",
     .kind = ControlKind::TextBox,
     .label = "Historic Data",
     .labelName = "lbltxtHistoricDataFolder",
     .labelTip = "Shows selected Historic Data Folder",
     .variable = &MainframeVariables::HistoricDataFolderVSQT,
     .rule = Rule::Special,
     .refresh = 2,
     .flags = flag::Locked | flag::MultiLine | flag::LabelAbove,
     .designText = "Set"},
    {.tab = kMain,
     .frame = kLocation,
     .name = "cmdSetHistoricDataFolder",
     .kind = ControlKind::Button,
     .caption = "Select Path",
     .tip = "Select Historic Data Folder",
     .rule = Rule::Special,
     .flags = flag::BesidePrevious},
    {.tab = kMain,
     .frame = kLocation,
     .name = "txtHistoricDataFileExtension",
     .kind = ControlKind::TextBox,
     .label = "Historic data file extension",
     .labelName = "Label67",
     .variable = &MainframeVariables::HistoricDataFileExtension,
     .rule = Rule::Standard,
     .refresh = 1,
     .designText = ".csv"},

    {.tab = kMain,
     .frame = kChart,
     .name = "chkPeriodenToAnalyseOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Data periodes to analyse On Off",
     .tip = "Set numbers of bars / periodes displayed on chart",
     .variable = &MainframeVariables::PeriodenToAnalyseOnOff,
     .rule = Rule::Standard,
     .refresh = 3},
    {.tab = kMain,
     .frame = kChart,
     .name = "txtPeriodenToAnalyse",
     .kind = ControlKind::ComboBox,
     .label = "Data periodes to analyse time span",
     .labelName = "Label17",
     .variable = &MainframeVariables::PeriodenToAnalyse,
     .rule = Rule::Special,
     .refresh = 4,
     .designText = "Set1",
     .entries = periodEntries},

    {.tab = kManipulation,
     .name = "freInputDataDateKManipulation",
     .kind = ControlKind::Frame,
     .caption = kDateK},
    {.tab = kManipulation,
     .name = "freInputDataVolumeKManipulation",
     .kind = ControlKind::Frame,
     .caption = kVolumeK},
    {.tab = kManipulation,
     .frame = kDateK,
     .name = "chkFileLoaderConvertDayDateOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "File Loader Convert Day Date On Off",
     .tip = "File Loader Convert Day Date On Off. If Off the current day date will be written to the DateK "
            "Array. For trouble shut reasons with data loading problems, switch off.",
     .variable = &MainframeVariables::FileLoaderConvertDayDateOnOff,
     .rule = Rule::Standard,
     .refresh = 7},
    {.tab = kManipulation,
     .frame = kDateK,
     .name = "txtDateDeliminator",
     .kind = ControlKind::TextBox,
     .label = "DateK Deliminator",
     .labelName = "lblDateDeliminator",
     .labelTip = "Specify the Date Deliminator, standart is /. Use correct value for your language settings. "
                 "Wrong settings may causing data loading and calculation problems",
     .variable = &MainframeVariables::InputDateDeliminator,
     .rule = Rule::Standard,
     .refresh = 5,
     .designText = "Text2"},
    {.tab = kManipulation,
     .frame = kVolumeK,
     .name = "txtVolumeZeroValue",
     .kind = ControlKind::TextBox,
     .label = "Volume Zero Value",
     .labelName = "lblVolumeZeroValue",
     .labelTip = "VolumeK Zero Value. If loaded VolumeK = 0 or empty, replace with x numeric value. ",
     .variable = &MainframeVariables::VolumeZeroValue,
     .rule = Rule::Standard,
     .refresh = 6,
     .designText = "Text2"},

    {.tab = kOther,
     .name = "freSplitDedection",
     .kind = ControlKind::Frame,
     .caption = kSplit,
     .flags = flag::Disabled},
    {.tab = kOther,
     .frame = kSplit,
     .name = "chkSplitDedectionConverterQTOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Split Dedection On Off",
     .flags = flag::Disabled},
};

// The constructor passes kSpec to SettingsWindow, and dialogSpec returns it.
constexpr DialogSpec kSpec{.form = "frmZZInputDataManagement",
                           .caption = "Input Data Management",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOKIDM",
                           .applyButton = "cmdOKandApplySettingIDM",
                           .saveButton = "cmdSaveSettingIDM",
                           .rows = kRows};

} // namespace

// Returns the namespace-scope kSpec, so the reference stays valid for the whole run.
const settings::DialogSpec& frmZZInputDataManagement::dialogSpec() {
    return kSpec;
}

// Walks ten runs whose steps grow with the values: 20 + 6 + 5 + 5 + 6 + 5 + 5 + 6 + 5 + 5 = 68
// entries. Each run starts above the previous run's end, so the list rises without repeats. For
// example, {25, 50, 5} yields 25, 30, 35, 40, 45 and 50, and the last run yields 15000 through
// 35000.
QStringList frmZZInputDataManagement::periodsToAnalyseEntries() {
    struct Run {
        int from, to, step;
    };
    // In every run, to − from is a whole multiple of step, so the loop reaches each upper end
    // exactly and includes it; 35000 is the last entry.
    constexpr Run runs[] = {{1, 20, 1},          {25, 50, 5},         {60, 100, 10},     {120, 200, 20},
                            {250, 500, 50},      {600, 1000, 100},    {1200, 2000, 200}, {2500, 5000, 500},
                            {6000, 10000, 1000}, {15000, 35000, 5000}};
    QStringList entries;
    for (const Run& r : runs)
        for (int n = r.from; n <= r.to; n += r.step)
            entries << QString::number(n);
    return entries;
}

frmZZInputDataManagement::frmZZInputDataManagement()
    : frmZZInputDataManagement(QuintaroAnalysis::programAnalysis()) {}

// The template type follows the row: the MultiLine folder row is fetched as QPlainTextEdit, the
// button as QPushButton, CheckBox rows as SwitchBox, the ComboBox row as QComboBox, and the other
// text rows as QLineEdit.
frmZZInputDataManagement::frmZZInputDataManagement(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    txtHistoricDataFileExtension = control<QLineEdit>("txtHistoricDataFileExtension");
    txtHistoricDataFolderVSQT = control<QPlainTextEdit>("txtHistoricDataFolderVSQT");
    cmdSetHistoricDataFolder = control<QPushButton>("cmdSetHistoricDataFolder");
    chkPeriodenToAnalyseOnOff = control<SwitchBox>("chkPeriodenToAnalyseOnOff");
    txtPeriodenToAnalyse = control<QComboBox>("txtPeriodenToAnalyse");
    txtDateDeliminator = control<QLineEdit>("txtDateDeliminator");
    txtVolumeZeroValue = control<QLineEdit>("txtVolumeZeroValue");
    chkFileLoaderConvertDayDateOnOff = control<SwitchBox>("chkFileLoaderConvertDayDateOnOff");

    // The folder box is only ever set by code; its change writes nothing.
    onChange("txtHistoricDataFolderVSQT", [] { platform::beep(); });
    onClick("cmdSetHistoricDataFolder", [this] { cmdSetHistoricDataFolder_Click(); });
    // Change and click both run the same handler, so a value is stored whether it is typed into
    // the period box or picked from it.
    onChange("txtPeriodenToAnalyse", [this] { periodsToAnalyseChanged(); });
    onClick("txtPeriodenToAnalyse", [this] { periodsToAnalyseChanged(); });
    // Clicks on these two labels only beep.
    onClick("lblDateDeliminator", [] { platform::beep(); });
    onClick("lblVolumeZeroValue", [] { platform::beep(); });
    SettingInputDataManagementMainControl();
}

// refreshControls runs first; the folder box and the file list are then touched only when the
// stored folder exists. If the folder is missing, the method returns and leaves both as the
// refresh left them. Otherwise it writes the path into the box and passes it to
// showFolderInFileList.
void frmZZInputDataManagement::SettingInputDataManagementMainControl() {
    refreshControls();
    QuintaroAnalysis& mf = mainframe();
    bool exists = false;
    // exists stays false unless FolderExister sets it, so a folder that is not reported as
    // existing skips the display.
    launcherServices().FolderExister(mf.HistoricDataFolderVSQT, exists);
    if (!exists) return;
    setText("txtHistoricDataFolderVSQT", mf.HistoricDataFolderVSQT);
    showFolderInFileList(mf, mf.HistoricDataFolderVSQT);
}

// An empty result from BrowseFolder returns without changing anything. A non-empty folder is
// stored in HistoricDataFolderVSQT before it is shown. Unlike
// SettingInputDataManagementMainControl, this method does no existence check before showing the
// folder.
void frmZZInputDataManagement::cmdSetHistoricDataFolder_Click() {
    QString folder = launcherServices().BrowseFolder("Select Folder For The Historic Datas");
    if (folder.isEmpty()) return;
    // Adds a trailing separator only when neither kind is present: "C:/Data" becomes "C:/Data/",
    // while "D:\Prices\" is left as it is.
    if (!folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
    QuintaroAnalysis& mf = mainframe();
    mf.HistoricDataFolderVSQT = folder;
    setText("txtHistoricDataFolderVSQT", mf.HistoricDataFolderVSQT);
    showFolderInFileList(mf, mf.HistoricDataFolderVSQT);
}

// Text that is not numeric returns without storing anything, so "abc" leaves the variable
// unchanged. A numeric value of 1 or more, such as "250", is stored as typed.
void frmZZInputDataManagement::periodsToAnalyseChanged() {
    const QString name = QStringLiteral("txtPeriodenToAnalyse");
    if (!vb::isNumeric(text(name))) return;
    if (vb::val(text(name)) < 1) {
        // For "0", "0.5" or "-5", storeStandard thus runs twice, once in the nested call and once
        // below, and both times it stores "1".
        setText(name, "1"); // runs this handler again for "1"
        platform::beep();
    }
    storeStandard(name);
}
