/*
 * Builds the "After Load Data Filter" window from the kRows table. Frames on the tabs "Filter 1"
 * to "Filter 5" each group on/off switches and value boxes tied to MainframeVariables members, and
 * a few disabled rows carry no variable. kSpec binds the rows to the tab list, the caption and the
 * names of the OK, apply and save buttons, and the constructor passes it to SettingsWindow. The
 * constructor then fetches six controls by row name into members and fills all controls through
 * refreshControls. Both period-counter combo boxes take their suggestion list from
 * periodCounterEntries.
 */
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/settings_controls.h"
#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace settings;

constexpr const char* kTabs[] = {"Filter 1", "Filter 2", "Filter 3", "Filter 4", "Filter 5",
                                 ".",        ".",        ".",        ".",        "."};
// Each frame constant is used twice: as a Frame row's .caption and as the .frame of the rows
// inside it. Both ends therefore hold identical text, and that includes the trailing space in
// kLogic and kSpecial.
constexpr const char* kPeriodCounter = "Perioden Counter Filter";
constexpr const char* kNewestDate = "Newest Date Validation Filter";
constexpr const char* kLogic = "Logic Price Input Filter ";
constexpr const char* kJunk1 = "Junk Price Input Filter 1";
constexpr const char* kJunk2 = "Junk Price Input Filter 2";
constexpr const char* kTradeAble = "Trade Able Input Filter";
constexpr const char* kSpecial = "Special Price Input Filter ";
constexpr const char* kVolume = "Volume Input Filter 1";

// This function is given to the .entries field of both period-counter rows, so the minimum box and
// the maximum box get the same 518-entry list.
QStringList periodCounterList() {
    return frmZZFilterAfterLoadPriceData::periodCounterEntries();
}

// Only rows that carry a variable have a rule and a refresh number. Here those numbers run 1 to 25
// in row order, without gaps or repeats. Frames and the disabled rows Check1, Check2, Check3 and
// Text1 carry no variable, so they have neither a rule nor a refresh number.
constexpr ControlRow kRows[] = {
    {.tab = "Filter 1",
     .name = "frePeriodenCounterFilter",
     .kind = ControlKind::Frame,
     .caption = kPeriodCounter},
    {.tab = "Filter 1",
     .frame = kPeriodCounter,
     .name = "chkALPDPeriodenCounterMinimumFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Minimum Periodencounter Filter On Off",
     .variable = &MainframeVariables::ALPDPeriodenCounterMinimumFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 1},
    {.tab = "Filter 1",
     .frame = kPeriodCounter,
     .name = "txtALPDPeriodenCounterMinimumFilterValue",
     .kind = ControlKind::ComboBox,
     .label = "Minimum Perioden Counter Filter Value",
     .labelName = "lblALPDPeriodenCounterMinimumFilterValue",
     .labelTip =
         "Minimum Perioden Counter Filter Value. If the loaded file has less then x data periodes, skip. ",
     .variable = &MainframeVariables::ALPDPeriodenCounterMinimumFilterValue,
     .rule = Rule::Standard,
     .refresh = 2,
     .flags = flag::LabelAbove,
     .entries = periodCounterList},
    {.tab = "Filter 1",
     .frame = kPeriodCounter,
     .name = "chkALPDPeriodenCounterMaximumFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "MaximumPeriodencounter Filter On Off",
     .variable = &MainframeVariables::ALPDPeriodenCounterMaximumFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 3},
    {.tab = "Filter 1",
     .frame = kPeriodCounter,
     .name = "txtALPDPeriodenCounterMaximumFilterValue",
     .kind = ControlKind::ComboBox,
     .label = "Maximum Perioden Counter Filter Value",
     .labelName = "Label1",
     .labelTip =
         "Maximum Perioden Counter Filter Value. If the loaded file has more then x data periodes, skip.",
     .variable = &MainframeVariables::ALPDPeriodenCounterMaximumFilterValue,
     .rule = Rule::Standard,
     .refresh = 4,
     .flags = flag::LabelAbove,
     .entries = periodCounterList},

    {.tab = "Filter 1",
     .name = "freNewestDateValidationFilter",
     .kind = ControlKind::Frame,
     .caption = kNewestDate,
     .tip = "Checks the newest date value in the data. If no match, the file is not processed."},
    {.tab = "Filter 1",
     .frame = kNewestDate,
     .name = "chkALPDNewestDataDateValidationFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Today Date Validation On Off",
     .variable = &MainframeVariables::ALPDNewestDataDateValidationFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 5},
    // A date: each change that reads as a date is stored, any other text is passed over quietly.
    {.tab = "Filter 1",
     .frame = kNewestDate,
     .name = "txtALPDNewestDataDateValidationFilterValue",
     .kind = ControlKind::TextBox,
     .label = "Todays Date must be",
     .labelName = "lblALPDNewestDataDateValidationFilterValue",
     .labelTip = "Newest Date in Data Must Be ... (Value is not saved to the profile setting, due dynamic = "
                 "Today - 1)",
     .variable = &MainframeVariables::ALPDNewestDataDateValidationFilterValue,
     .rule = Rule::Standard,
     .refresh = 6,
     .flags = flag::LabelAbove,
     .maxLength = 10},

    {.tab = "Filter 2", .name = "freLogicPriceInputFilter", .kind = ControlKind::Frame, .caption = kLogic},
    {.tab = "Filter 2",
     .frame = kLogic,
     .name = "Check2",
     .kind = ControlKind::CheckBox,
     .caption = "HighK Logic Filter On Off",
     .flags = flag::Disabled},
    {.tab = "Filter 2",
     .frame = kLogic,
     .name = "Check3",
     .kind = ControlKind::CheckBox,
     .caption = "LowK Logic Filter On Off",
     .flags = flag::Disabled},

    {.tab = "Filter 3", .name = "freJunkPriceInputFilter1", .kind = ControlKind::Frame, .caption = kJunk1},
    {.tab = "Filter 3",
     .frame = kJunk1,
     .name = "chkALPDJunkPriceMaximumFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Junk Price Maximum Filter On Off",
     .tip = "After load price data Junk Price Maximum Filter On Off",
     .variable = &MainframeVariables::ALPDJunkPriceMaximumFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 7},
    {.tab = "Filter 3",
     .frame = kJunk1,
     .name = "txtALPDJunkPriceMaximumFilterValue",
     .kind = ControlKind::TextBox,
     .label = "Junk Price Maximum Filter Value",
     .labelName = "lblALPDJunkPriceMaximumFilterValue",
     .labelTip = "After load price data Junk Price Maximum Filter Value. If bigger then x, skip.",
     .variable = &MainframeVariables::ALPDJunkPriceMaximumFilterValue,
     .rule = Rule::Standard,
     .refresh = 8,
     .flags = flag::LabelAbove},
    {.tab = "Filter 3",
     .frame = kJunk1,
     .name = "chkALPDJunkPriceMinimumFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Junk Price Minimum Filter On Off",
     .tip = "After load price data Junk Price Minimum Filter On Off",
     .variable = &MainframeVariables::ALPDJunkPriceMinimumFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 9},
    {.tab = "Filter 3",
     .frame = kJunk1,
     .name = "txtALPDJunkPriceMinimumFilterValue",
     .kind = ControlKind::TextBox,
     .label = "Junk Price Minimum Filter Value",
     .labelName = "lblALPDJunkPriceMinimumFilterValue",
     .labelTip = "After load price data Junk Price Minimum Filter Value. If smaller then x, skip.",
     .variable = &MainframeVariables::ALPDJunkPriceMinimumFilterValue,
     .rule = Rule::Standard,
     .refresh = 10,
     .flags = flag::LabelAbove},

    {.tab = "Filter 3", .name = "freJunkPriceInputFilter2", .kind = ControlKind::Frame, .caption = kJunk2},
    {.tab = "Filter 3",
     .frame = kJunk2,
     .name = "chkALPDOpenKZeroValueFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "OpenK Zero Value Filter On Off",
     .tip =
         "After Load Price Data OpenK Zero Value Filter On Off. If a price with the value 0 is found in the "
         "OpenK Array, skip.",
     .variable = &MainframeVariables::ALPDOpenKZeroValueFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 11},
    {.tab = "Filter 3",
     .frame = kJunk2,
     .name = "chkALPDHighKZeroValueFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "HighK Zero Value Filter On Off",
     .tip =
         "After Load Price Data HighK Zero Value Filter On Off. If a price with the value 0 is found in the "
         "HighK Array, skip.",
     .variable = &MainframeVariables::ALPDHighKZeroValueFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 12},
    {.tab = "Filter 3",
     .frame = kJunk2,
     .name = "chkALPDLowKZeroValueFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "LowK Zero Value Filter On Off",
     .tip =
         "After Load Price Data LowK Zero Value Filter On Off. If a price with the value 0 is found in the "
         "LowK Array, skip.",
     .variable = &MainframeVariables::ALPDLowKZeroValueFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 13},
    {.tab = "Filter 3",
     .frame = kJunk2,
     .name = "chkALPDCloseKZeroValueFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "CloseK Zero Value Filter On Off",
     .tip =
         "After Load Price Data CloseK Zero Value Filter On Off. If a price with the value 0 is found in the "
         "CloseK Array, skip.",
     .variable = &MainframeVariables::ALPDCloseKZeroValueFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 14},

    {.tab = "Filter 4", .name = "freTradeAbleInputFilter", .kind = ControlKind::Frame, .caption = kTradeAble},
    {.tab = "Filter 4",
     .frame = kTradeAble,
     .name = "chkTradeAbleProMethodeFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Trade able % methode gap filter ",
     .tip = "the bigger the returned value, the more the data gaps, leave out if bigger",
     .variable = &MainframeVariables::TradeAbleProMethodeGapFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 15},
    {.tab = "Filter 4",
     .frame = kTradeAble,
     .name = "txtTradeAbleProMethodeFilterValue",
     .kind = ControlKind::TextBox,
     .label = "leave out if > x %",
     .labelName = "Label3",
     .variable = &MainframeVariables::TradeAbleProMethodeFilterValue,
     .rule = Rule::Standard,
     .refresh = 16,
     .flags = flag::LabelAbove,
     .maxLength = 7},
    // Shown only: the start-up defaults and profile loads set the remeeting filter and the
    // best-average switch.
    {.tab = "Filter 4",
     .frame = kTradeAble,
     .name = "chkRemeetingFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Remeeting Filter  %",
     .variable = &MainframeVariables::RemeetingFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 17,
     .flags = flag::Disabled},
    {.tab = "Filter 4",
     .frame = kTradeAble,
     .name = "txtClosekRemeetingFilterValue",
     .kind = ControlKind::TextBox,
     .label = "leave out if smaller <",
     .labelName = "Label4",
     .variable = &MainframeVariables::ClosekRemeetingFilterValue,
     .rule = Rule::Standard,
     .refresh = 18,
     .flags = flag::Disabled | flag::LabelAbove,
     .maxLength = 7},
    {.tab = "Filter 4",
     .frame = kTradeAble,
     .name = "chkUpDwTicksFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Up down ticks %",
     .tip = "Up and Down Tick Filter; Note that a Moving Average Weighted time span 21 is calculated",
     .variable = &MainframeVariables::UpDwTicksFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 19},
    {.tab = "Filter 4",
     .frame = kTradeAble,
     .name = "txtUpDwTicksFilterValue",
     .kind = ControlKind::TextBox,
     .label = " leave out if bigger >",
     .labelName = "Label5",
     .variable = &MainframeVariables::UpDwTicksFilterValue,
     .rule = Rule::Standard,
     .refresh = 20,
     .flags = flag::LabelAbove,
     .maxLength = 6},
    {.tab = "Filter 4",
     .frame = kTradeAble,
     .name = "chkFilterOnOffBestAvgPercentMove",
     .kind = ControlKind::CheckBox,
     .caption = "OnePeriodeDwSTDFilterOnOff",
     .variable = &MainframeVariables::FilterOnOffBestAvgPercentMove,
     .rule = Rule::Standard,
     .refresh = 21,
     .flags = flag::Disabled},

    {.tab = "Filter 4",
     .name = "freSpecialPriceInputFilter",
     .kind = ControlKind::Frame,
     .caption = kSpecial},
    {.tab = "Filter 4",
     .frame = kSpecial,
     .name = "Check1",
     .kind = ControlKind::CheckBox,
     .caption = "Unlucky Number Value Filter On Off",
     .flags = flag::Disabled},
    {.tab = "Filter 4",
     .frame = kSpecial,
     .name = "Text1",
     .kind = ControlKind::TextBox,
     .flags = flag::Disabled,
     .designText = "13"},

    {.tab = "Filter 5", .name = "freVolumeInputFilter1", .kind = ControlKind::Frame, .caption = kVolume},
    {.tab = "Filter 5",
     .frame = kVolume,
     .name = "chkVolumeCheckerOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Volume Filter On Off",
     .tip = "Checks weather the analysed Data has enough action Volume, according to the set parameters",
     .variable = &MainframeVariables::ALPDVolumeFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 22},
    {.tab = "Filter 5",
     .frame = kVolume,
     .name = "txtBlockPerTransactionInPoints",
     .kind = ControlKind::TextBox,
     .label = "Transaction Block In Points (TBIP)",
     .labelName = "lblALPDTransactionBlockInPoints",
     .labelTip =
         "After Load Price Data Transaction Block In Points Filter Value. Enter ex. 10000, stands for "
         "10'000 USD.",
     .variable = &MainframeVariables::ALPDTransactionBlockInPointsFilterValue,
     .rule = Rule::Standard,
     .refresh = 23,
     .flags = flag::LabelAbove},
    {.tab = "Filter 5",
     .frame = kVolume,
     .name = "txtMyActionBlockMustBeLess",
     .kind = ControlKind::TextBox,
     .label = "TBIP must be less x% from Average Volume",
     .labelName = "lblMyActionBlockMustBeLess",
     .labelTip = "Transaction Block In Points must be less than x % from Average Volume",
     .variable = &MainframeVariables::ALPDTBIPMustBeLessThanXProFromAvrgVolume,
     .rule = Rule::Standard,
     .refresh = 24,
     .flags = flag::LabelAbove},
    {.tab = "Filter 5",
     .frame = kVolume,
     .name = "txtActionVolumeTimePeriodeCover",
     .kind = ControlKind::TextBox,
     .label = "Average volume calculation time span X%",
     .labelName = "lblActionVolumeTimePeriodeCover",
     .variable = &MainframeVariables::ALPDFilterVolumeTimeSpan,
     .rule = Rule::Standard,
     .refresh = 25,
     .flags = flag::LabelAbove},
};

// kSpec is defined after kRows because it points at that array; the constructor hands it to
// SettingsWindow and dialogSpec returns it.
constexpr DialogSpec kSpec{.form = "frmZZFilterAfterLoadPriceData",
                           .caption = "After Load Data Filter",
                           .tabs = kTabs,
                           .okButton = "cmdOKFilterAfterLoadPriceData",
                           .applyButton = "cmdOKandApplyFilterAfterLoadPriceData",
                           .saveButton = "cmdSaveSettingsFilterAfterLoadPriceData",
                           .rows = kRows};

} // namespace

// The reference points at the namespace-scope kSpec, so it stays valid for the whole run.
const settings::DialogSpec& frmZZFilterAfterLoadPriceData::dialogSpec() {
    return kSpec;
}

// Walks four runs in order: 1 to 9 by 1, 10 to 90 by 10, 100 to 900 by 100, then 1000 to 50000 by
// 100. That gives 9 + 9 + 9 + 491 = 518 entries. Each run starts above the previous run's end, so
// the list rises with no duplicates: "1" … "9", "10", "20" … "900", "1000", "1100" … "50000".
QStringList frmZZFilterAfterLoadPriceData::periodCounterEntries() {
    struct Run {
        int from, to, step;
    };
    // For the last run, (50000 − 1000) / 100 + 1 = 491 entries. Because 49000 is a whole multiple
    // of 100, the loop lands on 50000 exactly and includes it.
    constexpr Run runs[] = {{1, 9, 1}, {10, 90, 10}, {100, 900, 100}, {1000, 50000, 100}};
    QStringList entries;
    // The test is n <= r.to, so each run includes its upper end whenever the step reaches it
    // exactly, as it does in all four runs.
    for (const Run& r : runs)
        for (int n = r.from; n <= r.to; n += r.step)
            entries << QString::number(n);
    return entries;
}

// Delegates to the main constructor with the program-wide QuintaroAnalysis returned by
// programAnalysis().
frmZZFilterAfterLoadPriceData::frmZZFilterAfterLoadPriceData()
    : frmZZFilterAfterLoadPriceData(QuintaroAnalysis::programAnalysis()) {}

// SettingsWindow is constructed from kSpec before this body runs; the lookups below then fetch the
// controls by their row names.
frmZZFilterAfterLoadPriceData::frmZZFilterAfterLoadPriceData(QuintaroAnalysis& mf)
    : SettingsWindow(kSpec, mf) {
    // The template type follows the row kind: ComboBox rows are fetched as QComboBox, TextBox rows
    // as QLineEdit, and CheckBox rows as SwitchBox. Only these six controls get members; the other
    // controls are reached only through their names.
    txtALPDPeriodenCounterMinimumFilterValue = control<QComboBox>("txtALPDPeriodenCounterMinimumFilterValue");
    txtALPDPeriodenCounterMaximumFilterValue = control<QComboBox>("txtALPDPeriodenCounterMaximumFilterValue");
    txtALPDNewestDataDateValidationFilterValue =
        control<QLineEdit>("txtALPDNewestDataDateValidationFilterValue");
    txtTradeAbleProMethodeFilterValue = control<QLineEdit>("txtTradeAbleProMethodeFilterValue");
    // Both SwitchBox members belong to rows flagged Disabled.
    chkRemeetingFilterOnOff = control<SwitchBox>("chkRemeetingFilterOnOff");
    chkFilterOnOffBestAvgPercentMove = control<SwitchBox>("chkFilterOnOffBestAvgPercentMove");
    // Called last, once all six members are assigned.
    FilterAfterLoadPriceDataMainControl();
}

// Only runs refreshControls. It is the same call the constructor ends with, so calling it again
// repeats that refresh.
void frmZZFilterAfterLoadPriceData::FilterAfterLoadPriceDataMainControl() {
    refreshControls();
}
