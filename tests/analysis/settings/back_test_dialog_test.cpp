/*
 * Checks the Backtest settings window that is built from its dialog table. The table must have no
 * problems, and the window must carry the expected caption, two tabs, button object names, label
 * texts and tooltips. Opening the window shows the three mainframe variables it binds. Typing into
 * its boxes writes the variables at once, and a text that is not a number is refused whole.
 */
#include "analysis/settings/frm_zz_back_test.h"
#include "settings_fixture.h"

namespace {

class BackTestDialog : public SettingsTest {
protected:
    // Forms::get hands out the one window of this type; the tests set mf before they first call
    // it, and what the window shows is checked against those values.
    frmZZBackTest& window() { return Forms::get<frmZZBackTest>(); }
};

TEST_F(BackTestDialog, TheWindowAsTheTableBuildsIt) {
    const settings::DialogSpec& spec = frmZZBackTest::dialogSpec();
    // tableProblems is called a second time only to build the failure message.
    EXPECT_TRUE(settings::tableProblems(spec).isEmpty())
        << settings::tableProblems(spec).join("; ").toStdString();
    frmZZBackTest& w = window();
    EXPECT_EQ(w.windowTitle(), "Backtest");
    // An ASSERT, so that tabText is never read at an index the window does not have.
    ASSERT_EQ(w.SSTab1->count(), 2);
    EXPECT_EQ(w.SSTab1->tabText(0), "Backtest");
    EXPECT_EQ(w.settingsOkButton->objectName(), "cmdSettingOKBackTest");
    EXPECT_EQ(w.okAndApplyButton->objectName(), "cmdOKandApplySettingBackTest");
    EXPECT_EQ(w.saveSettingsButton->objectName(), "cmdSaveSettingBackTest");
    EXPECT_EQ(w.control<QLabel>("lblTradeComissionInPointsToOpenPosition")->text(),
              "Trade Comission In Points To Open Position");
    EXPECT_EQ(w.control<QLabel>("lblTradeComissionInPointsToClosePosition")->text(),
              "Trade Comission In Points To Close Position");
    EXPECT_EQ(w.control<QLabel>("lblBacktestTradingEquityInPts")->toolTip(),
              "Backtest trading equity in points, for example 100'000.-- US Dollar");
    EXPECT_EQ(w.txtBacktestTradingEquityInPts->toolTip(), "Enter for example 10000 or 100000 etc.");
}

TEST_F(BackTestDialog, OpeningShowsTheThreeValues) {
    mf.TradeComissionInPointsToOpenPosition = 11;
    mf.TradeComissionInPointsToClosePosition = 0.125;
    mf.BacktestTradingEquityInPts = 100000;
    frmZZBackTest& w = window();
    EXPECT_EQ(w.txtTradeComissionInPointsToOpenPosition->text(), "11");
    // 0.125 is shown with every digit it has, not rounded.
    EXPECT_EQ(w.txtTradeComissionInPointsToClosePosition->text(), "0.125");
    EXPECT_EQ(w.txtBacktestTradingEquityInPts->text(), "100000");
}

TEST_F(BackTestDialog, TypedNumbersTakeEffectAtOnce) {
    frmZZBackTest& w = window();
    QLineEdit* open = w.txtTradeComissionInPointsToOpenPosition;
    open->clear();
    // No test here sets this variable, so 11 comes from the fixture's start values; an empty box
    // is refused and leaves that value in place.
    EXPECT_EQ(mf.TradeComissionInPointsToOpenPosition, 11) << "clearing keeps the last value";
    // keyClicks types one character at a time, so the handler runs on each partial text; only the
    // final value 12.5 is checked.
    QTest::keyClicks(open, "12.5");
    EXPECT_EQ(mf.TradeComissionInPointsToOpenPosition, 12.5);

    // No range: negative numbers and 0 are taken.
    w.setText("txtTradeComissionInPointsToClosePosition", "-3");
    EXPECT_EQ(mf.TradeComissionInPointsToClosePosition, -3);
    w.setText("txtBacktestTradingEquityInPts", "0");
    EXPECT_EQ(mf.BacktestTradingEquityInPts, 0);

    // A comma is no decimal point: the text is refused whole.
    w.setText("txtBacktestTradingEquityInPts", "100,5");
    // The variable is still 0 from the step before, so "100,5" was not cut down to 100.
    EXPECT_EQ(mf.BacktestTradingEquityInPts, 0);
}

} // namespace
