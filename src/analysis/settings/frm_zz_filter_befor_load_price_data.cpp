/*
 * Builds the "Filter Befor Load Price Data" window from kRows. Two frames sit on the tab "Filter
 * 1": the ticker-contains filter, with a switch and a text box, and the member-of-index filter,
 * whose frame and both controls carry flag::Disabled. kSpec adds the caption, the tab list and the
 * names of the OK, apply and save buttons. The constructor fetches all four bound controls by row
 * name and fills them through refreshControls.
 */
#include "analysis/settings/frm_zz_filter_befor_load_price_data.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/settings_controls.h"
#include <QLineEdit>

namespace {

using namespace settings;

constexpr const char* kTabs[] = {"Filter 1", "."};
constexpr const char* kTab = "Filter 1";
constexpr const char* kFilter1 = "Ticker Filter 1";
constexpr const char* kFilter2 = "Ticker Filter 2";

// Refresh numbers run 1 to 4 in row order, and only the four rows with a variable have one. The
// contains value box takes at most 7 characters; its design text "1234567" is exactly that long.
constexpr ControlRow kRows[] = {
    {.tab = kTab, .name = "freTickerFilter1", .kind = ControlKind::Frame, .caption = kFilter1},
    {.tab = kTab,
     .frame = kFilter1,
     .name = "chkPLPDTickerContainsStringFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Ticker Contains String Filter On Off",
     .variable = &MainframeVariables::PLPDTickerContainsStringFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 1},
    {.tab = kTab,
     .frame = kFilter1,
     .name = "txtPLPDTickerContainsStringFilterValue",
     .kind = ControlKind::TextBox,
     .label = "Ticker Contains String Filter Value",
     .labelName = "lblPLPDTickerContainsStringFilterValue",
     .labelTip = "Leave out if Ticker contains 'abc'",
     .variable = &MainframeVariables::PLPDTickerContainsStringFilterValue,
     .rule = Rule::Standard,
     .refresh = 2,
     .flags = flag::LabelAbove,
     .maxLength = 7,
     .designText = "1234567"},
    // The member-of-index filter cannot be used: its frame and controls are disabled, so only the
    // start-up defaults and a profile load set its two variables.
    {.tab = kTab,
     .name = "freTickerFilter2",
     .kind = ControlKind::Frame,
     .caption = kFilter2,
     .flags = flag::Disabled},
    {.tab = kTab,
     .frame = kFilter2,
     .name = "chkPLPDTickerMustBeMemberOfIndexFilterOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Ticker Must Be Member Of Index Filter On Off",
     .variable = &MainframeVariables::PLPDTickerMustBeMemberOfIndexFilterOnOff,
     .rule = Rule::Standard,
     .refresh = 3,
     .flags = flag::Disabled},
    {.tab = kTab,
     .frame = kFilter2,
     .name = "txtPLPDTickerMustBeMemberOfIndexFilterValue",
     .kind = ControlKind::TextBox,
     .label = "Ticker Must Be Member Of Index",
     .labelName = "Label1",
     .variable = &MainframeVariables::PLPDTickerMustBeMemberOfIndexFilterValue,
     .rule = Rule::Standard,
     .refresh = 4,
     .flags = flag::Disabled | flag::LabelAbove,
     .designText = "Text2"},
};

constexpr DialogSpec kSpec{.form = "frmZZFilterBeforLoadPriceData",
                           .caption = "Filter Befor Load Price Data",
                           .tabs = kTabs,
                           .okButton = "cmdOKFilterBeforLoadPriceData",
                           .applyButton = "cmdOKandApplyFilterBeforLoadPriceData",
                           .saveButton = "cmdSaveSettingsFilterBeforLoadPriceData",
                           .rows = kRows};

} // namespace

// Returns the namespace-scope kSpec, so the reference stays valid for the whole run.
const settings::DialogSpec& frmZZFilterBeforLoadPriceData::dialogSpec() {
    return kSpec;
}

frmZZFilterBeforLoadPriceData::frmZZFilterBeforLoadPriceData()
    : frmZZFilterBeforLoadPriceData(QuintaroAnalysis::programAnalysis()) {}

// CheckBox rows are fetched as SwitchBox and TextBox rows as QLineEdit. Each name is the .name of
// a row in kRows.
frmZZFilterBeforLoadPriceData::frmZZFilterBeforLoadPriceData(QuintaroAnalysis& mf)
    : SettingsWindow(kSpec, mf) {
    chkPLPDTickerContainsStringFilterOnOff = control<SwitchBox>("chkPLPDTickerContainsStringFilterOnOff");
    txtPLPDTickerContainsStringFilterValue = control<QLineEdit>("txtPLPDTickerContainsStringFilterValue");
    chkPLPDTickerMustBeMemberOfIndexFilterOnOff =
        control<SwitchBox>("chkPLPDTickerMustBeMemberOfIndexFilterOnOff");
    txtPLPDTickerMustBeMemberOfIndexFilterValue =
        control<QLineEdit>("txtPLPDTickerMustBeMemberOfIndexFilterValue");
    FilterBeforLoadPriceDataMainControl();
}

// Only calls refreshControls; the constructor runs it after all four members are set.
void frmZZFilterBeforLoadPriceData::FilterBeforLoadPriceDataMainControl() {
    refreshControls();
}
