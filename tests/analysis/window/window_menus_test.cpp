/*
 * Checks the analysis main window's menus, tool board, screens and game tab by loading it through
 * the fixture, triggering actions or clicking controls, and comparing what follows against fixed
 * expectations. Menu structure is compared as lists of "name caption on/off" strings, so a failure
 * prints the whole menu on both sides. Side effects are read from the fixture's shared records:
 * `shown` for messages, `dialogs` for scripted file and message boxes, and the platform beep
 * counter. `mainframe::RunScope` holds a run open for the length of a block, and tests use it to
 * check which actions are refused or deferred while a run is in progress.
 */
#include "analysis/control/go_control.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/game/trading_game.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/window/frm_zz_splash_screen.h"
#include "common/frm_cc.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include "tools/converter/form2.h"
#include "tools/data_generator/frm_pelmora_data_generator.h"
#include "utilities/desktools/frm_calculator.h"
#include "viewers/editor/frm_pelmora_editor.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "viewers/stock_info/frm_pelmora_info.h"
#include "window_fixture.h"
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

// One expected menu entry, turned into the same string form that `entries` builds from a live
// menu.
struct Item {
    const char* name; // "-" for a separator
    const char* caption;
    // Becomes " on" or " off" at the end of the entry string.
    bool enabled;
};

// "name caption enabled" of every entry of a menu, separators as "-".
QStringList entries(const QMenu* menu) {
    // Actions are read in menu order, so a reordered menu fails the comparison even when every
    // entry is present.
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QString("-")
                                 : a->objectName() + " " + a->text() + (a->isEnabled() ? " on" : " off"));
    return out;
}

// Builds the same format as `entries`, for example {"mCalendar", "Calendar", true} gives
// "mCalendar Calendar on", so `EXPECT_EQ` can compare two `QStringList`s directly.
QStringList expectedEntries(std::initializer_list<Item> items) {
    QStringList out;
    for (const Item& i : items)
        out << (QString(i.name) == "-" ? QString("-")
                                       : QString(i.name) + " " + i.caption + (i.enabled ? " on" : " off"));
    return out;
}

// Only the "-" name matters here; the caption and enabled flag are never read for a separator.
const Item kSeparator{"-", "", false};

} // namespace

using WindowMenus = WindowTest;

// Each menu bar action is named by its submenu's objectName followed by its visible text, so both
// the internal name and the caption are pinned.
TEST_F(WindowMenus, MenuBarAsBuilt) {
    frmZZMainframe& mf = load();
    QStringList titles;
    for (const QAction* a : mf.menuBar()->actions())
        titles << a->menu()->objectName() + " " + a->text();
    EXPECT_EQ(titles, QStringList({"mFile File", "mTools Tools", "mExtras Extras", "mTradingSystem System",
                                   "mWindow Window", "mHelp ?"}));

    EXPECT_EQ(entries(mf.mFile), expectedEntries({{"mSettingsManagement", "Settings Management", true},
                                                  kSeparator,
                                                  {"mLoadSetting", "Load Setting", true},
                                                  {"mSaveSetting", "Save Setting", true},
                                                  kSeparator,
                                                  {"mDefaultSettings", "Default Settings", true},
                                                  kSeparator,
                                                  {"mExit", "Exit this module", true},
                                                  {"mExitAllModules", "Exit all modules", true}}));
    EXPECT_EQ(entries(mf.mTools),
              expectedEntries({{"mCalendar", "Calendar", true},
                               {"mCalculator", "Calculator", true},
                               {"mSaveMainScreenAsPicture", "Save Main Screen as picture", true},
                               kSeparator,
                               {"mFocusList", "Focus List", true},
                               kSeparator,
                               {"mPLMDataConverter", "Data Converter", true},
                               {"mPelmoraDataGenerator", "Random Data Generator", true},
                               {"mPelmoraDataEditor", "Data Editor", true},
                               {"mPelmoraInfo", "Stock Info", true},
                               {"mPelmoraPortfolio", "Portfolio", true}}));
    EXPECT_EQ(entries(mf.mExtras), expectedEntries({{"mCalculationCenter", "Calculation Center", true},
                                                    {"mEyeTrainer", "Eye Trainer", true},
                                                    kSeparator,
                                                    {"mTradingGame", "Trading Game", true},
                                                    kSeparator,
                                                    {"mOptions", "Options", true}}));
    EXPECT_EQ(entries(mf.mTradingSystem),
              expectedEntries({{"mFilterBeforLoadPriceData", "Filter Befor Load Price Data", true},
                               {"mInputDataManagement", "Input Data Management", true},
                               {"mFilterAfterLoadPriceData", "Filter After Load Price Data", true},
                               kSeparator,
                               {"mBackTest", "Backtest", true},
                               kSeparator,
                               {"mSettings1", "Settings 1", true},
                               {"mSettings2", "Settings 2", true},
                               {"mSettings3", "Settings 3", true},
                               {"mSettings4", "Settings 4", true},
                               {"mSettings5", "Settings 5", true},
                               kSeparator,
                               {"mFilterBeforSignalEvaluator", "F-Control", true},
                               {"mRankControl", "R-Control", true},
                               {"mAnalysis", "Analysis", true},
                               {"mCommando", "Commando", true},
                               {"mSignalEvaluator", "Signal Evaluator", true},
                               kSeparator,
                               {"mRealWalkForwardManagement", "Real Walk Forward Management", true},
                               kSeparator,
                               {"mFeedBackPool", "Feedback  Pool", true}}));
    EXPECT_EQ(entries(mf.mWindow), expectedEntries({{"mMaximized", "Maximized", true},
                                                    {"mMinimized", "Minimized", true},
                                                    {"mNormal", "Normal", true}}));
    EXPECT_EQ(entries(mf.mHelp), expectedEntries({{"mSplashScreen", "Splash Screen", true},
                                                  kSeparator,
                                                  {"mDocumentation", "Documentation", true},
                                                  kSeparator,
                                                  {"mAbout", "About Quintaro(R)", true},
                                                  {"mAboutPelmora", "About Pelmora(R)", true}}));
    // The exit shortcut is checked apart from the entry list, because `entries` records no
    // shortcuts.
    EXPECT_EQ(mf.mExit->shortcut(), QKeySequence("Ctrl+X"));
}

// These six entries must leave no trace: no message, no dialog, no beep, and the same visible
// top-level windows by name and order.
TEST_F(WindowMenus, EntriesThatDoNothing) {
    frmZZMainframe& mf = load();
    // An immediately invoked lambda, so the snapshot taken before the triggers can be const.
    const QStringList windowsBefore = [] {
        QStringList names;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) names << w->objectName();
        return names;
    }();
    for (QAction* a : {mf.mEyeTrainer, mf.mRankControl, mf.mAnalysis, mf.mCommando,
                       mf.mRealWalkForwardManagement, mf.mFeedBackPool})
        a->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(platform::beepCount(), 0u);
    QStringList windowsAfter;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) windowsAfter << w->objectName();
    EXPECT_EQ(windowsAfter, windowsBefore);
}

TEST_F(WindowMenus, EntriesThatShowWindows) {
    frmZZMainframe& mf = load();
    // Pairs an action with a getter for the window it should show; the getter runs only after the
    // trigger, so the lookup happens once the action has acted.
    struct Case {
        QAction* action;
        std::function<QWidget*()> window;
    };
    const Case cases[] = {
        {mf.mCalculationCenter, [] { return &Forms::get<frmCC>(); }},
        {mf.mSignalEvaluator, [] { return &Forms::get<frmZZSignalEvaluator>(); }},
        {mf.mFocusList, [] { return &Forms::get<frmZZFocusList>(); }},
        {mf.mFilterBeforSignalEvaluator, [] { return &Forms::get<zzFrmFilter>(); }},
        {mf.mSplashScreen, [] { return &Forms::get<frmZZSplashScreen>(); }},
        {mf.mCalendar, [] { return &Forms::get<frmCalendar>(); }},
        {mf.mCalculator, [] { return &Forms::get<frmCalculator>(); }},
        {mf.mPLMDataConverter, [] { return &Forms::get<Form2>(); }},
        {mf.mPelmoraDataGenerator, [] { return &Forms::get<frmPelmoraDataGenerator>(); }},
        {mf.mPelmoraDataEditor, [] { return &Forms::get<frmPelmoraEditor>(); }},
        {mf.mPelmoraInfo, [] { return &Forms::get<frmPelmoraInfo>(); }},
        {mf.mPelmoraPortfolio, [] { return &Forms::get<frmPelmoraPortfolio>(); }},
    };
    for (const Case& c : cases) {
        c.action->trigger();
        EXPECT_TRUE(c.window()->isVisible()) << c.action->objectName().toStdString();
    }
    // The tool board button is a second path to the Signal Evaluator. The window is hidden first,
    // so visibility can only come from the click.
    Forms::get<frmZZSignalEvaluator>().hide();
    QTest::mouseClick(mf.cmdSignalEvaluator, Qt::LeftButton);
    EXPECT_TRUE(Forms::get<frmZZSignalEvaluator>().isVisible());
}

// Maximized and minimized are tested as bits, because the state is a flag set; Normal must clear
// every flag and is compared exactly.
TEST_F(WindowMenus, WindowStateEntries) {
    frmZZMainframe& mf = load();
    mf.mMaximized->trigger();
    EXPECT_TRUE(mf.windowState() & Qt::WindowMaximized);
    mf.mMinimized->trigger();
    EXPECT_TRUE(mf.windowState() & Qt::WindowMinimized);
    mf.mNormal->trigger();
    EXPECT_EQ(mf.windowState(), Qt::WindowNoState);
}

// The answer is queued before the trigger. The scripted dialog records one "open" call whose start
// folder is the program folder plus "/Quintaro/".
TEST_F(WindowMenus, DocumentationOpensTheBrowserAtTheModulesFolder) {
    frmZZMainframe& mf = load();
    dialogs.answer(QString(file("Quintaro/readme.txt")));
    mf.mDocumentation->trigger();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "open");
    EXPECT_EQ(dialogAt(dialogs, 0).initialDir, platform::programFolder() + "/Quintaro/");
}

// The reset restores the variable defaults (ticker "DIA", 300 periods) but not the value set at
// start-up, and it leaves the ticker text box as the user typed it.
TEST_F(WindowMenus, DefaultSettingsResetsTheVariablesOnly) {
    frmZZMainframe& mf = load();
    mf.txtTickerName->setText("SPY");
    mf.PeriodenToAnalyse = 10;
    mf.ZeichnungsAbstand = 5;
    mf.mDefaultSettings->trigger();
    EXPECT_EQ(mf.TickerName, "DIA");
    EXPECT_EQ(mf.PeriodenToAnalyse, 300);
    EXPECT_EQ(mf.ZeichnungsAbstand, 5); // a fixed start-up value
    EXPECT_EQ(mf.txtTickerName->text(), "SPY");
}

// A round trip: save a profile naming the price folder and ticker "XLF", wipe with the defaults
// (which empty the file list), then load it back.
TEST_F(WindowMenus, LoadAndSaveSettings) {
    frmZZMainframe& mf = load();
    addPriceFile("a.csv");
    mf.HistoricDataFolderVSQT = priceFolder + "/";
    mf.TickerName = "XLF";
    const QString profilePath = file("saved.csv");
    dialogs.answer(profilePath);
    mf.mSaveSetting->trigger();
    ASSERT_TRUE(QFile::exists(profilePath));

    mf.mDefaultSettings->trigger();
    EXPECT_EQ(mf.fileListerBox.listCount(), 0);
    dialogs.answer(profilePath);
    mf.mLoadSetting->trigger();
    EXPECT_EQ(mf.TickerName, "XLF");
    EXPECT_EQ(mf.txtTickerName->text(), "XLF");
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"a.csv"})); // the list shows the loaded folder

    // A cancelled load through the button reports "No Settings Loaded"; the save button then
    // writes a second profile through its own dialog.
    dialogs.cancel();
    QTest::mouseClick(mf.cmdLoadSettings, Qt::LeftButton);
    EXPECT_EQ(shown.last(), "No Settings Loaded");
    dialogs.answer(file("again.csv"));
    QTest::mouseClick(mf.cmdSaveSettings, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file("again.csv")));
}

// Only the main window is unloaded and hidden; the Calculation Center shown alongside it stays
// loaded and visible.
TEST_F(WindowMenus, ExitThisModuleUnloadsOnlyTheAnalysisWindow) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    frmCC& cc = Forms::get<frmCC>();
    cc.show();
    mf.show();
    mf.mExit->trigger();
    EXPECT_FALSE(Forms::isLoaded<frmZZMainframe>());
    EXPECT_FALSE(mf.isVisible());
    EXPECT_TRUE(Forms::isLoaded<frmCC>());
    EXPECT_TRUE(cc.isVisible());
}

// The exit is triggered from inside a running event loop, so it can end that loop the way it would
// end the program.
TEST_F(WindowMenus, ExitAllModulesEndsTheProgram) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    Forms::get<frmCC>().show();
    bool ended = false;
    bool stillRunning = false;
    {
        QObject context;
        // `context` owns both timers. Once it is destroyed after `exec` returns, any timer still
        // pending is dropped and cannot fire into a later test.
        QTimer::singleShot(0, &context, [&] {
            mf.mExitAllModules->trigger();
            ended = !Forms::isLoaded<frmZZMainframe>();
            // Runs only when the loop goes on after the exit.
            QTimer::singleShot(0, &context, [&] {
                // Reached only if `exec` did not end with the exit. This lambda then quits the
                // loop itself, so the test still ends and `stillRunning` shows the failure.
                stillRunning = true;
                QCoreApplication::quit();
            });
        });
        QCoreApplication::exec();
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(stillRunning);
}

// The same check is made for both exit entries. While a run is open, an exit only asks the run to
// stop and keeps the window; it unloads once the scope closes.
TEST_F(WindowMenus, BothExitsStopARunAndLeaveOnlyAfterIt) {
    for (const char* exitName : {"mExit", "mExitAllModules"}) {
        SCOPED_TRACE(exitName);
        frmZZMainframe& mf = Forms::get<frmZZMainframe>();
        QPointer<frmZZMainframe> alive = &mf;
        {
            const mainframe::RunScope running(mf);
            // The action is looked up by objectName, so one loop body can drive both exits.
            mf.findChild<QAction*>(QLatin1String(exitName))->trigger();
            EXPECT_EQ(mf.StopProcessFlag, -1) << "the run is asked to stop";
            // Flushes any `deleteLater` so far. The `QPointer` must still be set, which shows the
            // window was not queued for deletion under the run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The window the run still uses stays until the run has returned.
            ASSERT_TRUE(alive);
            EXPECT_TRUE(Forms::isLoaded<frmZZMainframe>());
        }
        EXPECT_FALSE(Forms::isLoaded<frmZZMainframe>());
        // After the run has ended, the same flush destroys the window, and the `QPointer` becomes
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive);
    }
}

// Each of the six attempts inside the run (two settings loads, the defaults, a list click, a click
// and a keypress in the ticker box) must show the refusal text exactly once and change nothing.
TEST_F(WindowMenus, SettingsFileAndTickerChangesAreRefusedWhileARunIsInProgress) {
    frmZZMainframe& mf = load();
    mf.txtTickerName->setText("RUN");
    const QString folderBefore = mf.HistoricDataFolderVSQT;
    // Precondition: the current file name is the ticker plus the price file extension, so a
    // refused ticker change shows up here as well.
    ASSERT_EQ(mf.aFileName, "RUN" + mf.HistoricDataFileExtension);
    // Cleared so that only the refusals are counted.
    shown.clear();
    {
        const mainframe::RunScope running(mf);
        mf.mLoadSetting->trigger();
        QTest::mouseClick(mf.cmdLoadSettings, Qt::LeftButton);
        mf.mDefaultSettings->trigger();
        // (5, 5) lies inside the list's viewport and is where an entry click would land.
        QTest::mouseClick(mf.FileListerBox->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(mf.txtTickerName, Qt::LeftButton); // would empty the ticker
        QTest::keyClick(mf.txtTickerName, Qt::Key_X);
    }
    EXPECT_EQ(shown, QStringList(6, mainframe::runRefusedText()));
    EXPECT_TRUE(dialogs.calls().empty()); // no profile was asked for
    EXPECT_EQ(mf.TickerName, "RUN");
    EXPECT_EQ(mf.txtTickerName->text(), "RUN");
    EXPECT_EQ(mf.aFileName, "RUN" + mf.HistoricDataFileExtension);
    EXPECT_EQ(mf.HistoricDataFolderVSQT, folderBefore);

    // Once the run has ended the ticker box takes typing again.
    QTest::keyClick(mf.txtTickerName, Qt::Key_Y);
    // After the scope has closed, typing reaches the box again and the ticker variable follows the
    // box text.
    EXPECT_EQ(mf.TickerName, mf.txtTickerName->text());
    EXPECT_NE(mf.TickerName, "RUN");
}

// ---- tool board ----

TEST_F(WindowMenus, ToolBoardControlsAsBuilt) {
    // Buttons are found by objectName; `text()` returns the raw caption, so the "&" mnemonic
    // marker of "&GO ... for all" is part of the expected text.
    frmZZMainframe& mf = load();
    struct Case {
        const char* name;
        const char* caption;
        bool enabled;
    };
    const Case buttons[] = {
        {"cmdGoForOne", "GO ... for one", true},
        {"cmdGoForAll", "&GO ... for all", true},
        {"cmdStopProcess", "Stop", true},
        {"cmdSignalEvaluator", "Signal Evaluator", true},
        {"cmdLoadSettings", "Load Settings", true},
        {"cmdSaveSettings", "Save Settings", true},
        {"cmdSettings1", "Settings 1", true},
        {"cmdSettings2", "Settings 2", true},
        {"cmdSettings3", "Settings 3", true},
        {"cmdSettings4", "Settings 4", true},
        {"cmdSettings5", "Settings 5", true},
        {"MasterIndexCalculation", "Master Index Calculation", true},
    };
    for (const Case& c : buttons) {
        const auto* b = mf.findChild<QPushButton*>(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.name;
    }
    EXPECT_EQ(mf.freTools->title(), "Tool Board");
    EXPECT_EQ(mf.lblChartPeriodes->text(), "Chart Periodes");
    EXPECT_EQ(mf.lblChartDate->text(), "Chart Date");
    EXPECT_EQ(mf.cmbIndicator->currentText(), "Combo1");
    EXPECT_EQ(mf.cmbIndicator->count(), 0);
    for (const char* name :
         {"ScreenMain", "ScreenVolume", "ScreenIndicator", "ScreenIndicator2", "FileListerBox",
          "txtTickerName", "lblMessage", "HScroll1", "HScroll2", "ToolBoardSSTab1"})
        EXPECT_NE(mf.findChild<QWidget*>(name), nullptr) << name;
    // The widget's `box()` must be the very member object, compared by address, not just an equal
    // copy.
    EXPECT_EQ(&mf.ScreenMainWidget->box(), &mf.ScreenMain);
    EXPECT_EQ(&mf.ScreenIndicator2Widget->box(), &mf.ScreenIndicator2);
}

// No game button is blank: Next is a picture button without a caption, the others show their
// captions.
TEST_F(WindowMenus, TheGameButtonsShowACaptionOrAPicture) {
    // No game button is blank: an icon is present exactly when the caption is empty.
    frmZZMainframe& mf = load();
    const struct {
        const QPushButton* button;
        const char* caption;
    } buttons[] = {{mf.cmdGameStart, "Start"},
                   {mf.cmdGameGoLong, "Open Long"},
                   {mf.cmdGameGoShort, "Open Short"},
                   {mf.cmdGameClosePosition, "Close Position"},
                   {mf.cmdGameNext, ""},
                   {mf.cmdGameStop, "Stop"},
                   {mf.cmdGameReset, "Reset"}};
    for (const auto& b : buttons) {
        const std::string name = b.button->objectName().toStdString();
        EXPECT_EQ(b.button->text(), b.caption) << name;
        // `*b.caption != '\0'` is true for a non-empty caption, and such a button must have a null
        // icon.
        EXPECT_EQ(b.button->icon().isNull(), *b.caption != '\0')
            << name << ": a picture only without a caption";
    }
    // A non-null icon can still render nothing, so a 16x16 pixmap is drawn to check that the
    // picture has content.
    EXPECT_FALSE(mf.cmdGameNext->icon().pixmap(16, 16).isNull());
    EXPECT_EQ(mf.cmdGameNext->toolTip(), "Load next Data Periode.");
}

// At 800 pixels each screen and the tool frame get (800 * 15 - 100) / 15 = 11900 / 15 = 793 pixels
// with integer division.
TEST_F(WindowMenus, ScreensStackAndFollowTheWindowWidth) {
    frmZZMainframe& mf = load();
    mf.resize(800, mf.height());
    mf.LayoutScreensToFormWidth();
    for (const QWidget* w :
         {static_cast<QWidget*>(mf.ScreenMainWidget), static_cast<QWidget*>(mf.ScreenVolumeWidget),
          static_cast<QWidget*>(mf.ScreenIndicatorWidget), static_cast<QWidget*>(mf.ScreenIndicator2Widget),
          static_cast<QWidget*>(mf.freTools)})
        EXPECT_EQ(w->width(), (800 * 15 - 100) / 15) << w->objectName().toStdString();

    // Only the volume screen is set to 120 high. Restacking must keep the main screen's top and
    // place each later widget at the previous one's bottom.
    mf.ScreenVolumeWidget->resize(mf.ScreenVolumeWidget->width(), 120);
    const int mainTop = mf.ScreenMainWidget->y();
    mf.ScreenHightAndPositions();
    EXPECT_EQ(mf.ScreenMainWidget->y(), mainTop);
    EXPECT_EQ(mf.ScreenVolumeWidget->y(), mainTop + mf.ScreenMainWidget->height());
    EXPECT_EQ(mf.ScreenIndicatorWidget->y(), mf.ScreenVolumeWidget->y() + 120);
    EXPECT_EQ(mf.ScreenIndicator2Widget->y(),
              mf.ScreenIndicatorWidget->y() + mf.ScreenIndicatorWidget->height());
    EXPECT_EQ(mf.freTools->y(), mf.ScreenIndicator2Widget->y() + mf.ScreenIndicator2Widget->height());
}

// The first scroll bar sets the analysed period count and its label, with two spaces before the
// number, and switches periods on.
TEST_F(WindowMenus, ScrollBarsRecordTheChartRange) {
    frmZZMainframe& mf = load();
    mf.HScroll1->setRange(0, 1000);
    mf.HScroll1->setValue(300);
    EXPECT_EQ(mf.lblChartPeriodes->text(), "Chart Periodes  300");
    EXPECT_EQ(mf.PeriodenToAnalyseOnOff, 1);
    EXPECT_EQ(mf.PeriodenToAnalyse, 300);

    // The second scroll bar's value is an index into `BufferAllDatumK`. Index 5 is given a date,
    // so the label and the manual prediction date show that day and its switch turns on.
    mf.BufferAllDatumK[5] = vb::dateSerial(2020, 1, 10);
    mf.ManualPredictionDateOnOff = 0;
    mf.HScroll2->setRange(0, 30000);
    mf.HScroll2->setValue(5);
    EXPECT_EQ(mf.lblChartDate->text(), "Chart Date " + vb::dateText(vb::dateSerial(2020, 1, 10)));
    EXPECT_EQ(mf.ManualPredictionDateOnOff, 1);
    EXPECT_EQ(mf.ManualPredictionDateValue, vb::dateSerial(2020, 1, 10));

    // Index 0 holds no day: the zero date.
    mf.HScroll2->setValue(0);
    EXPECT_EQ(mf.ManualPredictionDateValue, vb::kZeroDate);
    EXPECT_EQ(mf.lblChartDate->text(), "Chart Date " + vb::dateText(vb::kZeroDate));

    // Beyond the buffer nothing is recorded.
    mf.ManualPredictionDateValue = 123;
    // The range allows 25001, so the scroll bar accepts the value, and the stored date must keep
    // its marker 123.
    mf.HScroll2->setValue(25001);
    EXPECT_EQ(mf.ManualPredictionDateValue, 123);
}

// Clicking a value label hides it. Visibility is checked relative to the screen widget because the
// window itself is not shown.
TEST_F(WindowMenus, LabelsHideOnClickAndScreensBeepOnDoubleClick) {
    frmZZMainframe& mf = load();
    mf.lblIndicatorValue2->setText(" 12.5");
    mf.lblIndicatorValue2->show();
    QTest::mouseClick(mf.lblIndicatorValue2, Qt::LeftButton);
    EXPECT_FALSE(mf.lblIndicatorValue2->isVisibleTo(mf.ScreenIndicatorWidget));

    // The counter is reset so the running count `n` matches it exactly: each double-click on a
    // screen adds one beep.
    platform::resetBeepCount();
    int n = 0;
    for (QWidget* screen :
         {static_cast<QWidget*>(mf.ScreenMainWidget), static_cast<QWidget*>(mf.ScreenVolumeWidget),
          static_cast<QWidget*>(mf.ScreenIndicatorWidget),
          static_cast<QWidget*>(mf.ScreenIndicator2Widget)}) {
        QTest::mouseDClick(screen, Qt::LeftButton);
        EXPECT_EQ(platform::beepCount(), static_cast<uint64_t>(++n)) << screen->objectName().toStdString();
    }
}

// Stop outside a run leaves the flag at 0 and reports that there is nothing to stop. Inside a run
// it sets -1 and reports "Process Aborted", and closing the run brings the flag back to 0.
TEST_F(WindowMenus, StopAndGoButtons) {
    frmZZMainframe& mf = load();
    // Stop acts on the run in progress only.
    QTest::mouseClick(mf.cmdStopProcess, Qt::LeftButton);
    EXPECT_EQ(mf.StopProcessFlag, 0);
    EXPECT_EQ(shown.last(), mainframe::nothingToStopText());
    {
        const mainframe::RunScope running(mf);
        QTest::mouseClick(mf.cmdStopProcess, Qt::LeftButton);
        EXPECT_EQ(mf.StopProcessFlag, -1);
        EXPECT_EQ(shown.last(), "Process Aborted");
    }
    EXPECT_EQ(mf.StopProcessFlag, 0);

    // With nothing listed neither GO button does anything.
    shown.clear();
    QTest::mouseClick(mf.cmdGoForAll, Qt::LeftButton);
    QTest::mouseClick(mf.cmdGoForOne, Qt::LeftButton);
    EXPECT_TRUE(shown.isEmpty());

    // While a run is in progress both are refused.
    const mainframe::RunScope running(mf);
    QTest::mouseClick(mf.cmdGoForAll, Qt::LeftButton);
    QTest::mouseClick(mf.cmdGoForOne, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({mainframe::runRefusedText(), mainframe::runRefusedText()}));
}

// Two files of unequal length, 360 and 350 bars. The index file has 350 lines, and the split on
// CRLF adds one empty tail.
TEST_F(WindowMenus, MasterIndexButtonBuildsTheIndexOverTheListedFiles) {
    frmZZMainframe& mf = load();
    addPriceFile("B.csv", wavyPriceFile(360, 0.5));
    addPriceFile("A.csv", wavyPriceFile(350, 0));
    usePriceFolder(mf);
    QTest::mouseClick(mf.MasterIndexCalculation, Qt::LeftButton);
    const QStringList lines = QString::fromLatin1(readAll(file("Quintaro_MASTER_INDEX.txt"))).split("\r\n");
    EXPECT_EQ(lines.size(), 351); // 350 lines and the empty text after the last line end
    EXPECT_TRUE(lines.first().startsWith(" 2,")) << lines.first().toStdString();
    EXPECT_TRUE(shown.contains("No Data Loaded"));
    // The calculation walks the listed files and ends by selecting the first entry again; the
    // ticker box shows its name without the extension.
    EXPECT_EQ(mf.aFileName, "A.csv"); // the first entry selected again
    EXPECT_EQ(mf.txtTickerName->text(), "A");
}

// As the game runs and its equity label grows to five lines, no game button may move or change
// size.
TEST_F(WindowMenus, TheGameTabsButtonsStayPutFromDayToDay) {
    frmZZMainframe& mf = load();
    usePriceFolder(mf);
    const vb::DateSerial monday = vb::dateSerial(2021, 3, 1);
    addPriceFile("SYM.csv", weekdayPriceFile("SYM", weekdaysFrom(monday, 5), [](int) {
                     return PriceBar{100, 102, 99, 101, 1000};
                 }));
    mf.fileListerBox.setPath(priceFolder);
    mf.txtTickerName->setText("SYM");
    mf.GameStartDate = monday + 1;
    mf.GamePauseInSecoundsBetweenDataPeriodesOnOff = 2; // only a button ends the wait
    mf.show();
    // Tab 2 is the one holding the game buttons, so they are laid out and have real positions.
    mf.ToolBoardSSTab1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    const QPushButton* buttons[] = {mf.cmdGameStart,         mf.cmdGameGoLong, mf.cmdGameGoShort,
                                    mf.cmdGameClosePosition, mf.cmdGameNext,   mf.cmdGameStop,
                                    mf.cmdGameReset};
    // Pending events are processed before each measurement so layout changes apply. Each button's
    // top-left is mapped into window coordinates and paired with its size.
    const auto places = [&] {
        QCoreApplication::processEvents();
        std::vector<QRect> out;
        for (const QPushButton* b : buttons)
            out.push_back(QRect(b->mapTo(&mf, QPoint(0, 0)), b->size()));
        return out;
    };
    const std::vector<QRect> before = places();
    const QString designed = mf.lblGameEquityPoints->text();

    game::TradingGame& g = game::tradingGameOf(mf);
    mf.cmdGameStart->click();
    g.tick(); // the start day's run; the game waits with its five-line label
    ASSERT_TRUE(g.waiting());
    ASSERT_NE(mf.lblGameEquityPoints->text(), designed);
    // Five lines means four line breaks.
    EXPECT_EQ(mf.lblGameEquityPoints->text().count('\n'), 4);
    EXPECT_EQ(places(), before);
    // Opening a short position and then stopping the game must also leave every button in place.
    mf.cmdGameGoShort->click();
    g.tick();
    ASSERT_TRUE(g.waiting());
    EXPECT_EQ(places(), before);
    mf.cmdGameStop->click();
    g.tick();
    EXPECT_EQ(places(), before);
}
