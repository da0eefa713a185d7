// The analysis window's menus, command buttons, scroll bars and the windows they show.
#include "analysis/chart/wave_calculator.h"
#include "analysis/control/go_control.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/families/volume/master_index.h"
#include "analysis/profile/profile_load_commands.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/chart_view_link.h"
#include "analysis/settings/frm_zz_settings3.h"
#include "analysis/settings/settings_windows.h"
#include "analysis/window/frm_quick_data.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis/window/frm_zz_splash_screen.h"
#include "analysis/window/quick_view_list.h"
#include "common/frm_cc.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "launcher/about/about_boxes.h"
#include "platform/file_list_box_view.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/picture_box_widget.h"
#include "platform/quit.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "platform/vbtext.h"
#include "tools/converter/data_converter.h"
#include "tools/data_generator/frm_pelmora_data_generator.h"
#include "utilities/desktools/frm_calculator.h"
#include "viewers/editor/frm_pelmora_editor.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "viewers/stock_info/frm_pelmora_info.h"
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <iterator>
#include <utility>

namespace {

// What a menu item does: a command of this window, nothing at all (as the item is meant to), or
// open a window that the suite does not have yet (the item is disabled until it has).
enum class Effect { Command, Nothing, Later };

using F = frmZZMainframe;

// Each enumerator is an index into kMenuBar, so the two must stay in the same order: File is 0 and
// Help is 5, and a MenuRow finds its QMenu through kMenuBar[row.menu].
enum Bar { File, Tools, Extras, System, Window, Help };

// One top-level menu: the window member that receives the QMenu built for it, its object name and
// its caption.
struct MenuBarRow {
    // buildMenus stores the created menu through this pointer, and the item loop reads it back
    // from the same member.
    QMenu* F::*menu;
    const char* name;
    const char* caption;
};

// The menus are added to the menu bar in this order; "?" is the caption the Help menu shows.
const MenuBarRow kMenuBar[] = {
    {&F::mFile, "mFile", "File"},       {&F::mTools, "mTools", "Tools"},
    {&F::mExtras, "mExtras", "Extras"}, {&F::mTradingSystem, "mTradingSystem", "System"},
    {&F::mWindow, "mWindow", "Window"}, {&F::mHelp, "mHelp", "?"},
};

// One menu item or separator; the rows of each menu are appended in the order they appear in
// kMenuRows.
struct MenuRow {
    // Index into kMenuBar naming the menu that gets the row.
    Bar menu;
    // Later disables the item; Nothing leaves it enabled with no handler connected; Command looks
    // up its handler in the commands table of buildMenus.
    Effect effect;
    // For a real item, buildMenus stores the created QAction in this member, and the commands
    // table is searched by this same pointer.
    QAction* F::*action; // nullptr: a separator
    const char* name;
    const char* caption;
    // Key sequence text, or nullptr for no shortcut; mExit's "Ctrl+X" is the only one in the
    // table.
    const char* shortcut;
};

// #member makes the object name the member's own name: mCalendar gets the object name "mCalendar".
// No shortcut is set.
#define PELMORA_ITEM(bar, member, caption, effect)                                                           \
    { bar, Effect::effect, &F::member, #member, caption, nullptr }
// The null action is what marks a separator; buildMenus moves on before it reads the effect, so
// Nothing here has no effect.
#define PELMORA_SEPARATOR(bar)                                                                               \
    { bar, Effect::Nothing, nullptr, nullptr, nullptr, nullptr }

// Rows of the same Bar are shown in their menu in table order, and separators fall where they
// stand between them.
const MenuRow kMenuRows[] = {
    PELMORA_ITEM(File, mSettingsManagement, "Settings Management", Command),
    PELMORA_SEPARATOR(File),
    PELMORA_ITEM(File, mLoadSetting, "Load Setting", Command),
    PELMORA_ITEM(File, mSaveSetting, "Save Setting", Command),
    PELMORA_SEPARATOR(File),
    PELMORA_ITEM(File, mDefaultSettings, "Default Settings", Command),
    PELMORA_SEPARATOR(File),
    {File, Effect::Command, &F::mExit, "mExit", "Exit this module", "Ctrl+X"},
    PELMORA_ITEM(File, mExitAllModules, "Exit all modules", Command),
    PELMORA_ITEM(Tools, mCalendar, "Calendar", Command),
    PELMORA_ITEM(Tools, mCalculator, "Calculator", Command),
    PELMORA_ITEM(Tools, mSaveMainScreenAsPicture, "Save Main Screen as picture", Command),
    PELMORA_SEPARATOR(Tools),
    PELMORA_ITEM(Tools, mFocusList, "Focus List", Command),
    PELMORA_SEPARATOR(Tools),
    PELMORA_ITEM(Tools, mPLMDataConverter, "Data Converter", Command),
    PELMORA_ITEM(Tools, mPelmoraDataGenerator, "Random Data Generator", Command),
    PELMORA_ITEM(Tools, mPelmoraDataEditor, "Data Editor", Command),
    PELMORA_ITEM(Tools, mPelmoraInfo, "Stock Info", Command),
    PELMORA_ITEM(Tools, mPelmoraPortfolio, "Portfolio", Command),
    PELMORA_ITEM(Extras, mCalculationCenter, "Calculation Center", Command),
    PELMORA_ITEM(Extras, mEyeTrainer, "Eye Trainer", Nothing),
    PELMORA_SEPARATOR(Extras),
    PELMORA_ITEM(Extras, mTradingGame, "Trading Game", Command),
    PELMORA_SEPARATOR(Extras),
    PELMORA_ITEM(Extras, mOptions, "Options", Command),
    PELMORA_ITEM(System, mFilterBeforLoadPriceData, "Filter Befor Load Price Data", Command),
    PELMORA_ITEM(System, mInputDataManagement, "Input Data Management", Command),
    PELMORA_ITEM(System, mFilterAfterLoadPriceData, "Filter After Load Price Data", Command),
    PELMORA_SEPARATOR(System),
    PELMORA_ITEM(System, mBackTest, "Backtest", Command),
    PELMORA_SEPARATOR(System),
    PELMORA_ITEM(System, mSettings1, "Settings 1", Command),
    PELMORA_ITEM(System, mSettings2, "Settings 2", Command),
    PELMORA_ITEM(System, mSettings3, "Settings 3", Command),
    PELMORA_ITEM(System, mSettings4, "Settings 4", Command),
    PELMORA_ITEM(System, mSettings5, "Settings 5", Command),
    PELMORA_SEPARATOR(System),
    PELMORA_ITEM(System, mFilterBeforSignalEvaluator, "F-Control", Command),
    PELMORA_ITEM(System, mRankControl, "R-Control", Nothing),
    PELMORA_ITEM(System, mAnalysis, "Analysis", Nothing),
    PELMORA_ITEM(System, mCommando, "Commando", Nothing),
    PELMORA_ITEM(System, mSignalEvaluator, "Signal Evaluator", Command),
    PELMORA_SEPARATOR(System),
    PELMORA_ITEM(System, mRealWalkForwardManagement, "Real Walk Forward Management", Nothing),
    PELMORA_SEPARATOR(System),
    PELMORA_ITEM(System, mFeedBackPool, "Feedback  Pool", Nothing),
    PELMORA_ITEM(Window, mMaximized, "Maximized", Command),
    PELMORA_ITEM(Window, mMinimized, "Minimized", Command),
    PELMORA_ITEM(Window, mNormal, "Normal", Command),
    PELMORA_ITEM(Help, mSplashScreen, "Splash Screen", Command),
    PELMORA_SEPARATOR(Help),
    PELMORA_ITEM(Help, mDocumentation, "Documentation", Command),
    PELMORA_SEPARATOR(Help),
    PELMORA_ITEM(Help, mAbout, "About Quintaro(R)", Command),
    PELMORA_ITEM(Help, mAboutPelmora, "About Pelmora(R)", Command),
};

#undef PELMORA_ITEM
#undef PELMORA_SEPARATOR

// Shows a window without blocking this one.
void showWindow(QWidget& w) {
    // show alone can leave a window that is already open behind others; raise brings it to the
    // front.
    w.show();
    w.raise();
}

} // namespace

// Builds the menu bar from kMenuBar and kMenuRows, then connects each Command item to the handler
// that the local table keys by the same member pointer.
void frmZZMainframe::buildMenus() {
    using Command = std::pair<QAction * F::*, std::function<void()>>;
    // Handlers keyed by action member, so their order here does not matter. A Command row whose
    // member is missing here ends up disabled.
    const Command commands[] = {
        {&F::mLoadSetting, [this] { loadSettingsClicked(); }},
        {&F::mSaveSetting, [this] { SaveSettingQuintaroCalculation(*this); }},
        {&F::mDefaultSettings,
         [this] {
             // The settings of a running batch stay as the batch began with them.
             if (mainframe::refuseWhileRunning(*this)) return;
             // This line is reached only when no batch is running.
             DefaultValuesVariableCalculation();
         }},
        {&F::mSettingsManagement, [] { settings::showSettingManagement(); }},
        {&F::mOptions, [] { settings::showOptions(); }},
        {&F::mInputDataManagement, [] { settings::showInputDataManagement(); }},
        {&F::mFilterAfterLoadPriceData, [] { settings::showFilterAfterLoadPriceData(); }},
        {&F::mBackTest, [] { settings::showBackTest(); }},
        {&F::mSettings1, [] { settings::showSettings1(); }},
        {&F::mTradingGame, [] { settings::showTradingGame(); }},
        {&F::mFilterBeforLoadPriceData, [] { settings::showFilterBeforLoadPriceData(); }},
        {&F::mSettings2, [] { settings::showSettings2(); }},
        {&F::mSettings3, [] { settings::showSettings3(); }},
        {&F::mSettings4, [] { settings::showSettings4(); }},
        {&F::mSettings5, [] { settings::showSettings5(); }},
        {&F::mExit,
         [this] {
             // During a run the guard stops it and the window goes once it has returned; the program
             // ends when this was its last window.
             Forms::unload<frmZZMainframe>();
         }},
        {&F::mExitAllModules, [this] { ExitAllModules(); }},
        {&F::mSaveMainScreenAsPicture, [this] { SaveMainScreenAsPicture(*this, ScreenMain); }},
        {&F::mFocusList, [this] { showWindow(focusListOf(*this)); }},
        {&F::mCalculationCenter, [] { showWindow(Forms::get<frmCC>()); }},
        {&F::mFilterBeforSignalEvaluator, [] { showWindow(Forms::get<zzFrmFilter>()); }},
        {&F::mSignalEvaluator, [this] { ShowSignalEvaluator(); }},
        {&F::mMaximized, [this] { setWindowState(Qt::WindowMaximized); }},
        {&F::mMinimized, [this] { setWindowState(Qt::WindowMinimized); }},
        {&F::mNormal, [this] { setWindowState(Qt::WindowNoState); }},
        {&F::mSplashScreen, [] { showWindow(Forms::get<frmZZSplashScreen>()); }},
        {&F::mAbout, [] { showAboutQuintaro(); }},
        {&F::mAboutPelmora, [] { showAboutPelmora(); }},
        {&F::mCalendar, [] { showCalendar(); }},
        {&F::mCalculator, [] { showCalculator(); }},
        {&F::mPLMDataConverter, [] { tools::showDataConverter(); }},
        {&F::mPelmoraDataGenerator, [] { showDataGenerator(); }},
        {&F::mPelmoraDataEditor, [] { showDataEditor(); }},
        {&F::mPelmoraInfo, [] { viewers::showStockInfo(); }},
        {&F::mPelmoraPortfolio, [] { showPortfolio(); }},
        {&F::mDocumentation,
         [] { launcherServices().BrowseDelMovFolder(platform::programFolder() + "/Quintaro/"); }},
    };

    // All menus are created first because each item row finds its menu through the member set in
    // this loop.
    for (const MenuBarRow& bar : kMenuBar) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(bar.caption));
        menu->setObjectName(QString::fromLatin1(bar.name));
        // Stored in the window member so that the row loop and other code reach this menu.
        this->*bar.menu = menu;
    }
    for (const MenuRow& row : kMenuRows) {
        QMenu* menu = this->*kMenuBar[row.menu].menu;
        // Separator rows carry a null member pointer.
        if (!row.action) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(row.caption));
        action->setObjectName(QString::fromLatin1(row.name));
        if (row.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        // The member holds the action whether or not a handler is found below.
        this->*row.action = action;
        // Items marked Later are disabled, while Nothing items stay enabled even though nothing is
        // connected to them.
        action->setEnabled(row.effect != Effect::Later);
        if (row.effect != Effect::Command) continue;
        // A linear search per row that compares member pointers; if the table held two entries for
        // one member, only the first would be used.
        const auto command = std::find_if(std::begin(commands), std::end(commands),
                                          [&](const Command& c) { return c.first == row.action; });
        // A Command item without a handler is disabled rather than left clickable with no effect.
        if (command == std::end(commands)) {
            action->setEnabled(false);
            continue;
        }
        // The std::function is copied into the connection, so it outlives the local table; this as
        // context drops the connection with the window.
        connect(action, &QAction::triggered, this, command->second);
    }
}

// Shared by the menu item and the cmdLoadSettings button.
void frmZZMainframe::loadSettingsClicked() {
    // A profile loaded under a running batch would change its folder and settings midway.
    if (mainframe::refuseWhileRunning(*this)) return;
    {
        // The load lets events through: a Close All meanwhile closes the window once the load has
        // returned, and the file list is left as it is.
        const platform::RunGuard::Scope loading(guard);
        // Another long step of the window (the start-up's profile load) holds it.
        if (!loading) return Message(mainframe::runRefusedText());
        // LoadSettings runs inside the guard scope because it may let events through.
        LoadSettings(*this);
        // Returning here still leaves the scope first, which releases the guard before the window
        // can go.
        if (guard.stopRequested()) return;
    }
    // Runs after the guard is released, so the file list moves to the loaded profile's folder when
    // that folder exists.
    followHistoricDataFolder();
}

// Wires the file list, the ticker box, the command and settings buttons and both scroll bars to
// this window's handlers.
void frmZZMainframe::connectCommands() {
    fileListerBox.onClick = [this] { FileListerBox_Click(); };
    // The filter goes on both the list and its viewport, because mouse events arrive at the
    // viewport; eventFilter checks both while a run is going on.
    FileListerBox->installEventFilter(this);
    FileListerBox->viewport()->installEventFilter(this);
    connect(FileListerBox, &FileListBoxView::keyUp, this, &frmZZMainframe::FileListerBox_KeyUp);
    connect(FileListerBox, &FileListBoxView::gotFocus, this, &frmZZMainframe::FileListerBox_GotFocus);
    // Every change, whether typed or set from code, runs txtTickerName_Change, which updates
    // TickerName and aFileName.
    connect(txtTickerName, &QLineEdit::textChanged, this, &frmZZMainframe::txtTickerName_Change);
    // Enter in the ticker box presses the default button.
    connect(txtTickerName, &QLineEdit::returnPressed, this, [this] {
        // txtTickerName_Change makes cmdGoForOne the default button, so after any change to the
        // box Enter starts a run for that one ticker.
        if (cmdGoForOne->isDefault()) cmdGoForOne->click();
    });

    connect(cmdGoForOne, &QPushButton::clicked, this, &frmZZMainframe::cmdGoForOne_Click);
    connect(cmdGoForAll, &QPushButton::clicked, this, &frmZZMainframe::cmdGoForAll_Click);
    connect(cmdStopProcess, &QPushButton::clicked, this, &frmZZMainframe::cmdStopProcess_Click);
    connect(cmdSignalEvaluator, &QPushButton::clicked, this, &frmZZMainframe::ShowSignalEvaluator);
    connect(cmdLoadSettings, &QPushButton::clicked, this, &frmZZMainframe::loadSettingsClicked);
    connect(cmdSaveSettings, &QPushButton::clicked, this, [this] { SaveSettingQuintaroCalculation(*this); });
    connect(MasterIndexCalculation, &QPushButton::clicked, this,
            [this] { families::MasterIndexCalculation_Click(*this); });
    connect(cmdSettings1, &QPushButton::clicked, this, [] { settings::showSettings1(); });
    // Installs the chart view link that the Settings 1 window uses to act on the analysis window.
    joinSettings1View();
    connect(cmdSettings2, &QPushButton::clicked, this, [] { settings::showSettings2(); });
    connect(cmdSettings3, &QPushButton::clicked, this, [] { settings::showSettings3(); });
    connect(cmdSettings4, &QPushButton::clicked, this, [] { settings::showSettings4(); });
    connect(cmdSettings5, &QPushButton::clicked, this, [] { settings::showSettings5(); });
    // The refresh of "Settings 3" puts the quick-data window back at its kept position.
    frmZZSettings3::placeQuickData = [](QuintaroAnalysis&) { Forms::get<frmQuickData>().Form_Load(); };

    // Moving the first bar turns on a manual number of chart periods to analyse.
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmZZMainframe::HScroll1_Change);
    connect(HScroll2, &QScrollBar::valueChanged, this, &frmZZMainframe::HScroll2_Change);
}

// Starts from the headless link and swaps in callbacks that act on a frmZZMainframe's widgets. The
// result is stored in the shared chartViewLink(), so the last call wins. The callbacks capture no
// window; each one casts the QuintaroAnalysis it is given.
void frmZZMainframe::joinSettings1View() {
    // Settings 1 sizes the chart screens, opens and closes the quick-data window and shows or hides
    // the quick view list of the analysis window it edits.
    settings::ChartViewLink link = settings::headlessChartView();
    // The headless setter is kept for analysis objects that are not an frmZZMainframe.
    const auto headlessHeight = link.setScreenHeight;
    link.setScreenHeight = [headlessHeight](QuintaroAnalysis& a, int screen, float twips) {
        auto* mf = dynamic_cast<frmZZMainframe*>(&a);
        if (!mf) return headlessHeight(a, screen, twips);
        PictureBoxWidget* screens[] = {mf->ScreenMainWidget, mf->ScreenVolumeWidget,
                                       mf->ScreenIndicatorWidget, mf->ScreenIndicator2Widget};
        // The screen index follows the order of the array above, starting at 0; a negative index
        // or one at kChartScreens or beyond changes nothing.
        if (screen < 0 || screen >= settings::kChartScreens) return;
        QWidget* w = screens[screen];
        // Only the height changes, converted from twips by screenPixels; ScreenHightAndPositions
        // then places the screens again to fit the new height.
        w->resize(w->width(), settings::screenPixels(twips));
        mf->ScreenHightAndPositions();
    };
    link.showQuickData = [](QuintaroAnalysis&, float left, float top) {
        frmQuickData& quick = Forms::get<frmQuickData>();
        // Each position in twips is divided by kTwipsPerPixel and rounded to the nearest whole
        // pixel.
        quick.move(static_cast<int>(std::lround(left / kTwipsPerPixel)),
                   static_cast<int>(std::lround(top / kTwipsPerPixel)));
        quick.show();
        quick.raise();
    };
    // Unloads the quick-data window whichever analysis object asks, since it is a single form.
    link.unloadQuickData = [](QuintaroAnalysis&) { Forms::unload<frmQuickData>(); };
    // Shows or hides lstData, and only when the analysis object is an frmZZMainframe.
    link.showQuickViewList = [](QuintaroAnalysis& a, bool visible) {
        if (auto* mf = dynamic_cast<frmZZMainframe*>(&a)) mf->lstData->setVisible(visible);
    };
    // Replaces whatever link was installed before.
    settings::chartViewLink() = link;
}

void frmZZMainframe::cmdGoForOne_Click() {
    // Uses the ticker box text when the box exists, and falls back to the stored TickerName
    // otherwise.
    mainframe::cmdGoForOne_Click(*this, txtTickerName ? txtTickerName->text() : TickerName);
}

void frmZZMainframe::cmdGoForAll_Click() {
    mainframe::GoForAllMainControl(*this);
}

void frmZZMainframe::cmdStopProcess_Click() {
    mainframe::cmdStopProcess_Click(*this);
}

// Reached from both the menu item and the cmdSignalEvaluator button.
void frmZZMainframe::ShowSignalEvaluator() {
    try {
        // When loadSignalEvaluator returns null, nothing is shown.
        if (frmZZSignalEvaluator* se = loadSignalEvaluator(*this)) showWindow(*se);
    } catch (const std::exception&) {
        refuse([this](const QString& text) { Message(text); },
               "Error in during load and show Signal Evaluator");
    }
}

void frmZZMainframe::ExitAllModules() {
    // As for "Exit this module": a run in progress is stopped and the window goes once it has returned.
    // Files are opened and closed by each write, so none is left open here.
    Forms::unload<frmZZMainframe>();
    // Runs after this window is unloaded, to end the rest of the program.
    platform::quitProgram();
}

void frmZZMainframe::HScroll1_Change() {
    const int value = HScroll1->value();
    // The label follows the bar: a value of 120 shows "Chart Periodes 120".
    lblChartPeriodes->setText("Chart Periodes " + vb::str(value));
    // The flag set to 1 marks the chosen period count as being in use.
    PeriodenToAnalyseOnOff = 1;
    PeriodenToAnalyse = value;
}

void frmZZMainframe::HScroll2_Change() {
    const int value = HScroll2->value();
    // A value that is no day index of the buffer records nothing.
    if (value < 0 || value >= static_cast<int>(BufferAllDatumK.size())) return;
    // The check above keeps the index within the buffer, so the cast and the lookup are in range.
    const vb::DateSerial date = BufferAllDatumK[static_cast<size_t>(value)];
    lblChartDate->setText("Chart Date " + vb::dateText(date));
    // Turns on the manual prediction date with the date at the bar's index: a value of i picks
    // BufferAllDatumK[i].
    ManualPredictionDateOnOff = 1;
    ManualPredictionDateValue = date;
}
