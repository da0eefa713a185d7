/*
 * Builds the "Backtest" settings window from a table. kRows describes one frame holding three text
 * boxes, each tied to a MainframeVariables member, and kSpec joins those rows with the tab list,
 * the caption and the names of the OK, apply and save buttons. The constructor hands kSpec to
 * SettingsWindow, fetches the three boxes by their row names, and fills every control through
 * refreshControls.
 */
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/run/quintaro_analysis.h"
#include <QLineEdit>

namespace {

using namespace settings;

constexpr const char* kTabs[] = {"Backtest", "."};
constexpr const char* kTab = "Backtest";
constexpr const char* kFrame = "Backtest Trading Settings";

// The three value rows name their frame through kFrame, the same constant the frame row uses as
// its caption, so both always hold the same text. Their refresh numbers run 1 to 3 in row order.
constexpr ControlRow kRows[] = {
    {.tab = kTab, .name = "freBacktestTradingSettings", .kind = ControlKind::Frame, .caption = kFrame},
    {.tab = kTab,
     .frame = kFrame,
     .name = "txtTradeComissionInPointsToOpenPosition",
     .kind = ControlKind::TextBox,
     .label = "Trade Comission In Points To Open Position",
     .labelName = "lblTradeComissionInPointsToOpenPosition",
     .variable = &MainframeVariables::TradeComissionInPointsToOpenPosition,
     .rule = Rule::Standard,
     .refresh = 1,
     .designText = "Text2"},
    {.tab = kTab,
     .frame = kFrame,
     .name = "txtTradeComissionInPointsToClosePosition",
     .kind = ControlKind::TextBox,
     .label = "Trade Comission In Points To Close Position",
     .labelName = "lblTradeComissionInPointsToClosePosition",
     .variable = &MainframeVariables::TradeComissionInPointsToClosePosition,
     .rule = Rule::Standard,
     .refresh = 2,
     .designText = "Text2"},
    {.tab = kTab,
     .frame = kFrame,
     .name = "txtBacktestTradingEquityInPts",
     .kind = ControlKind::TextBox,
     .tip = "Enter for example 10000 or 100000 etc.",
     .label = "Backtest Trading Equity In Points",
     .labelName = "lblBacktestTradingEquityInPts",
     .labelTip = "Backtest trading equity in points, for example 100'000.-- US Dollar",
     .variable = &MainframeVariables::BacktestTradingEquityInPts,
     .rule = Rule::Standard,
     .refresh = 3,
     .flags = flag::LabelAbove,
     .designText = "Text2"},
};

constexpr DialogSpec kSpec{.form = "frmZZBackTest",
                           .caption = "Backtest",
                           .tabs = kTabs,
                           .okButton = "cmdSettingOKBackTest",
                           .applyButton = "cmdOKandApplySettingBackTest",
                           .saveButton = "cmdSaveSettingBackTest",
                           .rows = kRows};

} // namespace

// kSpec has static storage, so the returned reference stays valid for the whole run.
const settings::DialogSpec& frmZZBackTest::dialogSpec() {
    return kSpec;
}

frmZZBackTest::frmZZBackTest() : frmZZBackTest(QuintaroAnalysis::programAnalysis()) {}

frmZZBackTest::frmZZBackTest(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    // Each name passed to control<QLineEdit>() is the .name of a TextBox row in kRows.
    txtTradeComissionInPointsToOpenPosition = control<QLineEdit>("txtTradeComissionInPointsToOpenPosition");
    txtTradeComissionInPointsToClosePosition = control<QLineEdit>("txtTradeComissionInPointsToClosePosition");
    txtBacktestTradingEquityInPts = control<QLineEdit>("txtBacktestTradingEquityInPts");
    SettingQuintaroBackTestMainControl();
}

void frmZZBackTest::SettingQuintaroBackTestMainControl() {
    refreshControls();
}
