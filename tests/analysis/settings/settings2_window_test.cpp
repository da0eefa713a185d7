/*
 * Tests the second settings window through the shared SettingsTest fixture, checking both its spec
 * table and the window that table builds: bound-row counts, tab titles, captions, greyed controls
 * and list entries. A generic helper checks that each bound control shows and writes its own
 * variable in mf. Writing a profile before and after a Setting2MainControl refresh proves the
 * refresh leaves every variable unchanged. Other cases type into boxes with selectAll and
 * keyClicks to see how values reach mf: crossed level boxes, rounding in integer boxes, greyed
 * columns and unchecked ranges. The last cases cover opening from the analysis window, OK and
 * Apply, and a profile load while the window is loaded.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_settings2.h"
#include "analysis/settings/settings_windows.h"
#include "bound_rows_check.h"
#include "settings_fixture.h"
#include <QCheckBox>
#include <QGroupBox>

namespace {

// Each test reaches the window through window(). The first call loads it, so tests set mf before
// that call and the new window shows their values.
class Settings2 : public SettingsTest {
protected:
    frmZZSettings2& window() { return Forms::get<frmZZSettings2>(); }
};

// The counts come from the dialog spec table rather than the widgets: 76 check boxes, 53 text
// boxes, one combo box and 12 disabled rows. Adding or removing a row in the table changes one of
// these numbers.
TEST_F(Settings2, TheWindowAsTheTableBuildsIt) {
    const settings::DialogSpec& spec = frmZZSettings2::dialogSpec();
    const bound_rows::Counts counts = bound_rows::countBound(spec);
    EXPECT_EQ(counts.checkBoxes, 76);
    EXPECT_EQ(counts.textBoxes, 53);
    EXPECT_EQ(counts.comboBoxes, 1);
    EXPECT_EQ(counts.disabled, 12);

    frmZZSettings2& w = window();
    // Checks the caption, the ten tab titles in order and the three button names. The titles " ."
    // and "." belong to the fifth and tenth tabs.
    bound_rows::expectWindowFrame(w, "Settings 2",
                                  {"Channel 2 a", "Channel 2 b", "Direction Assistants 2 a",
                                   "Direction Assistants 2 b", " .", "Indicators 2 a", "Indicators 2 b",
                                   "Indicators 2 c", "Indicators 2 d", "."},
                                  {"cmdSettingsOK2", "cmdGoForOne", "cmdSaveSettings"});
    // Tab indices are zero-based, so 4 and 9 are the " ." and "." tabs, which must hold no widgets
    // at all.
    for (const int empty : {4, 9})
        EXPECT_TRUE(w.SSTab1->widget(empty)->findChildren<QWidget*>().isEmpty()) << empty;

    // Captions and tips that are easy to get wrong: trailing blanks, a leading apostrophe.
    EXPECT_EQ(w.control<QGroupBox>("fraOptimalTrackingFilter")->title(), "Optimal Tracking Filter (OTF) ");
    EXPECT_EQ(w.control<QGroupBox>("fraRuleOfEight")->title(), "Gann - Rule Of Eight (ROE) ");
    EXPECT_EQ(w.control<QGroupBox>("fraRAVI")->toolTip(), "Trend intensity indicator");
    EXPECT_EQ(w.control("chkGapIndicatorOnOff")->toolTip(),
              "'Measures the gaps from the previouse CloseK to HighK or LowK of today");
    EXPECT_EQ(w.control<QLabel>("Label28")->toolTip(),
              "How Much Of Spetrum Is Open or Filtered Away. Depend On Value Bumbier or Smooth");
    EXPECT_EQ(w.control<QLabel>("Label57")->text(), "SRSI Over Sold Level");
    EXPECT_EQ(w.control<QCheckBox>("chkTODSWVStaticTradingSystemtOnOff")->text(),
              "TODSWV Static Trading Systemt On Off");

    // Each name is streamed into the failure message, so a wrong entry is reported by name. Labels
    // are listed beside the boxes they caption, so greying covers the caption as well as the
    // input.
    for (const char* greyed : {"chkCycleFFTSummiertOnOff",
                               "chkOTFDynamicTradingSys1OnOff",
                               "chkChannelWeightedOnOff2",
                               "chkChannelWeightedOnOff3",
                               "txtChTvpWghTimePeriode2",
                               "txtChTvpWghTimePeriode3",
                               "txtCh2TvpWghSDV",
                               "txtCh3TvpWghSDV",
                               "txtGUBIGapFactor",
                               "txtValueChartLongAlertLevel",
                               "txtValueChartShortAlertLevel",
                               "cmbValueChartDisplayScreen",
                               "Label46",
                               "Label47",
                               "Label63",
                               "Label64",
                               "lblGapFactor",
                               "Label51",
                               "Label52",
                               "lblValueChartDisplayScreen"})
        EXPECT_FALSE(w.control(greyed)->isEnabled()) << greyed;
    // Channel 1's period box and its label stay enabled, unlike the greyed channel 2 and 3 columns
    // above.
    EXPECT_TRUE(w.control("txtChTvpWghTimePeriode1")->isEnabled());
    EXPECT_TRUE(w.control("Label45")->isEnabled());

    // The display-screen list is greyed yet still filled: four entries, checked at both ends.
    auto* screens = w.control<QComboBox>("cmbValueChartDisplayScreen");
    ASSERT_EQ(screens->count(), 4);
    EXPECT_EQ(screens->itemText(0), "ScreenMain");
    EXPECT_EQ(screens->itemText(3), "ScreenIndicator2");
}

TEST_F(Settings2, EveryControlShowsAndWritesItsOwnVariable) {
    frmZZSettings2& w = window();
    // The helper gets the window's refresh, Setting2MainControl, as its callback for re-reading mf
    // into the controls.
    bound_rows::checkEveryBoundRow(w, mf, [&w] { w.Setting2MainControl(); });
}

// The two profiles are compared byte for byte. A handler that a refresh fires and that writes back
// a converted or rounded value would show up as a difference.
TEST_F(Settings2, RefreshingChangesNoVariable) {
    const QString before = file("before.csv"), after = file("after.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, before));
    frmZZSettings2& w = window();
    w.Setting2MainControl();
    ASSERT_TRUE(writeAnalysisProfile(mf, after));
    EXPECT_EQ(readAll(after), readAll(before));
}

TEST_F(Settings2, OkAndApplyWithoutPriceFilesRunsNothingAndCloses) {
    // The price-file list must be empty for this case. With it empty, OK and Apply unloads the
    // window instead of running anything.
    ASSERT_TRUE(mf.fileListerBox.names().isEmpty());
    settings::showSettings2();
    window().okAndApplyButton->click();
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings2>());
}

TEST_F(Settings2, TheRefreshShowsItsMessagesAroundTheControls) {
    frmZZSettings2& w = window();
    // window() runs first, so the messages from loading are dropped here. Only the two messages
    // from this refresh remain, in order.
    shown.clear();
    w.Setting2MainControl();
    EXPECT_EQ(shown, QStringList({"Setting 2 Controls Refresh calculation ...",
                                  "Setting 2 Controls Refresh calculation, completed"}));
}

TEST_F(Settings2, TheSmoothedRsiLevelBoxesCrossOver) {
    // The two levels get different values so the crossing is visible: the over-sold box shows
    // SRSIOverBoughtLevel (20) and the over-bought box shows SRSIOverSoldLevel (80).
    mf.SRSIOverBoughtLevel = 20;
    mf.SRSIOverSoldLevel = 80;
    frmZZSettings2& w = window();
    EXPECT_EQ(w.text("txtSmoothRSOverSoldValue"), "20");
    EXPECT_EQ(w.text("txtSmoothRSOverBoughtValue"), "80");
    showTab(w, 6);
    auto* overSold = w.control<QLineEdit>("txtSmoothRSOverSoldValue");
    overSold->selectAll();
    // Typing 25 into the over-sold box lands in SRSIOverBoughtLevel, and SRSIOverSoldLevel keeps
    // 80. The refresh after it shows 25 in the same box, so the binding is crossed both ways.
    QTest::keyClicks(overSold, "25");
    EXPECT_EQ(mf.SRSIOverBoughtLevel, 25);
    EXPECT_EQ(mf.SRSIOverSoldLevel, 80);
    w.Setting2MainControl();
    EXPECT_EQ(w.text("txtSmoothRSOverSoldValue"), "25");
}

TEST_F(Settings2, TypedSpansRoundOnlyInTheIntegerBoxes) {
    frmZZSettings2& w = window();
    struct Case {
        const char* box;
        const char* typed;
        // The variable is read through a lambda, so each case can name a field of a different type
        // and still compare as a double.
        std::function<double()> stored;
        double expected;
    };
    const Case cases[] = {
        {"txtSRSITimeSpan", "14.5", [&] { return double(mf.SRSITimeSpan); }, 14},
        {"txtSRSITimeSpan", "15.5", [&] { return double(mf.SRSITimeSpan); }, 16},
        {"txtFFTFrequencyCutOffValue", "2.5", [&] { return double(mf.FFTFrequencyCutOffValue); }, 2},
        {"txtFFTFrequencyCutOffValue", "3.5", [&] { return double(mf.FFTFrequencyCutOffValue); }, 4},
        {"txtRVITimeSpan", "14.5", [&] { return mf.RVITimeSpan; }, 14.5},
        {"txtKeltnerMAWSpan", "2.5", [&] { return mf.KeltnerMAWSpan; }, 2.5},
    };
    for (const Case& c : cases) {
        auto* box = w.control<QLineEdit>(c.box);
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(c.stored(), c.expected) << c.box << " " << c.typed;
    }
}

// Only channel 1's period box accepts typing, and it writes CeMAWChannel1TimeSpan. The stored
// periods 30 and 40 for channels 2 and 3 stay as they were.
TEST_F(Settings2, TheFirstWeightedChannelAloneTakesInput) {
    mf.ChTvpWghTimePeriode2 = 30;
    mf.ChTvpWghTimePeriode3 = 40;
    mf.Ch2TvpWghSDV = 1.5;
    mf.CeMAWChannel1ChartIndicatorOnOff = 0;
    frmZZSettings2& w = window();
    showTab(w, 1);
    auto* first = w.control<QLineEdit>("txtChTvpWghTimePeriode1");
    first->selectAll();
    QTest::keyClicks(first, "5");
    EXPECT_EQ(mf.CeMAWChannel1TimeSpan, 5);
    EXPECT_EQ(mf.ChTvpWghTimePeriode2, 30);
    EXPECT_EQ(mf.ChTvpWghTimePeriode3, 40);
    // The greyed columns show their values and refuse typing.
    EXPECT_EQ(w.text("txtChTvpWghTimePeriode2"), "30");
    EXPECT_EQ(w.text("txtCh2TvpWghSDV"), "1.5");
    QTest::keyClicks(w.control("txtChTvpWghTimePeriode2"), "9");
    EXPECT_EQ(mf.ChTvpWghTimePeriode2, 30);

    // Clicking the greyed channel 2 switch leaves its variable at 0. The channel 1 chart indicator
    // switch changes only its own variable and leaves the static trading system switch alone.
    mf.ChannelWeightedOnOff2 = 0;
    clickBox(w.control("chkChannelWeightedOnOff2"));
    EXPECT_EQ(mf.ChannelWeightedOnOff2, 0);
    const int16_t before = mf.CeMAWChannelStaticTradingSystemOnOff;
    clickBox(w.control("chkCeMAWChannel1ChartIndicatorOnOff"));
    EXPECT_EQ(mf.CeMAWChannel1ChartIndicatorOnOff, 1);
    EXPECT_EQ(mf.CeMAWChannelStaticTradingSystemOnOff, before);
}

TEST_F(Settings2, TheDisplayScreenShowsAnyStoredNameAndKeepsIt) {
    // The name is not among the list's four entries, yet it is shown as the list's text, and a
    // refresh writes it back unchanged instead of picking an entry.
    mf.ValueChartDisplayScreen = "NoSuchScreen";
    frmZZSettings2& w = window();
    EXPECT_EQ(w.text("cmbValueChartDisplayScreen"), "NoSuchScreen");
    w.Setting2MainControl();
    EXPECT_EQ(mf.ValueChartDisplayScreen, "NoSuchScreen");
}

TEST_F(Settings2, LevelsAndSpansAreStoredAsTyped) {
    frmZZSettings2& w = window();
    // Over-sold above over-bought, a shorter span longer than the longer one, a negative span.
    w.setText("txtRVIOverSoldLevel", "90");
    w.setText("txtRVIOverBoughtLevel", "10");
    w.setText("txtRAVIShorterTimeSpan", "200");
    w.setText("txtRAVILongerTimeSpan", "-7");
    w.setText("txtKeltnerChannelSTD", "0");
    EXPECT_EQ(mf.RVIOverSoldLevel, 90);
    EXPECT_EQ(mf.RVIOverBoughtLevel, 10);
    EXPECT_EQ(mf.RAVIShorterTimeSpan, 200);
    EXPECT_EQ(mf.RAVILongerTimeSpan, -7);
    EXPECT_EQ(mf.KeltnerChannelSTD, 0);
}

TEST_F(Settings2, TheAnalysisWindowOpensIt) {
    ASSERT_TRUE(mf.mSettings2->isEnabled());
    // Both ways in are exercised, the menu action and the command button. 21 is set before the
    // first opening so the loaded window shows it.
    mf.SRSITimeSpan = 21;
    mf.mSettings2->trigger();
    ASSERT_TRUE(Forms::isLoaded<frmZZSettings2>());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().text("txtSRSITimeSpan"), "21");
    // An open window is only brought into view, not refreshed.
    mf.SRSITimeSpan = 30;
    ASSERT_TRUE(mf.cmdSettings2->isEnabled());
    mf.cmdSettings2->click();
    EXPECT_EQ(window().text("txtSRSITimeSpan"), "21");
    // settingsOk unloads the window, so the next click builds it anew from mf and shows 30.
    window().settingsOk();
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings2>());
    mf.cmdSettings2->click();
    EXPECT_EQ(window().text("txtSRSITimeSpan"), "30");
}

TEST_F(Settings2, AProfileLoadClosesItAndReopeningShowsTheLoadedValues) {
    settings::joinProfileActivation();
    const mainframe::MainframeVariables before = mf;
    // The profile carries WilliamsRTimeSpan 33 while mf is restored, so the window opened next
    // shows the old value and only the file holds 33.
    mf.WilliamsRTimeSpan = 33;
    const QString path = file("settings2.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    // Assigning through the base-class reference restores only the MainframeVariables part of mf.
    static_cast<mainframe::MainframeVariables&>(mf) = before;

    settings::showSettings2();
    EXPECT_NE(window().text("txtWilliamsRTimeSpan"), "33");
    // Loading while the window is open unloads it and runs this window's settings activation, as
    // the status message shows. Reopening then reads 33 from mf.
    ReadSettingsQuintaroMainControl(mf, path);
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings2>());
    EXPECT_TRUE(shown.contains("Settings Activation in Setting2MainControl calculation ..."));
    settings::showSettings2();
    EXPECT_EQ(window().text("txtWilliamsRTimeSpan"), "33");
}

} // namespace
