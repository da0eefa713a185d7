/*
 * Describes every control of the converter window as one static table and hands it out read-only.
 * Each row gives a control's tab, frame, widget name and kind, and as needed its caption, tooltip,
 * the setting it edits with the rule for its value, the function that builds its combo box
 * entries, a follow-up, or the ConverterEngine member it shows. The small list functions build
 * those entries when they are called, most of the numeric ones by chaining `range`. converterTabs
 * and converterControlRows return spans over static arrays, so the spans stay valid for the whole
 * run. converterTableProblems checks the rows against ConverterSettings and against one another.
 */
#include "tools/converter/converter_controls.h"
#include "tools/converter/converter_engine.h"
#include "tools/converter/converter_settings.h"
#include <QSet>

namespace converter_ui {
namespace {

// Appends the numbers from `from` up to and including `to`, in steps of `step`, to the list it
// took by value and returns the result. Because of this, calls can nest to join ranges with
// coarser steps into one list. A `to` that the steps do not land on exactly is left out: 1 to 10
// by 4 gives 1, 5 and 9. The loop ends only for a positive step.
QStringList range(QStringList list, int from, int to, int step) {
    for (int v = from; v <= to; v += step)
        list << QString::number(v);
    return list;
}
QStringList inputDelimiters() {
    return {"COMMA", "SEMICOLONE", "SPACE"};
}
// Output offers the three input delimiters plus "COMMA SPACE" as a fourth; these texts are what
// the combo boxes show.
QStringList outputDelimiters() {
    return {"COMMA", "SEMICOLONE", "SPACE", "COMMA SPACE"};
}
// Input dates come in two layouts; output dates come in the five below.
QStringList inputDateFormats() {
    return {"yyyymmdd", "mm/dd/yyyy"};
}
QStringList outputDateFormats() {
    return {"yyyymmdd", "dd/mm/yyyy", "mmm/dd/yyyy", "mm/dd/yyyy", "yymmdd"};
}
// The two choices are kVolumeSkip and kVolumeCrop. Their row is an editable combo under
// Rule::VolumeFormat, so the user can also type a value.
QStringList volumeFormats() {
    return {kVolumeSkip, kVolumeCrop};
}
// Nine extensions, offered in the editable combos for the input and the output file extension, so
// the user can still type another.
QStringList extensions() {
    return {".csv", ".txt", ".prn", ".xls", ".doc", ".dat", ".wks", ".xlb", ".bak"};
}
// Day, week and month, each spelled three ways, offered for the empty interval value.
QStringList intervals() {
    return {"D", "W", "M", "Dayly", "Weekly", "Monthly", "Day", "Week", "Month"};
}
// The two values offered for the empty volume value; the row is editable, so other numbers can be
// typed.
QStringList emptyVolumes() {
    return {"1", "0"};
}
// Three chained ranges: 1 to 10 by 1 (10 entries), 20 to 100 by 10 (9), then 200 to 50000 by 100
// (499), for 518 entries in all. The minimum period counter and both period limits of "Delete
// Files From Folder" use this list.
QStringList periodCounts() {
    return range(range(range({}, 1, 10, 1), 20, 100, 10), 200, 50000, 100);
}
// 100 to 100000 in steps of 100 gives 1000 entries, offered for the position size in points.
QStringList blockPoints() {
    return range({}, 100, 100000, 100);
}
// 1 to 100 by 1, used by both percentage combos of "Volume Input Filter I".
QStringList percents() {
    return range({}, 1, 100, 1);
}
// Four chained ranges: 1 to 100 by 1 (100 entries), 120 to 1000 by 20 (45), 1500 to 100000 by 500
// (198) and 200000 to 7500000 by 100000 (74). That makes 417 entries, used for both junk price
// values.
QStringList priceValues() {
    return range(range(range(range({}, 1, 100, 1), 120, 1000, 20), 1500, 100000, 500), 200000, 7500000,
                 100000);
}
// Asks fieldKindEntries for 12 entries. Input field 1 and every output field use this list.
QStringList allFieldKinds() {
    return fieldKindEntries(12);
}
// Asks fieldKindEntries for 10 entries, used by input fields 2 to 9.
QStringList dataFieldKinds() {
    return fieldKindEntries(10);
}

// The tab names in the order converterTabs returns them. The constants below repeat the same texts
// for the rows' `tab` field, so a new tab needs both an entry here and rows that name it.
constexpr const char* kTabs[] = {"Converter", "Filter", "Misc I", "Misc II"};
constexpr const char* kConv = "Converter";
constexpr const char* kFilter = "Filter";
constexpr const char* kMisc1 = "Misc I";
constexpr const char* kMisc2 = "Misc II";

// Builds the row for input field n by stringizing n into the name, the caption and the setting.
// For example, FIELD_ROW(kInFields, 3, dataFieldKinds) gives cmbInputField3, "Field 3" and
// InputField3 under Rule::FieldIndex. The designated members must keep ControlRow's declaration
// order.
#define FIELD_ROW(frame_, n, entries_)                                                                       \
    ControlRow {                                                                                             \
        .tab = kConv, .frame = frame_, .name = "cmbInputField" #n, .kind = Kind::ListCombo,                  \
        .caption = "Field " #n, .setting = "InputField" #n, .rule = Rule::FieldIndex, .entries = entries_    \
    }
// Builds the row for output field n in the same way, always in the output side's Step 4 frame and
// with all field kinds. For example, OUT_FIELD_ROW(11) gives cmbOutputField11 bound to
// OutputField11.
#define OUT_FIELD_ROW(n)                                                                                     \
    ControlRow {                                                                                             \
        .tab = kConv, .frame = "Step 4: Select Fields For Output Data File", .name = "cmbOutputField" #n,    \
        .kind = Kind::ListCombo, .caption = "Field " #n, .setting = "OutputField" #n,                        \
        .rule = Rule::FieldIndex, .entries = allFieldKinds                                                   \
    }

// The frame shared by the nine input field rows.
constexpr const char* kInFields = "Step 6: Select Fields That Match Historic Data File";

// Every control of the converter window, grouped by tab as the section notes show. A row fills
// only what it uses: buttons and plain labels carry a caption, engine-bound labels and text areas
// point at a ConverterEngine text, folder boxes carry a setting but no rule, and file lists point
// at the engine member they show. The `entries` fields hold the list functions above, not lists,
// so a combo's entries are built only when that function is called. Every setting named here must
// be one that converterTableProblems accepts.
const ControlRow kRows[] = {
    // ---- Converter: data input ----
    {.tab = kConv,
     .frame = "Step 1: Input Data Delimination",
     .name = "cmbInputDataTabDeliminator",
     .kind = Kind::ListCombo,
     .setting = "InputDataTabDeliminator",
     .rule = Rule::ListText,
     .entries = inputDelimiters},
    {.tab = kConv,
     .frame = "Step 2: Input Date Format",
     .name = "cmbInputDateFormat",
     .kind = Kind::ListCombo,
     .setting = "InputDateFormat",
     .rule = Rule::ListText,
     .entries = inputDateFormats},
    {.tab = kConv,
     .frame = "Step 3: Input File Extension",
     .name = "txtInputFileExtension",
     .kind = Kind::EditCombo,
     .setting = "InputFileExtension",
     .rule = Rule::Text,
     .entries = extensions},
    {.tab = kConv,
     .frame = "Step 4: Search and Replace",
     .name = "txtInputSRSearch",
     .kind = Kind::TextBox,
     .caption = "Search",
     .setting = "InputSRSearch",
     .rule = Rule::Text},
    {.tab = kConv,
     .frame = "Step 4: Search and Replace",
     .name = "txtInputSRReplace",
     .kind = Kind::TextBox,
     .caption = "Replace",
     .setting = "InputSRReplace",
     .rule = Rule::Text},
    {.tab = kConv,
     .frame = "Step 5: Data Input Folder",
     .name = "txtHistoricFilterDataFolder",
     .kind = Kind::FolderBox,
     .setting = "InputDataFolderCON"},
    {.tab = kConv,
     .frame = "Step 5: Data Input Folder",
     .name = "cmdSetInputHistoricFilterData",
     .kind = Kind::Button,
     .caption = "Select Path"},
    {.tab = kConv,
     .frame = "Step 5: Data Input Folder",
     .name = "chkUseActiveSymboleListForConversion",
     .kind = Kind::CheckBox,
     .caption = "Use Active Symbol List",
     .tip = "If Selected; Converter Uses The Symboles From The Active Loaded Symbole List  In The Pelmora "
            "Module",
     .setting = "UseActiveSymboleListForConversion",
     .rule = Rule::Switch,
     .follow = FollowUp::InputFolder},
    {.tab = kConv,
     .frame = "Step 5: Data Input Folder",
     .name = "flbInputConverter",
     .kind = Kind::FileList,
     .fileList = &ConverterEngine::flbInputConverter},
    FIELD_ROW(kInFields, 1, allFieldKinds),
    FIELD_ROW(kInFields, 2, dataFieldKinds),
    FIELD_ROW(kInFields, 3, dataFieldKinds),
    FIELD_ROW(kInFields, 4, dataFieldKinds),
    FIELD_ROW(kInFields, 5, dataFieldKinds),
    FIELD_ROW(kInFields, 6, dataFieldKinds),
    FIELD_ROW(kInFields, 7, dataFieldKinds),
    FIELD_ROW(kInFields, 8, dataFieldKinds),
    FIELD_ROW(kInFields, 9, dataFieldKinds),
    {.tab = kConv,
     .frame = "Data Input Settings",
     .name = "txtEmptyInputInterval",
     .kind = Kind::EditCombo,
     .caption = "Empty Interval Value",
     .setting = "EmptyInputInterval",
     .rule = Rule::Text,
     .entries = intervals},
    {.tab = kConv,
     .frame = "Data Input Settings",
     .name = "txtEmptyInputVolume",
     .kind = Kind::EditCombo,
     .caption = "Empty Volume Value",
     .setting = "EmptyInputVolume",
     .rule = Rule::Number,
     .entries = emptyVolumes},
    {.tab = kConv,
     .frame = "Data Input Settings",
     .name = "chkEmptyInputTicker",
     .kind = Kind::CheckBox,
     .caption = "Empty Symbol (Ticker) Use File Name",
     .tip = "If No Input Ticker(Symbol) Field, Create Ticker(Symbol) From File Name Without Extension",
     .setting = "EmptyInputTicker",
     .rule = Rule::Switch},
    {.tab = kConv,
     .frame = "Read Input Data File For Converter Setup Reference",
     .name = "txtInputSampleFile",
     .kind = Kind::TextArea,
     .tip = "Read and display input data file for converter setup reference. Note that only the first 3 data "
            "lines "
            "form the input data file are loaded.",
     .engineText = &ConverterEngine::txtInputSampleFile},
    {.tab = kConv,
     .frame = "Read Input Data File For Converter Setup Reference",
     .name = "cmdReadInputSampleFile",
     .kind = Kind::Button,
     .caption = "Read Input File"},
    // ---- Converter: data output ----
    {.tab = kConv,
     .frame = "Step 1: Output Data Delimination",
     .name = "cmbOutputDataTabDeliminator",
     .kind = Kind::ListCombo,
     .setting = "OutputDataTabDeliminator",
     .rule = Rule::ListText,
     .entries = outputDelimiters},
    {.tab = kConv,
     .frame = "Step 2: Date Format For Output Data",
     .name = "cmbOutputDateFormat",
     .kind = Kind::ListCombo,
     .setting = "OutputDateFormat",
     .rule = Rule::ListText,
     .entries = outputDateFormats},
    {.tab = kConv,
     .frame = "Step 3: Data Output Folder",
     .name = "txtOutputHistoricFilterData",
     .kind = Kind::FolderBox,
     .setting = "OutputDataFolder"},
    {.tab = kConv,
     .frame = "Step 3: Data Output Folder",
     .name = "cmdSetOutputHistoricFilterData",
     .kind = Kind::Button,
     .caption = "Select Path"},
    OUT_FIELD_ROW(1),
    OUT_FIELD_ROW(2),
    OUT_FIELD_ROW(3),
    OUT_FIELD_ROW(4),
    OUT_FIELD_ROW(5),
    OUT_FIELD_ROW(6),
    OUT_FIELD_ROW(7),
    OUT_FIELD_ROW(8),
    OUT_FIELD_ROW(9),
    OUT_FIELD_ROW(10),
    OUT_FIELD_ROW(11),
    {.tab = kConv,
     .frame = "Step 5: Output File Extension",
     .name = "txtConverterOutputFileExtension",
     .kind = Kind::EditCombo,
     .setting = "ConverterOutputFileExtension",
     .rule = Rule::Text,
     .entries = extensions},
    {.tab = kConv,
     .frame = "Step 6: Single Data File Specification",
     .name = "chkPutDataInOneFile",
     .kind = Kind::CheckBox,
     .caption = "Put Data In Single File",
     .tip = "Save All Data In A Single File. Note That A Lot Of Data My Slow Down Processing Time",
     .setting = "PutDataInOneFile",
     .rule = Rule::Switch,
     .follow = FollowUp::OutputEnabling},
    {.tab = kConv,
     .frame = "Step 6: Single Data File Specification",
     .name = "txtSinglePathFileExtensionString",
     .kind = Kind::TextBox,
     .setting = "SinglePathFileExtensionString",
     .rule = Rule::Text},
    {.tab = kConv,
     .frame = "Step 6: Single Data File Specification",
     .name = "cmdSelectSingleDataFileName",
     .kind = Kind::Button,
     .caption = "Select File"},
    {.tab = kConv,
     .frame = "Volume Format",
     .name = "cmbOutputVolumeFormat",
     .kind = Kind::EditCombo,
     .setting = "OutputVolumeFormat",
     .rule = Rule::VolumeFormat,
     .entries = volumeFormats},
    {.tab = kConv,
     .frame = "Reverse Data Sequenz",
     .name = "chkNewestDateFirst",
     .kind = Kind::CheckBox,
     .caption = "Reverse Data Sequenz",
     .tip = "Will Reverse Data Sequenz (Newest or Oldest Date First, depending on the Source Sequenz)",
     .setting = "ReverseDataSequenz",
     .rule = Rule::Switch},
    {.tab = kConv,
     .frame = "Split Dedection",
     .name = "chkSplitDedectionConverterVSCOnOff",
     .kind = Kind::CheckBox,
     .caption = "Split Dedection",
     .tip =
         "Will dedect splits 1:2 - If multipy splits in file are presents, run dedection according multiply "
         "splits 1,2,3 or more times",
     .setting = "SplitDedectionConverterVSCOnOff",
     .rule = Rule::Switch},
    {.tab = kConv,
     .frame = "Split Dedection",
     .name = "lblSplitDedectionNote",
     .kind = Kind::Label,
     .caption =
         "When on, a close that falls to about half of the day before counts as a 1:2 split: every earlier "
         "price is halved and its volume doubled."},
    {.tab = kConv,
     .frame = "Delete Files In Output Folder",
     .name = "chkDeleteAllFilesInConverterOutputFolder",
     .kind = Kind::CheckBox,
     .caption = "Delete Files In Output Folder",
     .tip =
         "Will Delete All Files In Output Folder BEFOR Conversion Is Started. CAUTION ! If Source Folder AND "
         "Destination Folder Are The Same, UNTICK",
     .setting = "DeleteAllFilesInConverterOutputFolder",
     .rule = Rule::Switch},
    {.tab = kConv,
     .frame = "Auto Mode",
     .name = "chkAutoStartConverterOnStartUp",
     .kind = Kind::CheckBox,
     .caption = "Auto Mode",
     .tip = "If Selected; Will Automaticly Start The Convertion Process After Program Is Started",
     .setting = "AutoStartConverterOnStartUp",
     .rule = Rule::Switch},
    {.tab = kConv,
     .frame = "Filter",
     .name = "lblConverterFilterOnOff",
     .kind = Kind::Label,
     .caption = "All Filter Functions Are Turned OFF   "},
    {.tab = kConv,
     .frame = "Filter",
     .name = "lblGotoFilter",
     .kind = Kind::Label,
     .caption = "Filter Settings - Click Here"},
    // ---- Filter ----
    {.tab = kFilter,
     .frame = "Junk Price Input Filter",
     .name = "chkJunkMinPriceInputFilterOnOff",
     .kind = Kind::CheckBox,
     .caption = "Junk Min Price",
     .setting = "JunkMinPriceInputFilterOnOff",
     .rule = Rule::Switch,
     .follow = FollowUp::FilterStatus},
    {.tab = kFilter,
     .frame = "Junk Price Input Filter",
     .name = "txtJunkMinPriceInputFilterValue",
     .kind = Kind::EditCombo,
     .setting = "JunkMinPriceInputFilterValue",
     .rule = Rule::Number,
     .entries = priceValues},
    {.tab = kFilter,
     .frame = "Junk Price Input Filter",
     .name = "chkJunkMaxPriceInputFilterOnOff",
     .kind = Kind::CheckBox,
     .caption = "Junk Max Price",
     .setting = "JunkMaxPriceInputFilterOnOff",
     .rule = Rule::Switch,
     .follow = FollowUp::FilterStatus},
    {.tab = kFilter,
     .frame = "Junk Price Input Filter",
     .name = "txtJunkMaxPriceInputFilterValue",
     .kind = Kind::EditCombo,
     .setting = "JunkMaxPriceInputFilterValue",
     .rule = Rule::Number,
     .entries = priceValues},
    {.tab = kFilter,
     .frame = "Today's Date Validation",
     .name = "chkTodayDateValidationOnOff",
     .kind = Kind::CheckBox,
     .caption = "Today Date Validation",
     .tip = "Enter Date Value; If Newest Data Is Not This Date = File Is Skiped",
     .setting = "TodayDateValidationOnOff",
     .rule = Rule::Switch,
     .follow = FollowUp::FilterStatus},
    {.tab = kFilter,
     .frame = "Today's Date Validation",
     .name = "txtTodayDateValidationValue",
     .kind = Kind::TextBox,
     .tip = "Newest Date in Data Must Be ... (Will NOT be Saved to Setting Profiles, Due Dynamic)",
     .setting = "TodayDateValidationValue",
     .rule = Rule::Date},
    {.tab = kFilter,
     .frame = "Perioden Counter Input Filter",
     .name = "chkMinPeriodenCounterInputScreenerOnOff",
     .kind = Kind::CheckBox,
     .caption = "Minimum Perioden Counter",
     .setting = "MinPeriodenCounterInputScreenerOnOff",
     .rule = Rule::Switch,
     .follow = FollowUp::FilterStatus},
    {.tab = kFilter,
     .frame = "Perioden Counter Input Filter",
     .name = "txtSetMinPeriodenCounter",
     .kind = Kind::EditCombo,
     .setting = "MinPeriodenCounter",
     .rule = Rule::Number,
     .entries = periodCounts},
    {.tab = kFilter,
     .frame = "Volume Input Filter I",
     .name = "chkVolumeCheckerOnOff",
     .kind = Kind::CheckBox,
     .caption = "Volume Checker",
     .tip = "Volume Input Filter: Use This Filter To Target Symbols Which Have A Minimum Volume In Regard To "
            "The "
            "Position Size",
     .setting = "ALPDVolumeFilterOnOff",
     .rule = Rule::Switch,
     .follow = FollowUp::FilterStatus},
    {.tab = kFilter,
     .frame = "Volume Input Filter I",
     .name = "txtActionVolumeTimePeriodeCover",
     .kind = Kind::EditCombo,
     .caption = "Average Volume Time Span %",
     .tip = "Average Volume Calculation Time Span: Example; If 1000 Periodes of Data are available use 20% "
            "of it to "
            "calculate Average Volume = 200 Periodes",
     .setting = "ActionVolumeTimePeriodeCover",
     .rule = Rule::VolumeCover,
     .entries = percents},
    {.tab = kFilter,
     .frame = "Volume Input Filter I",
     .name = "txtMyActionBlockMustBeLess",
     .kind = Kind::EditCombo,
     .caption = "Position Size % Of Average Volume",
     .tip = "Enter Position Size % versus Average Volume: Example; your Position Size 2500.-- Points; Your "
            "Position "
            "shall be less than 1% From the Volume*Price",
     .setting = "ALPDTBIPMustBeLessThanXProFromAvrgVolume",
     .rule = Rule::Number,
     .entries = percents},
    {.tab = kFilter,
     .frame = "Volume Input Filter I",
     .name = "txtBlockPerTransactionInPoints",
     .kind = Kind::EditCombo,
     .caption = "Position Size In Points",
     .setting = "ALPDTransactionBlockInPointsFilterValue",
     .rule = Rule::Number,
     .entries = blockPoints},
    // ---- Misc I ----
    {.tab = kMisc1,
     .frame = "PelmoraConverter Setting Profile",
     .name = "txtSettingProfileCON",
     .kind = Kind::Label,
     .engineText = &ConverterEngine::txtSettingProfileCON},
    {.tab = kMisc1,
     .frame = "PelmoraConverter Setting Profile",
     .name = "cmdSaveSettingsCON",
     .kind = Kind::Button,
     .caption = "Save Settings"},
    {.tab = kMisc1,
     .frame = "PelmoraConverter Setting Profile",
     .name = "cmdLoadSettingsCON",
     .kind = Kind::Button,
     .caption = "Load Settings"},
    {.tab = kMisc1,
     .frame = "PelmoraConverter Setting Profile",
     .name = "cmdLoadDefaultSettingsCON",
     .kind = Kind::Button,
     .caption = "Load Defaults"},
    {.tab = kMisc1,
     .frame = "PelmoraConverter Setting Profile",
     .name = "cmdSelectActiveProfileCON",
     .kind = Kind::Button,
     .caption = "Select Active Profile"},
    {.tab = kMisc1,
     .frame = "Copy Files From Symbol List",
     .name = "cmdSelectSourceFolderForCopyFilesToFolder",
     .kind = Kind::Button,
     .caption = "1. Select Source Folder"},
    {.tab = kMisc1,
     .frame = "Copy Files From Symbol List",
     .name = "txtCopyFileFolder",
     .kind = Kind::FolderBox,
     .setting = "SourcePathForCopyFilesFromSymoleList"},
    {.tab = kMisc1,
     .frame = "Copy Files From Symbol List",
     .name = "cmdSelectTargetFolderForCopyFilesToFolder",
     .kind = Kind::Button,
     .caption = "2. Select Target Folder"},
    {.tab = kMisc1,
     .frame = "Copy Files From Symbol List",
     .name = "txtTargetFileFolder",
     .kind = Kind::FolderBox,
     .setting = "TargetPathForCopyFilesFromSymoleList"},
    {.tab = kMisc1,
     .frame = "Copy Files From Symbol List",
     .name = "chkCopyFilesFromSymboleListClearDestBeforCopy",
     .kind = Kind::CheckBox,
     .caption = "Delete Files In Target Folder Befor Copy",
     .setting = "CopyFilesFromSymboleListClearDestBeforCopy",
     .rule = Rule::Switch},
    {.tab = kMisc1,
     .frame = "Copy Files From Symbol List",
     .name = "chkCopyFilesFromSymboleListAutoStart",
     .kind = Kind::CheckBox,
     .caption = "Auto Mode",
     .tip = "Will Automaticly Start This Function When Converter Is Started",
     .setting = "CopyFilesFromSymboleListAutoStart",
     .rule = Rule::Switch},
    {.tab = kMisc1,
     .frame = "Copy Files From Symbol List",
     .name = "cmdCopyFilesFromSymboleListExcute",
     .kind = Kind::Button,
     .caption = "3. Copy Files From Symbol List"},
    {.tab = kMisc1,
     .frame = "Create Symbol List From Files in Folder",
     .name = "cmdSelectPathFileForCreateSymboleListFromFilesInFolder",
     .kind = Kind::Button,
     .caption = "1. Select File"},
    {.tab = kMisc1,
     .frame = "Create Symbol List From Files in Folder",
     .name = "txtPathFileForSymboleListFromFilesInFolder",
     .kind = Kind::Label,
     .engineText = &ConverterEngine::txtPathFileForSymboleListFromFilesInFolder},
    {.tab = kMisc1,
     .frame = "Create Symbol List From Files in Folder",
     .name = "cmdSelectPathCreateSymboleListFormFilesInFolder",
     .kind = Kind::Button,
     .caption = "2. Select Path"},
    {.tab = kMisc1,
     .frame = "Create Symbol List From Files in Folder",
     .name = "flbCreateSymboleListFromFilesInFolder",
     .kind = Kind::FileList,
     .fileList = &ConverterEngine::flbCreateSymboleListFromFilesInFolder},
    {.tab = kMisc1,
     .frame = "Create Symbol List From Files in Folder",
     .name = "cmdCreateSymboleListFromFilesInFolder",
     .kind = Kind::Button,
     .caption = "3. Create Symol List"},
    // ---- Misc II ----
    {.tab = kMisc2,
     .frame = "pelmoraLogger",
     .name = "cmdpelmoraLoggerButton",
     .kind = Kind::Button,
     .caption = "pelmoraLogger"},
    {.tab = kMisc2,
     .frame = "pelmoraFileRenamer",
     .name = "cmdFileRenamerButton",
     .kind = Kind::Button,
     .caption = "pelmoraFileRenamer"},
    {.tab = kMisc2,
     .frame = "pelmoraCleaner",
     .name = "cmdPelmoraCleaner",
     .kind = Kind::Button,
     .caption = "pelmoraCleaner"},
    {.tab = kMisc2,
     .frame = "Symbol Generator",
     .name = "cmdSymboleGenerator",
     .kind = Kind::Button,
     .caption = "Symbol Generator"},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "lblDeleteFilesWarning",
     .kind = Kind::Label,
     .caption =
         "ATTENTION ! : Make Sure YOU have SET the Correct Folder WITH STOCK DATA Files, befor Clicking "
         "\"Delete Files\""},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "cmdSelectPathToDeleteFilesFromFolderWiteLessOrMoreDataPeriodes",
     .kind = Kind::Button,
     .caption = "1. Select Folder"},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "txtPathDeleteFilesInFolderWithLessOrMoreDataPeriodes",
     .kind = Kind::FolderBox,
     .setting = "PathDeleteFilesInFolderWithLessOrMoreDataPeriodes"},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes",
     .kind = Kind::FileList,
     .fileList = &ConverterEngine::flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "txtDeleteFilesWithLESSthanPeriodesPeriodesValue",
     .kind = Kind::EditCombo,
     .caption = "2. Delete Files With LESS Than Periodes",
     .setting = "DeleteFilesWithLESSthanPeriodesPeriodesValue",
     .rule = Rule::NonNegative,
     .entries = periodCounts},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "txtDeleteFilesWithMOREthanPeriodesPeriodesValue",
     .kind = Kind::EditCombo,
     .caption = "3. Delete Files With MORE Than Periodes",
     .setting = "DeleteFilesWithMOREthanPeriodesPeriodesValue",
     .rule = Rule::NonNegative,
     .entries = periodCounts},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "cmdDeleteFilesInFolderWhichDoNotMeetLessOrMorePeriodenCriteria",
     .kind = Kind::Button,
     .caption = "4. Delete Files"},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "lblFilesDeleted",
     .kind = Kind::Label,
     .engineText = &ConverterEngine::lblFilesDeleted},
    {.tab = kMisc2,
     .frame = "Delete Files From Folder",
     .name = "lblFilesPassed",
     .kind = Kind::Label,
     .engineText = &ConverterEngine::lblFilesPassed},
};
#undef FIELD_ROW
#undef OUT_FIELD_ROW

} // namespace

// The four tab names as a read-only span over the static array.
std::span<const char* const> converterTabs() {
    return kTabs;
}

// The whole control table, in the order of kRows, as a read-only span over static storage.
std::span<const ControlRow> converterControlRows() {
    return kRows;
}

// Checks the control table and returns one text per problem, or an empty list when every row
// passes. A name must be unique, a named setting must be known, a rule needs a setting, and a
// combo row needs an entries function.
QStringList converterTableProblems() {
    QStringList problems;
    QSet<QString> names;
    // A default-built settings object, used only to ask converterSettingRef whether a setting name
    // resolves.
    ConverterSettings probe;
    for (const ControlRow& row : kRows) {
        const QString name = QString::fromLatin1(row.name);
        // The first row with a given name is recorded silently, and each later row with that name
        // adds one problem, so three rows sharing a name give two.
        if (names.contains(name)) problems << "repeated name " + name;
        names.insert(name);
        // A row that names no setting yields an empty text here, and the checks below treat that
        // as having no setting.
        const QString setting = QString::fromLatin1(row.setting);
        // TodayDateValidationValue counts as known by its name alone, whatever converterSettingRef
        // answers for it; its row's tip says it is not saved to setting profiles.
        const bool known = setting == QLatin1String("TodayDateValidationValue") ||
                           static_cast<bool>(converterSettingRef(probe, setting));
        // `known` matters only for a non-empty setting, so buttons, labels and file lists never
        // raise this problem.
        if (!setting.isEmpty() && !known) problems << name + ": unknown setting " + setting;
        // A rule has no value to apply to without a setting, so such a row is reported.
        if (row.rule != Rule::None && setting.isEmpty()) problems << name + ": a rule without a setting";
        // Only the two combo kinds need an entries function; other kinds may leave `entries`
        // empty.
        if ((row.kind == Kind::ListCombo || row.kind == Kind::EditCombo) && !row.entries)
            problems << name + ": a combo box without entries";
    }
    return problems;
}

} // namespace converter_ui
