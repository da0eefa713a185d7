/*
 * Tests of the Settings 1 window and its binding to the mainframe variables of the SettingsTest
 * fixture's `mf`. Fetching the window loads it, and its load runs the refresh that copies every
 * bound variable into its control. A control handler writes a valid text or Value back and refuses
 * the rest. The cases cover the table-built layout, every one of the 150 bound rows, the rules of
 * the draw-style group, grayed switches, the quick data window, the screen heights, and the date
 * boxes the walk-forward chain writes. Further cases cover the menu and button that open the
 * window, a profile load that closes it, and a change that reaches the next run's chart.
 */
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_filter_befor_load_price_data.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/settings/settings_controls.h"
#include "analysis/settings/settings_windows.h"
#include "analysis/window/frm_quick_data.h"
#include "analysis/window/quick_view_list.h"
#include "headless_analysis.h"
#include "platform/picture_box.h"
#include "settings_fixture.h"
#include <QAction>
#include <QGroupBox>
#include <QSet>

namespace {

using mainframe::VarType;

// Fixture for the Settings 1 cases; window() fetches the window through Forms::get, which loads
// it, and so refreshes it, when it is not loaded yet.
class Settings1 : public SettingsTest {
protected:
    frmZZSettings1& window() { return Forms::get<frmZZSettings1>(); }
    // The draw-style group all off, so a case sets only the switches it names.
    void noDrawStyle() {
        mf.DrawCloseKLineInPointsOnOff = 0;
        mf.PaintHighLowLines = 0;
        mf.HOLC = 0;
        mf.ChandleStick = 0;
        mf.TovrinschePolygone = 0;
    }
};

TEST_F(Settings1, TheWindowAsTheTableBuildsIt) {
    const settings::DialogSpec& spec = frmZZSettings1::dialogSpec();
    EXPECT_TRUE(settings::tableProblems(spec).isEmpty())
        << settings::tableProblems(spec).join("; ").toStdString();
    // Counts the rows with a nonzero refresh, the rows bound to a variable; the same 150 are then
    // checked one by one in the next case.
    int bound = 0;
    for (const settings::ControlRow& row : spec.rows)
        bound += row.refresh > 0 ? 1 : 0;
    EXPECT_EQ(bound, 150);

    frmZZSettings1& w = window();
    EXPECT_EQ(w.windowTitle(), "Settings 1");
    EXPECT_TRUE(w.unhandledSpecials().isEmpty()) << w.unhandledSpecials().join(", ").toStdString();
    // The expected tab captions keep the design's spelling, with its "." separator tabs and the
    // leading space of " Channel 1 a".
    const QStringList tabs = {
        "Data Display I a", "Data Display 1 b", ".", " Channel 1 a",          "Channel 1 b",          ".",
        "Indicators 1 a",   "Indicators 1 b",   ".", "Volume Indicators 1 a", "Volume Indicators 1 b"};
    ASSERT_EQ(w.SSTab1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(w.SSTab1->tabText(i), tabs[i]);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.settingsOkButton->objectName(), "cmdSettingsOK");
    EXPECT_EQ(w.okAndApplyButton->objectName(), "cmdGoForOne");
    EXPECT_EQ(w.saveSettingsButton->objectName(), "cmdSaveSettings");
    EXPECT_EQ(w.control<QLabel>("Label21")->text(), "End Chart Date ");
    EXPECT_EQ(w.control("txtMarkDataPeriodeDate")->toolTip(),
              "Enter a date to mark the data period (ex. \"20040112\")");
    EXPECT_EQ(w.control<QGroupBox>("freTypicalStandartChannel")->toolTip(),
              "Typical Standart Channel Analysis. Caution the newest data is dynamic.");
    EXPECT_EQ(
        w.control<QLabel>("lblForceIndexVolumeDivider")->toolTip(),
        "Use if indicator is not drawn. Will break down big volume in x Dividers. Example 1000000 = For "
        "Millions");
    // Controls the user cannot change; the controls without a variable keep their design state.
    for (const char* name :
         {"chkPeriodenFormatOnOff", "Check1", "txtScreenMainyMainInterval", "txtScreenMainySubInterval",
          "chkChannelTVC2OnOff", "chkChannelTVC3OnOff", "txtTS2BMC", "txtTS3BMC", "txtCh2BMStdValue",
          "txtCh3BMStdValue", "Label15", "Label19", "chkDrawMAWRiskIndicatorOnOff",
          "chkDrawMovingAverageSimpleSTSSignalOnOff"})
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
    // Controls without a variable keep their design state: the text "Text2" and the Value 0.
    EXPECT_EQ(w.text("txtScreenMainyMainInterval"), "Text2");
    EXPECT_EQ(w.value("Check1"), 0);
}

// Every bound row: the refresh shows its variable; a valid text or Value is written back; a text that
// does not fit the variable's type is refused and changes nothing.
TEST_F(Settings1, EveryBoundControlShowsAndWritesItsVariable) {
    // The draw-style switches are cleared first, because that group changes its other boxes when
    // one of them is set, which would upset the per-row checks.
    noDrawStyle();
    frmZZSettings1& w = window();
    int checked = 0;
    for (const settings::ControlRow& row : frmZZSettings1::dialogSpec().rows) {
        if (row.refresh == 0) continue;
        ++checked;
        const QString name = QString::fromLatin1(row.name);
        const std::string n = row.name;
        // Resolves the row's variable id to a typed reference into mf: integer, real or text
        // points at the variable, and type() tells which of them applies.
        const mainframe::VariableRef v = mainframe::variableRef(mf, *row.variable.id());
        // A check box: a 1 in the variable shows after a refresh, setValue writes 0 and 1 back,
        // and the last setValue leaves the switch at 0 for the rows that follow.
        if (row.kind == settings::ControlKind::CheckBox) {
            *v.integer = 1;
            w.Setting1MainControl();
            EXPECT_EQ(w.value(name), 1) << n;
            EXPECT_EQ(*v.integer, 1) << n;
            w.setValue(name, 0);
            EXPECT_EQ(*v.integer, 0) << n;
            w.setValue(name, 1);
            EXPECT_EQ(*v.integer, 1) << n;
            w.setValue(name, 0);
            continue;
        }
        switch (v.type()) {
        case VarType::String:
            *v.text = "#.000";
            w.Setting1MainControl();
            EXPECT_EQ(w.text(name), "#.000") << n;
            w.setText(name, "abc");
            EXPECT_EQ(*v.text, "abc") << n;
            w.setText(name, "");
            EXPECT_EQ(*v.text, "") << n;
            break;
        case VarType::Date:
            *v.real = vb::dateSerial(2004, 1, 12);
            w.Setting1MainControl();
            // Dates show as day.month.year; "2004-13-45" is no valid date, so the variable keeps 3
            // Feb 2006.
            EXPECT_EQ(w.text(name), "12.01.2004") << n;
            w.setText(name, "03.02.2006");
            EXPECT_EQ(*v.real, vb::dateSerial(2006, 2, 3)) << n;
            w.setText(name, "2004-13-45");
            EXPECT_EQ(*v.real, vb::dateSerial(2006, 2, 3)) << n;
            break;
        case VarType::Double:
            *v.real = 1234.25;
            w.Setting1MainControl();
            EXPECT_EQ(w.text(name), "1234.25") << n;
            w.setText(name, "41.5");
            EXPECT_EQ(*v.real, 41.5) << n;
            // An empty text, a trailing letter, a comma decimal and a lone minus are each refused
            // and leave 41.5.
            for (const char* refused : {"", "12a", "12,5", "-"}) {
                w.setText(name, refused);
                EXPECT_EQ(*v.real, 41.5) << n << " " << refused;
            }
            break;
        default: // Integer
            *v.integer = 77;
            w.Setting1MainControl();
            EXPECT_EQ(w.text(name), "77") << n;
            // A fractional text is rounded to the integer type, a half going to the even
            // neighbour: 41.5 gives 42 and 40.5 gives 40.
            w.setText(name, "41.5");
            EXPECT_EQ(*v.integer, 42) << n;
            w.setText(name, "40.5");
            EXPECT_EQ(*v.integer, 40) << n;
            for (const char* refused : {"", "12a", "12,5", "-"}) {
                w.setText(name, refused);
                EXPECT_EQ(*v.integer, 40) << n << " " << refused;
            }
        }
    }
    // Proves the loop reached every bound row rather than skipping any of them.
    EXPECT_EQ(checked, 150);
}

// Fetching the window runs its refresh: with polygons on, the refresh moves the drawing spacing
// from 1 to 4, and its start and completion messages come first and last.
TEST_F(Settings1, TheRefreshShowsItsMessagesAndSetsTheDrawingSpacing) {
    noDrawStyle();
    mf.TovrinschePolygone = 1;
    mf.ZeichnungsAbstand = 1;
    shown.clear();
    window();
    EXPECT_EQ(mf.ZeichnungsAbstand, 4);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), "Setting 1 Controls Refresh calculation ...");
    EXPECT_EQ(shown.last(), "Setting 1 Controls Refresh calculation, completed");
}

// One row of the draw-style table: the five switches before, an optional box the user clicks, the
// five boxes expected afterwards, and the expected drawing spacing.
struct StyleCase {
    const char* what;
    int close, highLow, holc, chandle, polygon; // the switches before
    const char* click;                          // a box the user clicks afterwards, or nullptr
    int boxes[5];                               // Close, HighLow, HOLC, Chandle, Polygon shown afterwards
    // The value mf.ZeichnungsAbstand must hold after the load and any click.
    int spacing;
};

TEST_F(Settings1, TheDrawStyleGroupKeepsItsBoxesApart) {
    const char* boxes[] = {"chkPaintCloseLine", "chkPaintHighLowLines", "chkHOLC", "chkChandleStick",
                           "chkTovrinschePolygone"};
    // Loading alone settles conflicting switches, e.g. HOLC and candle sticks both at 1 leave only
    // HOLC with spacing 5; a click then applies the group's rules, e.g. the close line over candle
    // sticks clears the candle sticks and sets spacing 1.
    const StyleCase cases[] = {
        {"opening with HOLC and candle sticks", 0, 0, 1, 1, 0, nullptr, {0, 0, 1, 0, 0}, 5},
        {"opening with the close line and polygons", 1, 0, 0, 0, 1, nullptr, {1, 0, 0, 0, 0}, 4},
        {"opening with polygons only", 0, 0, 0, 0, 1, nullptr, {0, 0, 0, 0, 1}, 4},
        {"opening with candle sticks and lines", 1, 1, 0, 1, 0, nullptr, {0, 0, 0, 1, 0}, 5},
        {"checking HOLC over candle sticks", 0, 0, 0, 1, 0, "chkHOLC", {0, 0, 1, 0, 0}, 5},
        {"checking the close line over candle sticks",
         0,
         0,
         0,
         1,
         0,
         "chkPaintCloseLine",
         {1, 0, 0, 0, 0},
         1},
        {"unchecking polygons", 0, 0, 0, 0, 1, "chkTovrinschePolygone", {0, 0, 0, 0, 0}, 4},
        {"HOLC with the close line", 1, 0, 0, 0, 0, "chkHOLC", {1, 0, 1, 0, 0}, 5},
        {"HOLC with the high-low lines", 0, 1, 1, 0, 0, nullptr, {0, 1, 1, 0, 0}, 5},
        // A style checked over a line style stays checked and sets its own spacing.
        {"candle sticks over the close line", 1, 0, 0, 0, 0, "chkChandleStick", {0, 0, 0, 1, 0}, 5},
        {"polygons over the high-low lines", 0, 1, 0, 0, 0, "chkTovrinschePolygone", {0, 0, 0, 0, 1}, 4},
        {"candle sticks over HOLC and the close line", 1, 0, 1, 0, 0, "chkChandleStick", {0, 0, 0, 1, 0}, 5},
    };
    // Each case sets the switches, loads the window, optionally clicks on the first tab, then
    // compares every box and its variable, and finally the spacing.
    for (const StyleCase& c : cases) {
        mf.DrawCloseKLineInPointsOnOff = int16_t(c.close);
        mf.PaintHighLowLines = int16_t(c.highLow);
        mf.HOLC = int16_t(c.holc);
        mf.ChandleStick = int16_t(c.chandle);
        mf.TovrinschePolygone = int16_t(c.polygon);
        frmZZSettings1& w = window();
        if (c.click) {
            showTab(w);
            clickBox(w.control(c.click));
        }
        int16_t* switches[] = {&mf.DrawCloseKLineInPointsOnOff, &mf.PaintHighLowLines, &mf.HOLC,
                               &mf.ChandleStick, &mf.TovrinschePolygone};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(w.value(boxes[i]), c.boxes[i]) << c.what << ": " << boxes[i];
            EXPECT_EQ(*switches[i], c.boxes[i]) << c.what << ": " << boxes[i];
        }
        EXPECT_EQ(mf.ZeichnungsAbstand, c.spacing) << c.what;
        // Unloading makes the next case's window() load a fresh window, whose load runs the
        // refresh on that case's switches.
        Forms::unload<frmZZSettings1>();
    }
}

// A Value of 2 is a grayed switch: the box shows 2 and the variable keeps 2, the spacing goes from
// 5 to 1, the quick data window stays unloaded and the list stays hidden.
TEST_F(Settings1, AGrayedSwitchRunsOnlyTheStepsThatDoNotNeedAValueOfOne) {
    noDrawStyle();
    mf.ChandleStick = 2;
    mf.ShowQuickData = 2;
    mf.QuickViewDataListOnOff = 2;
    mf.ZeichnungsAbstand = 5;
    mf.lstData->setVisible(false);
    frmZZSettings1& w = window();
    EXPECT_EQ(w.value("chkChandleStick"), 2);
    EXPECT_EQ(mf.ChandleStick, 2);
    EXPECT_EQ(mf.ZeichnungsAbstand, 1);
    EXPECT_FALSE(Forms::isLoaded<frmQuickData>());
    EXPECT_TRUE(mf.lstData->isHidden());
    EXPECT_EQ(mf.ShowQuickData, 2);
}

TEST_F(Settings1, TheQuickDataWindowAndTheQuickViewList) {
    mf.ShowQuickData = 1;
    mf.QuickLeft = 1500;
    mf.QuickTop = 3000;
    mf.QuickViewDataListOnOff = 0;
    mf.lstData->setVisible(true);
    frmZZSettings1& w = window();
    ASSERT_TRUE(Forms::isLoaded<frmQuickData>());
    frmQuickData& quick = Forms::get<frmQuickData>();
    EXPECT_FALSE(quick.isHidden());
    // The stored position is divided by 15: 1500 gives x 100 and 3000 gives y 200.
    EXPECT_EQ(quick.pos(), QPoint(100, 200));
    // A list the switch leaves as it is.
    EXPECT_FALSE(mf.lstData->isHidden());

    w.setValue("chkShowQuickData", 0);
    EXPECT_EQ(mf.ShowQuickData, 0);
    EXPECT_FALSE(Forms::isLoaded<frmQuickData>());
    w.setValue("chkQuickViewDataListOnOff", 1);
    EXPECT_EQ(mf.QuickViewDataListOnOff, 1);
    EXPECT_FALSE(mf.lstData->isHidden());
    w.setValue("chkQuickViewDataListOnOff", 0);
    EXPECT_TRUE(mf.lstData->isHidden());
}

// Each run of the height box's handler records Screen2Hight; typing "1500" into the selected text
// runs it once per keystroke, giving 1, 15, 150 and 1500.
TEST_F(Settings1, ScreenHeightsTakeEffectAtEachKeystroke) {
    frmZZSettings1& w = window();
    showTab(w, 1);
    QLineEdit* box = w.txtScreen2Hight;
    box->selectAll();
    QStringList heights;
    QObject::connect(&w, &settings::SettingsDialog::handled, [&](const QString& name) {
        if (name == "txtScreen2Hight") heights << QString::number(mf.Screen2Hight);
    });
    QTest::keyClicks(box, "1500");
    EXPECT_EQ(heights, QStringList({"1500", "1", "15", "150", "1500"}).mid(1));
    EXPECT_EQ(mf.Screen2Hight, 1500);
    // A height of 1500 gives 1500 / 15 = 100 px, and the screens below are moved to follow the new
    // height.
    EXPECT_EQ(mf.ScreenVolumeWidget->height(), 100);
    EXPECT_EQ(mf.ScreenIndicatorWidget->y(), mf.ScreenVolumeWidget->y() + 100);
    EXPECT_EQ(mf.freTools->y(), mf.ScreenIndicator2Widget->y() + mf.ScreenIndicator2Widget->height());

    // Clearing the box to retype it, or a letter, leaves the screen and its variable as they are.
    box->clear();
    // Neither an empty box nor a letter is a height, so the handler leaves the variable and the
    // screen as they were.
    QTest::keyClicks(box, "x");
    EXPECT_EQ(mf.Screen2Hight, 1500);
    EXPECT_EQ(mf.ScreenVolumeWidget->height(), 100);
}

TEST_F(Settings1, EveryRefreshSizesTheScreensFromTheirVariables) {
    // The box already shows the design text "4284", so no handler runs for it: the screen still
    // takes the stored height.
    mf.Screen1Hight = 4284;
    mf.Screen3Hight = 3000;
    mf.ScreenMainWidget->resize(mf.ScreenMainWidget->width(), 50);
    frmZZSettings1& w = window();
    EXPECT_EQ(w.text("txtScreen1Hight"), "4284");
    // The heights are divided by 15 and rounded: 4284 gives 285.6, so 286 px, and 3000 gives 200
    // px.
    EXPECT_EQ(mf.ScreenMainWidget->height(), 286);
    EXPECT_EQ(mf.ScreenIndicatorWidget->height(), 200);
    EXPECT_EQ(mf.ScreenVolumeWidget->y(), mf.ScreenMainWidget->y() + 286);
    EXPECT_EQ(mf.ScreenMain.heightPx(), 286);
}

TEST_F(Settings1, RightEdgeFreeSpaceReadsItsLeadingNumberWithAPoint) {
    frmZZSettings1& w = window();
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, int>>{
             {"2.5", 2}, {"3.5", 4}, {"12", 12}, {"12,5", 12}, {"abc", 12}, {"", 12}}) {
        // The leading number is read up to the first character that does not fit, with a point as
        // decimal mark and a half going to the even neighbour: "2.5" gives 2, "3.5" gives 4,
        // "12,5" gives 12; "abc" and "" leave 12.
        w.setText("txtSetValueRightEdgeFreeSpace", text);
        EXPECT_EQ(mf.RightEdgeFreeSpace, expected) << text;
    }
}

TEST_F(Settings1, TypingStopsAtTheLimitsButShowingNeverCuts) {
    mf.LOWedgeFREEspace = 12.75;
    frmZZSettings1& w = window();
    // Showing a stored value never cuts it, so 12.75 appears whole and the variable stays
    // unchanged.
    EXPECT_EQ(w.text("txtLowEdgeFreeSpace"), "12.75");
    EXPECT_EQ(mf.LOWedgeFREEspace, 12.75);
    showTab(w, 1);
    auto* grid = w.control<QLineEdit>("txtGridLineNumbers");
    grid->clear();
    QTest::keyClicks(grid, "123");
    // Typing stops at the box's limit, so "123" keeps only "12", which the handler writes to the
    // variable.
    EXPECT_EQ(grid->text(), "12");
    EXPECT_EQ(mf.GridLineNumbers, 12);
}

TEST_F(Settings1, AClickOnTheWindowOnlyRepaintsIt) {
    frmZZSettings1& w = window();
    showTab(w);
    const QStringList before = profile::profileLines(mf);
    HandlerLog log;
    // The log records the name of every control handler that runs; a click on the window's
    // background must run none and leave every profile line as it was.
    record(w, log);
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(profile::profileLines(mf), before);
}

TEST_F(Settings1, TheWalkForwardDayLoopAndTheTradingGameWriteItsControls) {
    settings::joinProfileActivation();
    settings::joinDateBoxes(mf);
    mf.ManualPredictionDateValue = vb::dateSerial(2006, 3, 7);
    mf.ALPDNewestDataDateValidationFilterValue = vb::dateSerial(2006, 3, 7);
    shown.clear();
    mainframe::ChainRun run;
    // The chain hooks write the variables through the date boxes, loading Settings 1 hidden and
    // running its refresh, as the refresh message in shown proves.
    mainframe::runChainHook(mf, run, mainframe::ChainHookId::txtManualPredictionDateValue);
    mainframe::runChainHook(mf, run, mainframe::ChainHookId::txtALPDNewestDataDateValidationFilterValue);
    ASSERT_TRUE(Forms::isLoaded<frmZZSettings1>());
    EXPECT_TRUE(Forms::get<frmZZSettings1>().isHidden());
    EXPECT_EQ(Forms::get<frmZZSettings1>().text("txtManualPredictionDateValue"), "07.03.2006");
    EXPECT_EQ(Forms::get<frmZZFilterAfterLoadPriceData>().text("txtALPDNewestDataDateValidationFilterValue"),
              "07.03.2006");
    EXPECT_TRUE(shown.contains("Setting 1 Controls Refresh calculation ..."));
    EXPECT_EQ(mf.ManualPredictionDateValue, vb::dateSerial(2006, 3, 7));
    // The loop's next day goes through the box into the variable.
    mf.ManualPredictionDateValue = vb::dateSerial(2006, 3, 8);
    mainframe::runChainHook(mf, run, mainframe::ChainHookId::txtManualPredictionDateValue);
    EXPECT_EQ(Forms::get<frmZZSettings1>().text("txtManualPredictionDateValue"), "08.03.2006");
    EXPECT_NE(mainframe::chainHooks()[size_t(mainframe::ChainHookId::txtManualPredictionDateValue)].run,
              nullptr);

    // After all forms are destroyed, setEndChartDateOnOff still reaches the new mainframe and
    // loads Settings 1 again.
    Forms::destroyAll();
    frmZZMainframe& again = Forms::get<frmZZMainframe>();
    again.ManualPredictionDateOnOff = 0;
    settings::setEndChartDateOnOff(1);
    EXPECT_EQ(again.ManualPredictionDateOnOff, 1);
    EXPECT_TRUE(Forms::isLoaded<frmZZSettings1>());
    settings::setEndChartDateOnOff(0);
    EXPECT_EQ(again.ManualPredictionDateOnOff, 0);
}

// The date boxes show the walk-forward days of the analysis object the settings windows show: a
// walk-forward test of another object leaves the boxes and this object's end chart date and newest
// date as they were, and its own days stay its own.
TEST_F(Settings1, AnotherObjectsWalkForwardLeavesTheDateBoxesAlone) {
    settings::joinProfileActivation();
    settings::joinDateBoxes(mf);
    mf.ManualPredictionDateValue = vb::dateSerial(2006, 3, 7);
    mf.ALPDNewestDataDateValidationFilterValue = vb::dateSerial(2006, 3, 8);
    mainframe::ChainRun run;
    mainframe::runChainHook(mf, run, mainframe::ChainHookId::txtManualPredictionDateValue);
    mainframe::runChainHook(mf, run, mainframe::ChainHookId::txtALPDNewestDataDateValidationFilterValue);
    frmZZSettings1& settings1 = Forms::get<frmZZSettings1>();
    frmZZFilterAfterLoadPriceData& afterLoad = Forms::get<frmZZFilterAfterLoadPriceData>();

    const QString prices = folderWith("other", {});
    // Another analysis object reads its own folder with a 60-bar price file, walking forward from
    // 1 to 3 March 2010.
    writeAll(prices + "/WAV.csv", wavyPriceFile(60, 0.3));
    RecordingReporter reporter;
    const std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(reporter);
    settings::joinDateBoxes(*other); // the windows show `mf`: nothing of `other` reaches them
    other->HistoricDataFolderVSQT = prices + "/";
    other->fileListerBox.setPath(prices);
    other->aFileName = "WAV.csv";
    other->RWFTRealWalkForwardTestOnOff = 1;
    other->ManualPredictionDateOnOff = 1;
    other->RollBackTestStartDate = vb::dateSerial(2010, 3, 1);
    other->RollBackTestEndDate = vb::dateSerial(2010, 3, 3);
    other->RWFTStartYear = "2010";
    other->RWFTStartMonth = "3";
    other->RWFTStartDay = "1";
    other->RWFTEndYear = "2010";
    other->RWFTEndMonth = "3";
    other->RWFTEndDay = "3";
    other->ManualPredictionDateValue = vb::dateSerial(2010, 2, 1);
    mainframe::GoForOneMainControl(*other, prices + "/WAV.csv");

    // One completion message for each of the three walk days.
    EXPECT_EQ(reporter.shown.count("Main Control calculation, Completed.\r\nSystem Ready."), 3);
    // The other object's newest date ends on the walk's last day, while its end chart date goes
    // back to its own 1 Feb 2010.
    EXPECT_EQ(other->ALPDNewestDataDateValidationFilterValue, vb::dateSerial(2010, 3, 3));
    EXPECT_EQ(other->ManualPredictionDateValue, vb::dateSerial(2010, 2, 1)) << "the walk gives its own back";
    EXPECT_EQ(mf.ManualPredictionDateValue, vb::dateSerial(2006, 3, 7));
    EXPECT_EQ(mf.ALPDNewestDataDateValidationFilterValue, vb::dateSerial(2006, 3, 8));
    EXPECT_EQ(settings1.text("txtManualPredictionDateValue"), "07.03.2006");
    EXPECT_EQ(afterLoad.text("txtALPDNewestDataDateValidationFilterValue"), "08.03.2006");
}

TEST_F(Settings1, OpenedFromTheMenuAndTheButtonAndClosedByAProfileLoad) {
    settings::joinProfileActivation();
    // The menu action opens the window without making it modal; OK unloads it, and the main
    // window's button opens it again.
    mf.mSettings1->trigger();
    ASSERT_TRUE(Forms::isLoaded<frmZZSettings1>());
    frmZZSettings1* w = &window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    QTest::mouseClick(w->settingsOkButton, Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings1>());
    QTest::mouseClick(mf.cmdSettings1, Qt::LeftButton);
    ASSERT_TRUE(Forms::isLoaded<frmZZSettings1>());
    EXPECT_TRUE(window().isVisible());

    // The variables are saved, two are changed and written to a profile, then restored, so that
    // only reading the profile can bring the changes back.
    const mainframe::MainframeVariables before = mf;
    mf.EMATimeSpan = 17.5;
    mf.Screen4Hight = 1800;
    const QString path = file("settings1.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    static_cast<mainframe::MainframeVariables&>(mf) = before;
    shown.clear();
    ReadSettingsQuintaroMainControl(mf, path);
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings1>());
    // Refreshed in place while open, then loaded again (its load refreshes it) and refreshed.
    EXPECT_EQ(shown.count("Setting 1 Controls Refresh calculation ..."), 3);
    // The profile's Screen4Hight of 1800 gives 1800 / 15 = 120 px.
    EXPECT_EQ(mf.ScreenIndicator2Widget->height(), 120);
    EXPECT_EQ(window().text("txtEMATimeSpan"), "17.5");
}

TEST_F(Settings1, AChangeShowsInTheNextRunsChart) {
    useDiaPrices();
    mf.RightEdgeFreeSpace = 0;

    frmZZSettings1& w = window();
    showTab(w);
    // The first apply unloads the window and sets the main screen's scale with no free space, the
    // width the second run is measured against.
    QTest::mouseClick(w.okAndApplyButton, Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings1>());
    const double bare = mf.ScreenMain.scaleWidth();

    frmZZSettings1& again = window();
    showTab(again, 1);
    again.txtSetValueRightEdgeFreeSpace->clear();
    QTest::keyClicks(again.txtSetValueRightEdgeFreeSpace, "100");
    QTest::mouseClick(again.okAndApplyButton, Qt::LeftButton);
    // A free space of 100 percent right of the last bar doubles the main screen's scale.
    EXPECT_EQ(mf.RightEdgeFreeSpace, 100);
    EXPECT_DOUBLE_EQ(mf.ScreenMain.scaleWidth(), 2 * bare);
}

TEST_F(Settings1, TheWalkForwardTestShowsEachDayInTheEndChartDateBox) {
    settings::joinProfileActivation();
    settings::joinDateBoxes(mf);
    useDiaPrices();
    mf.RWFTRealWalkForwardTestOnOff = 1;
    mf.RollBackTestStartDate = vb::dateSerial(2005, 1, 3);
    mf.RollBackTestEndDate = vb::dateSerial(2005, 1, 5);
    QStringList days;
    // Each message of the run records the end chart date box when it differs from the last
    // recorded day, so each walk day appears once.
    QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString&) {
        if (!Forms::isLoaded<frmZZSettings1>()) return;
        const QString day = Forms::get<frmZZSettings1>().text("txtManualPredictionDateValue");
        if (days.isEmpty() || days.last() != day) days << day;
    });
    const vb::DateSerial own = mf.ManualPredictionDateValue;
    mf.cmdGoForOne_Click();
    EXPECT_EQ(days.mid(0, 3), QStringList({"03.01.2005", "04.01.2005", "05.01.2005"}));
    // After the walk the end chart date is the user's own again, in the box as well.
    EXPECT_EQ(mf.ManualPredictionDateValue, own);
    EXPECT_EQ(Forms::get<frmZZSettings1>().text("txtManualPredictionDateValue"), vb::dateText(own));
    // The newest date box keeps the walk's last day, 5 Jan 2005, while the end chart date returns
    // to the user's own.
    EXPECT_EQ(Forms::get<frmZZFilterAfterLoadPriceData>().text("txtALPDNewestDataDateValidationFilterValue"),
              "05.01.2005");
    EXPECT_TRUE(Forms::get<frmZZSettings1>().isHidden());
}

} // namespace
