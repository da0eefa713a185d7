/*
 * Tests the signal evaluator settings at three levels. First the dialog spec table: each control
 * must map to a variable whose name it carries. Second, the SignalEvaluatorSettings model over a
 * MainframeVariables set, which reports through `message` and `setGridFontWidth` callbacks instead
 * of widgets. A refresh via SignalEvaluatorSetting1MainControl copies the variables into control
 * texts and applies their effects, edits write back at once under each control's rule, and the
 * date parts are checked for validity. Third, the real Qt window built by a headless analysis,
 * whose widgets are driven with QTest to check write-back, refresh before the window is first
 * shown, Tab order, and the frame buttons.
 */
#include "analysis/control/go_control.h"
#include "analysis/evaluation/walk_forward_dates.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/signal_evaluator_settings.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/control_table.h"
#include "headless_analysis.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using evaluator::SignalEvaluatorSettings;

namespace {

// The settings of a fresh analysis object with the start-up defaults.
struct Defaults {
    Defaults() {
        // Both default passes are run so the variables match those of a freshly started analysis.
        mainframe::assignVariableDefaults(v);
        mainframe::assignFixedDefaults(v);
    }
    mainframe::MainframeVariables v;
};

TEST(SignalEvaluatorSettingsTable, EveryControlIsBoundToAnExistingVariableOfItsKind) {
    const settings::DialogSpec& spec = evaluator::signalEvaluatorSettingsSpec();
    // tableProblems returns an empty list when the spec has no problems.
    EXPECT_EQ(settings::tableProblems(spec), QStringList());
    int bound = 0;
    for (const settings::ControlRow& row : spec.rows) {
        if (row.kind == settings::ControlKind::Frame) continue;
        ++bound;
        const QString name = QString::fromLatin1(row.name);
        const QString variable = mainframe::variableName(*row.variable.id());
        // Every control bears its variable's name behind its prefix, with one exception.
        if (name != "txtRowsToScanForSignals") {
            EXPECT_TRUE(name == "chk" + variable || name == "txt" + variable || name == "cmb" + variable)
                << name.toStdString();
        }
    }
    // A fixed count catches rows added to or dropped from the table without updating this test.
    EXPECT_EQ(bound, 67);
}

class SignalEvaluatorSettingsModel : public ::testing::Test {
protected:
    SignalEvaluatorSettingsModel() {
        // The callbacks capture messages and the grid font width, so the model is tested without a
        // window.
        s.message = [this](const QString& t) { messages << t; };
        s.setGridFontWidth = [this](double w) { fontWidth = w; };
    }
    Defaults d;
    mainframe::MainframeVariables& v = d.v;
    // Members are initialised in declaration order, so `d`, and with it `v`, exists before `s`
    // binds to `v`.
    SignalEvaluatorSettings s{v};
    QStringList messages;
    double fontWidth = 0;
};

TEST_F(SignalEvaluatorSettingsModel, RefreshShowsEveryVariableAndLeavesItsEffects) {
    v.RWFTStartDay = "1";
    v.RWFTStartMonth = "6";
    v.RWFTStartYear = "2005";
    v.MinimumLongSystemActiveFilterOnOff = 1;
    v.SEGridFontWide = 7;
    // The variables are set before the refresh, so the refresh must show them and apply their
    // effects: the font width and the start date built from day, month and year.
    s.SignalEvaluatorSetting1MainControl();
    EXPECT_EQ(messages.first(), "Signal Evaluator Settings calculation ...");
    EXPECT_EQ(messages.last(), "Signal Evaluator Settings calculation, completed");

    EXPECT_EQ(s.value("chkUserControlledSortAndRankMasterOnOff"), 1);
    EXPECT_EQ(s.value("chkBTHTSortRankOnOff"), 0);
    EXPECT_EQ(s.text("txtRWFTStartAccountBalance"), "100000");
    EXPECT_EQ(s.text("txtLongTradingSystemFilterValue"), "No Value");
    EXPECT_EQ(s.text("cmbRWFTOpenPositionDateFormat"), "YYYYMMDD");
    EXPECT_EQ(s.text("txtRowsToScanForSignals"), "1");
    EXPECT_EQ(s.text("txtRWFTTrackerFile"), "Specify");
    EXPECT_EQ(s.text("txtRWFTTradeLogExportDataDeliminator"), ";");
    // The stop loss shows as the positive loss it stands for.
    EXPECT_EQ(s.text("txtGlobalStoppLossInProcent"), "4");
    EXPECT_EQ(v.GlobalStoppLossInProcent, -4);

    EXPECT_EQ(fontWidth, 7);
    EXPECT_EQ(v.RollBackTestStartDate, vb::dateSerial(2005, 6, 1));
    EXPECT_TRUE(s.enabled("txtMinimumLongSystemActiveFilterValue"));
    EXPECT_FALSE(s.enabled("txtLongTradingSystemFilterValue"));

    // A second refresh changes nothing.
    const double stop = v.GlobalStoppLossInProcent;
    s.SignalEvaluatorSetting1MainControl();
    EXPECT_EQ(v.GlobalStoppLossInProcent, stop);
    EXPECT_EQ(s.text("txtGlobalStoppLossInProcent"), "4");
}

TEST_F(SignalEvaluatorSettingsModel, EditsAreWrittenBackAtOnceUnderEachControlsRule) {
    s.SignalEvaluatorSetting1MainControl();
    struct Case {
        const char* control;
        const char* typed;
        std::function<bool()> holds;
    };
    // The cases run in order and build on each other. The "", "12a" and "-" entries expect the
    // 2500 left by the first case, and the stop loss "abc" and "" entries expect the -7.5 set by
    // "7.5 %", whose leading number 7.5 is stored as -7.5.
    const Case cases[] = {
        {"txtRWFTStartAccountBalance", "2500", [&] { return v.RWFTStartAccountBalance == 2500; }},
        {"txtRWFTStartAccountBalance", "", [&] { return v.RWFTStartAccountBalance == 2500; }},
        {"txtRWFTStartAccountBalance", "12a", [&] { return v.RWFTStartAccountBalance == 2500; }},
        {"txtRWFTStartAccountBalance", "-", [&] { return v.RWFTStartAccountBalance == 2500; }},
        {"txtRowsToScanForSignals", "3", [&] { return v.RowsToScanForSignalsUserValue == 3; }},
        {"txtMinimumLongSystemActiveFilterValue", "17",
         [&] { return v.MinimumLongSystemActiveFilterValue == 17; }},
        {"txtLongTradingSystemFilterValue", "MyTypedSystem",
         [&] { return v.LongTradingSystemFilterValue == "MyTypedSystem"; }},
        {"txtRWFTClearAccountBalanceIntervall", "Quarter",
         [&] { return v.RWFTClearAccountBalanceIntervall == "Quarter"; }},
        {"cmbRWFTClosePositionDateFormat", "dd/mm/yyyy",
         [&] { return v.RWFTClosePositionDateFormat == "dd/mm/yyyy"; }},
        {"txtHistoricDailyAnalysisLogExportDeliminator", ",",
         [&] { return v.HistoricDailyAnalysisLogExportDeliminator == ","; }},
        {"txtGlobalProfitStopInProcent", "15.5", [&] { return v.GlobalProfitStopInProcent == 15.5; }},
        // Typing into the tracker file box changes nothing.
        {"txtRWFTTrackerFile", "other.csv", [&] { return v.RWFTTrackerFile == "Specify"; }},
        // The stop loss is stored with its sign reversed; it takes a text that begins with a number.
        {"txtGlobalStoppLossInProcent", "5", [&] { return v.GlobalStoppLossInProcent == -5; }},
        {"txtGlobalStoppLossInProcent", "7.5 %", [&] { return v.GlobalStoppLossInProcent == -7.5; }},
        {"txtGlobalStoppLossInProcent", "abc", [&] { return v.GlobalStoppLossInProcent == -7.5; }},
        {"txtGlobalStoppLossInProcent", "", [&] { return v.GlobalStoppLossInProcent == -7.5; }},
    };
    for (const Case& c : cases) {
        s.editText(QString::fromLatin1(c.control), QString::fromLatin1(c.typed));
        // On failure the control name and typed text are printed to identify the case.
        EXPECT_TRUE(c.holds()) << c.control << " <- " << c.typed;
        // The box keeps what was typed, taken or not.
        EXPECT_EQ(s.text(QString::fromLatin1(c.control)), QString::fromLatin1(c.typed)) << c.control;
    }
    // Only the rejection of "abc" is checked by message. The rejected "" is checked by the
    // unchanged value alone.
    EXPECT_TRUE(messages.contains("Stop loss not changed. abc is no number"));

    s.setCheck("chkWritePoolLogOnOff", 1);
    EXPECT_EQ(v.WritePoolLogOnOff, 1);
    s.setCheck("chkNetCumGainLossInProcentSortRankOnOff", 0);
    EXPECT_EQ(v.NetCumGainLossInProcentSortRankOnOff, 0);

    // A font width edit is both stored and passed to the setGridFontWidth callback.
    s.editText("txtSEGridFontWide", "8");
    EXPECT_EQ(v.SEGridFontWide, 8);
    EXPECT_EQ(fontWidth, 8);
}

TEST_F(SignalEvaluatorSettingsModel, FilterSwitchesEnableTheirValueBoxes) {
    // The loop below unchecks each switch and then checks it again, so this switch ends at 1 as it
    // started.
    v.LongTradingSystemFilterOnOff = 1;
    s.SignalEvaluatorSetting1MainControl();
    for (const auto& [check, box] :
         {std::pair{"chkLongTradingSystemFilterOnOff", "txtLongTradingSystemFilterValue"},
          {"chkMinimumLongSystemActiveFilterOnOff", "txtMinimumLongSystemActiveFilterValue"},
          {"chkOpenLongOrShortSignalArrayFilterOnOff", "txtOpenLongOrShortSignalArrayFilterValue"},
          {"chkCloseLongOrShortSignalArrayFilterOnOff", "txtCloseLongOrShortSignalArrayFilterValue"}}) {
        s.setCheck(check, 0);
        EXPECT_FALSE(s.enabled(box)) << box;
        s.setCheck(check, 1);
        EXPECT_TRUE(s.enabled(box)) << box;
    }
    EXPECT_EQ(v.LongTradingSystemFilterOnOff, 1);
    // A switch outside 0 and 1 (a profile's 2) shows grayed and leaves its box as it was.
    v.OpenLongOrShortSignalArrayFilterOnOff = 2;
    s.SignalEvaluatorSetting1MainControl();
    EXPECT_EQ(s.value("chkOpenLongOrShortSignalArrayFilterOnOff"), 2);
    // The box is enabled because the loop's last setCheck of 1 enabled it, and the refresh with 2
    // left it that way.
    EXPECT_TRUE(s.enabled("txtOpenLongOrShortSignalArrayFilterValue"));
}

TEST_F(SignalEvaluatorSettingsModel, AnImpossibleDateKeepsItsPartsAndIsMarked) {
    s.SignalEvaluatorSetting1MainControl();
    // The date is built only once year, month and day together form a valid date.
    s.editText("txtRWFTStartYear", "2005");
    s.editText("txtRWFTStartMonth", "6");
    s.editText("txtRWFTStartDay", "1");
    EXPECT_EQ(v.RollBackTestStartDate, vb::dateSerial(2005, 6, 1));
    EXPECT_TRUE(s.startDateValid());
    EXPECT_EQ(s.dateNote(), "");

    // 31 June is no day: the part is kept as typed, the date stays, the window says so.
    s.editText("txtRWFTStartDay", "31");
    EXPECT_EQ(v.RWFTStartDay, "31");
    EXPECT_EQ(v.RollBackTestStartDate, vb::dateSerial(2005, 6, 1));
    EXPECT_FALSE(s.startDateValid());
    // The note shows the parts as year/month/day.
    EXPECT_EQ(s.dateNote(), "Start date 2005/6/31 is no valid date");
    EXPECT_EQ(evaluation::walkForwardDatesProblem(v),
              "Walk forward test not started. The start date 2005/6/31 is no valid date");

    // The parts may be changed in any order: July makes the 31st a day.
    s.editText("txtRWFTStartMonth", "7");
    EXPECT_EQ(v.RollBackTestStartDate, vb::dateSerial(2005, 7, 31));
    EXPECT_TRUE(s.startDateValid());

    // An empty, non-numeric, zero or negative day each makes the end date invalid.
    for (const char* bad : {"", "x", "0", "-1"}) {
        s.editText("txtRWFTEndDay", QString::fromLatin1(bad));
        EXPECT_FALSE(s.endDateValid()) << bad;
        EXPECT_FALSE(evaluation::walkForwardDatesProblem(v).isEmpty()) << bad;
    }
    s.editText("txtRWFTEndDay", "29");
    s.editText("txtRWFTEndMonth", "2");
    // 2004 is a leap year, so 29 February is a valid date once the year is set.
    s.editText("txtRWFTEndYear", "2004");
    EXPECT_EQ(v.RollBackTestEndDate, vb::dateSerial(2004, 2, 29));
    EXPECT_EQ(evaluation::walkForwardDatesProblem(v), "");
}

// The next widget Tab can stop at after `w` (and after the parts of `w` itself).
QWidget* nextTabStop(QWidget* w) {
    // Walks the focus chain past widgets that take no Tab focus, widgets inside `w` (such as an
    // editable combo box's line edit), and widgets with a focus proxy. If nothing else qualifies
    // it returns `w` itself.
    QWidget* next = w->nextInFocusChain();
    while (next != w && ((next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->isAncestorOf(next) ||
                         next->focusProxy() != nullptr))
        next = next->nextInFocusChain();
    return next;
}

class SignalEvaluatorSettingsWindow : public ProgramFolderTest {
protected:
    ~SignalEvaluatorSettingsWindow() override { Forms::destroyAll(); }
    RecordingReporter reporter;
    // `analysis` is declared before `mf`, so the reference binds to an object that already exists.
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QuintaroAnalysis& mf = *analysis;
};

TEST_F(SignalEvaluatorSettingsWindow, TheControlsShowTheVariablesAndWriteThemBack) {
    // These are set before the window is made, and its controls show them without an explicit
    // refresh, as the checks below rely on.
    mf.GlobalStoppLossInProcent = -4;
    mf.SEGridFontWide = 5;
    mf.HitRateSortRankOnOff = 1;
    mf.LongTradingSystemFilterOnOff = 0;
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    for (const settings::ControlRow& row : evaluator::signalEvaluatorSettingsSpec().rows)
        if (row.kind != settings::ControlKind::Frame) {
            // Each non-frame table row has a widget that can be found by its name.
            EXPECT_NE(se.settingControl(QString::fromLatin1(row.name)), nullptr) << row.name;
        }

    auto* stop = qobject_cast<QLineEdit*>(se.settingControl("txtGlobalStoppLossInProcent"));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), "4");
    stop->selectAll();
    // selectAll makes the typed key replace the old text. The new text is written back at once,
    // and 6 is stored as -6.
    QTest::keyClicks(stop, "6");
    EXPECT_EQ(mf.GlobalStoppLossInProcent, -6);

    auto* hitRate = qobject_cast<QCheckBox*>(se.settingControl("chkHitRateSortRankOnOff"));
    ASSERT_NE(hitRate, nullptr);
    EXPECT_TRUE(hitRate->isChecked());
    hitRate->click();
    EXPECT_EQ(mf.HitRateSortRankOnOff, 0);

    auto* filter = qobject_cast<QCheckBox*>(se.settingControl("chkLongTradingSystemFilterOnOff"));
    QWidget* filterValue = se.settingControl("txtLongTradingSystemFilterValue");
    // The filter switch starts at 0, so its value box starts disabled. Clicking the switch both
    // writes 1 and enables the box.
    EXPECT_FALSE(filterValue->isEnabled());
    filter->click();
    EXPECT_EQ(mf.LongTradingSystemFilterOnOff, 1);
    EXPECT_TRUE(filterValue->isEnabled());

    // Choosing an item of a pick list writes it, as typing does.
    auto* month = qobject_cast<QComboBox*>(se.settingControl("txtRWFTStartMonth"));
    // The month and day controls are combo boxes despite their txt names. Both picking an item and
    // setting the edit text write back.
    month->setCurrentIndex(month->findText("2"));
    EXPECT_EQ(mf.RWFTStartMonth, "2");
    auto* day = qobject_cast<QComboBox*>(se.settingControl("txtRWFTStartDay"));
    day->setEditText("30");
    EXPECT_EQ(mf.RWFTStartDay, "30");
    // 30 February is not a date, so the note label reports it, using whatever start year the
    // analysis holds.
    EXPECT_EQ(se.lblRWFTDateNote->text(), "Start date " + mf.RWFTStartYear + "/2/30 is no valid date");

    auto* font = qobject_cast<QLineEdit*>(se.settingControl("txtSEGridFontWide"));
    font->selectAll();
    QTest::keyClicks(font, "8");
    EXPECT_EQ(se.resultGridFontWidth(), 8);

    // Code that sets the variable is shown by the next refresh.
    mf.RWFTStartAccountBalance = 4321;
    // A variable changed by code is shown only after an explicit refresh.
    se.SignalEvaluatorSetting1MainControl();
    EXPECT_EQ(qobject_cast<QLineEdit*>(se.settingControl("txtRWFTStartAccountBalance"))->text(), "4321");
}

// A run loads the window hidden; what a refresh before it is first shown gives the settings (texts,
// switches, the value box a switch enables, a pick list's text) is what its controls show then.
TEST_F(SignalEvaluatorSettingsWindow, ControlsShownLaterShowTheSettingsAsTheyStandThen) {
    mf.LongTradingSystemFilterOnOff = 0;
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    mf.RWFTStartAccountBalance = 4321;
    mf.LongTradingSystemFilterOnOff = 1;
    mf.HitRateSortRankOnOff = 1;
    mf.RWFTStartMonth = "7";
    // Every change is made after the window exists and before it is shown. The controls must still
    // reflect them once the window appears.
    se.SignalEvaluatorSetting1MainControl();
    se.show();
    auto* balance = se.findChild<QLineEdit*>("txtRWFTStartAccountBalance");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->text(), "4321");
    auto* filter = se.findChild<QCheckBox*>("chkLongTradingSystemFilterOnOff");
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->isChecked());
    EXPECT_TRUE(se.findChild<QWidget*>("txtLongTradingSystemFilterValue")->isEnabled());
    EXPECT_TRUE(se.findChild<QCheckBox*>("chkHitRateSortRankOnOff")->isChecked());
    auto* month = se.findChild<QComboBox*>("txtRWFTStartMonth");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->currentText(), "7");
    // Tab goes through them in the table's order and on to the export buttons, as it did when they
    // were made with the window.
    QWidget* last = nullptr;
    for (const settings::ControlRow& row : evaluator::signalEvaluatorSettingsSpec().rows) {
        if (row.kind == settings::ControlKind::Frame) continue;
        QWidget* control = se.findChild<QWidget*>(QString::fromLatin1(row.name));
        if (last) {
            EXPECT_EQ(nextTabStop(last), control) << row.name;
        }
        last = control;
    }
    // After the last table control, Tab moves on to the possibility log export button.
    EXPECT_EQ(nextTabStop(last), se.cmdExportPossibilityLog);
    // The controls still write back.
    filter->click();
    EXPECT_EQ(mf.LongTradingSystemFilterOnOff, 0);
    EXPECT_FALSE(se.findChild<QWidget*>("txtLongTradingSystemFilterValue")->isEnabled());
}

TEST_F(SignalEvaluatorSettingsWindow, FrameButtonsHideAndCloseAndTheStripBeeps) {
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    se.show();
    EXPECT_EQ(se.cmdAbout->text(), "About, Disclaimer, (c)");
    // Hiding keeps the form loaded, unlike the cancel button below.
    se.cmdHide->click();
    EXPECT_FALSE(se.isVisible());
    EXPECT_TRUE(Forms::isLoaded<frmZZSignalEvaluator>());

    // The count is not reset here, so the check is relative to the value before the two gestures.
    const uint64_t beeps = platform::beepCount();
    // A double-click on the tab strip and a press on the progress bar each add one beep.
    QTest::mouseDClick(se.SSTab1->tabBar(), Qt::LeftButton);
    QTest::mousePress(se.pbProgressBarSE, Qt::LeftButton);
    EXPECT_EQ(platform::beepCount(), beeps + 2);

    se.cmdCancelThisModule->click();
    // The form is closed by deferred deletion, so the posted delete events must be delivered
    // before isLoaded can report it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded<frmZZSignalEvaluator>());
}

} // namespace
