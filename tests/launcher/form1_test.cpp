/*
 * Tests of the launcher window, each built on Form1Test, which gives every test fresh launcher
 * settings and state, a temporary program folder and scripted dialogs, and puts the program's
 * values back afterwards. A test gets the window through launcher(), drives it by clicking its
 * controls or setting their texts, and checks the shared launcherSettings() and launcherState(),
 * the status text, and the files written into the program folder. File and message boxes take the
 * answers the test gives the script before the click; cancel() makes the next box return nothing.
 * The download tests run against a LoopbackQuoteServer whose addresses go into the quote server
 * file first, because a run with no address requests nothing.
 */
#include "analysis/window/frm_zz_mainframe.h"
#include "common/frm_cc.h"
#include "common/launcher_services.h"
#include "form1_fixture.h"
#include "launcher/form1.h"
#include "launcher/last_download_view.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_startup.h"
#include "launcher/launcher_state.h"
#include "launcher/quote_request.h"
#include "launcher/quote_servers.h"
#include "launcher/tick_list_box.h"
#include "launcher_logic_fixture.h"
#include "loopback_quote_server.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include "scripted_about_boxes.h"
#include "test_support.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The empty FirstStartLog.txt makes this a later start, so the only box is the start-up message.
// AutoLoadProfilePLM.csv names Mine.csv, whose list file holds "msft,ibm" and "ko" on two lines;
// commas and line breaks both separate symbols, and each symbol is upper-cased and ticked.
TEST_F(Form1Test, StartUpRunsOncePerProgramAndNeverFromAStatusMessage) {
    writeAll(file("FirstStartLog.txt"), "");
    writeAll(file("Symbols.csv"), "msft,ibm\r\nko\r\n");
    LauncherSettings profile;
    profile.setDefaults(vb::today());
    profile.SymboleListFileName = file("Symbols.csv");
    ASSERT_TRUE(writeLauncherProfile(file("Mine.csv"), profile));
    writeAll(file("AutoLoadProfilePLM.csv"), file("Mine.csv").toLatin1() + "\r\n");

    Form1& w = launcher();
    // Tab index 3 and the zero progress text "000%" are what start-up leaves on the window; the
    // tool tip joins the contact address to its label.
    w.runStartUp();
    EXPECT_FALSE(Forms::isLoaded<frmCC>()); // the log window is unloaded at the end
    EXPECT_EQ(script.messages(), QStringList{startUpMessageText()});
    EXPECT_EQ(w.txtSettingProfilePLM->text(), file("Mine.csv"));
    EXPECT_EQ(w.txtSymboleListFileName->text(), file("Symbols.csv"));
    EXPECT_EQ(tickedTexts(), QStringList({"MSFT", "IBM", "KO"}));
    EXPECT_EQ(w.SSTab1->currentIndex(), 3);
    EXPECT_EQ(w.lblProgress->text(), "Progress : 000%");
    EXPECT_EQ(w.lblSendEmailWithOLE->toolTip(), "Contact Us : " + kContactAddress);

    // A second call shows no second message, so start-up runs at most once per program even when
    // called again on the same window.
    w.runStartUp();
    EXPECT_EQ(script.messages().size(), 1);

    // "Bye Bye" closes the window; a status message afterwards neither loads it nor starts again.
    launcherState().symbols.setTicked(0, false);
    w.cmdEndPLM->click();
    EXPECT_FALSE(Forms::isLoaded<Form1>());
    // settle() runs the deferred delete of the closed window before the status message is sent.
    settle();
    // The message is kept by the services even with no window loaded, and the next window shows it
    // in lblUserMessage.
    launcherServices().UM("Does /nowhere Exist Check ...");
    EXPECT_FALSE(Forms::isLoaded<Form1>());
    EXPECT_EQ(script.messages().size(), 1);

    // Loaded again, it shows what outlived it.
    Form1& again = launcher();
    EXPECT_EQ(again.lblUserMessage->text(), "Does /nowhere Exist Check ...");
    EXPECT_EQ(tickedTexts(), QStringList({"IBM", "KO"}));
    EXPECT_EQ(again.txtSettingProfilePLM->text(), file("Mine.csv"));
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_FALSE(Forms::isLoaded<frmCC>());
}

// Notes, at every message box, whether the log window and the launcher are visible.
class WindowWatchingDialogs : public ScriptedDialogs {
public:
    QStringList seen;
    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override {
        const bool logShown = Forms::isLoaded<frmCC>() && Forms::get<frmCC>().isVisible();
        seen << QString("log %1, launcher %2")
                    .arg(logShown ? "shown" : "hidden", Forms::get<Form1>().isVisible() ? "shown" : "hidden");
        return ScriptedDialogs::messageBox(text, buttons, icon, title);
    }
};

TEST_F(Form1Test, MessageBoxesOfTheFirstStartComeWhileOnlyTheLogWindowIsShown) {
    WindowWatchingDialogs watching;
    // setDialogs returns the dialogs in use; they are restored right after start-up, before the
    // checks.
    Dialogs* const previous = setDialogs(&watching);
    launcher().runStartUp();
    setDialogs(previous);
    // Without FirstStartLog.txt this is a first start: both boxes come while the log window is
    // shown and the launcher hidden, and the first asks about the quick setup wizard.
    EXPECT_EQ(watching.seen, QStringList({"log shown, launcher hidden", "log shown, launcher hidden"}));
    EXPECT_EQ(watching.messages().first(), "Do You Want To Execute The Quick Setup Wizard ? (Recommended)");
    EXPECT_TRUE(QFileInfo::exists(file("FirstStartLog.txt")));
    // A first start also writes the header line of the quick check list, ended by CR LF.
    EXPECT_EQ(readAll(file("QuickLastSuccesfullDLCheckList.txt")), "QSymbole,QLastUpdate\r\n");
    EXPECT_FALSE(Forms::isLoaded<frmCC>());
}

// The analysis window is loaded and shown after the launcher unloads; settle() runs the launcher's
// deferred delete before the fixture destroys the forms.
TEST_F(Form1Test, QuintaroUnloadsTheLauncherAndShowsTheAnalysisWindow) {
    launcher().show();
    launcher().cmdQuintaro->click();
    EXPECT_FALSE(Forms::isLoaded<Form1>());
    ASSERT_TRUE(Forms::isLoaded<frmZZMainframe>());
    EXPECT_TRUE(Forms::get<frmZZMainframe>().isVisible());
    settle();
}

TEST_F(Form1Test, ByeByeClosesOnlyTheLauncherAndItsSwitchesStay) {
    // The switch goes from the settings into the controls, and from there into the services;
    // closing the launcher must not put it back to 1.
    launcherSettings().BeepOnOff = 0;
    launcher().ApplySettingsToControls();
    Forms::get<frmZZMainframe>().show();
    launcher().show();
    launcher().cmdEndPLM->click();
    settle();
    EXPECT_FALSE(Forms::isLoaded<Form1>());
    EXPECT_TRUE(Forms::isLoaded<frmZZMainframe>());
    EXPECT_TRUE(Forms::get<frmZZMainframe>().isVisible());
    EXPECT_EQ(launcherServices().BeepOnOff, 0);
}

TEST_F(Form1Test, HideKeepsTheWindowLoaded) {
    launcher().show();
    launcher().txtAddDeleteSymbole->setText("kept");
    launcher().cmdHide->click();
    EXPECT_TRUE(Forms::isLoaded<Form1>());
    EXPECT_FALSE(launcher().isVisible());
    EXPECT_EQ(launcher().txtAddDeleteSymbole->text(), "kept");
}

// The four server boxes act as a group in which ticking one unticks the rest, but clicking the
// ticked box unticks it and leaves none ticked; aDownLoadServer then keeps the last named server.
TEST_F(Form1Test, TickingAServerBoxUnticksTheOthersAndNamesTheServer) {
    Form1& w = launcher();
    ASSERT_TRUE(w.chkServerI->isChecked());
    w.chkServerII->click();
    EXPECT_FALSE(w.chkServerI->isChecked());
    EXPECT_EQ(launcherSettings().ServerI, 0);
    EXPECT_EQ(launcherSettings().ServerII, 1);
    EXPECT_EQ(launcherSettings().aDownLoadServer, "KESTRAVIN SERVER");
    EXPECT_EQ(w.lblaDownloadServer->text(), "Active Download Server : KESTRAVIN SERVER");
    w.chkServerII->click();
    for (QCheckBox* box : {w.chkServerI, w.chkServerII, w.chkServerIII, w.chkServer4})
        EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(launcherSettings().aDownLoadServer, "KESTRAVIN SERVER");

    // A profile with two servers on ends with one box ticked.
    launcherSettings().ServerI = 1;
    launcherSettings().ServerII = 1;
    w.ApplySettingsToControls();
    int ticked = 0;
    for (QCheckBox* box : {w.chkServerI, w.chkServerII, w.chkServerIII, w.chkServer4})
        ticked += box->isChecked();
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(launcherSettings().ServerI + launcherSettings().ServerII, 1);
}

// One typed text for one numeric box: the value the setting must hold afterwards and the text the
// box must show; a null expectedText means the box shows the stored value as QString::number
// writes it.
struct BoxCase {
    const char* name;
    const char* box;
    const char* typed;
    double expectedValue;
    const char* expectedText;
};

class Form1NumericBoxes : public Form1Test, public ::testing::WithParamInterface<BoxCase> {};

// Maps a box's object name to its setting; an unknown name records a failure and returns 0, so a
// mistyped case fails instead of passing.
double settingOf(const QString& box) {
    const LauncherSettings& s = launcherSettings();
    const std::pair<const char*, double> values[] = {
        {"txtHistoricPeriodeLenght", s.HistoricPeriodeLenght},
        {"txtOutOfUseSymbolesPeriodes", s.OutOfUseSymbolesPeriodes},
        {"txtRefreshPeriods", s.RefreshPeriods},
        {"txtStartDay", s.StartDay},
        {"txtStartMonth", s.StartMonth},
        {"txtStartYear", s.StartYear},
        {"txtEndDay", s.EndDay},
        {"txtEndMonth", s.EndMonth},
        {"txtEndYear", s.EndYear},
        {"txtTimeOutInSecounds", s.TimeOutInSecounds},
        {"txtNumberOfRetries", s.NumberOfRetries}};
    for (const auto& [name, value] : values)
        if (box == name) return value;
    ADD_FAILURE() << "no box " << box.toStdString();
    return 0;
}

// setEditText fires the box's edit handling; the setting then holds either the typed value, a
// clamped one, or the value it had, and the box shows either what was typed or the stored value
// written back.
TEST_P(Form1NumericBoxes, TypedTextIsStoredOrTheStoredValueComesBack) {
    const BoxCase& c = GetParam();
    Form1& w = launcher();
    auto* box = w.findChild<QComboBox*>(c.box);
    ASSERT_NE(box, nullptr);
    box->setEditText(c.typed);
    EXPECT_EQ(settingOf(c.box), c.expectedValue);
    EXPECT_EQ(box->currentText(),
              c.expectedText ? QString(c.expectedText) : QString::number(c.expectedValue));
}

// Worked cases: a period of 0 becomes 1 and 50000 is clamped to 32000; the text "abc" leaves the
// default 1600 but stays in the box. Out-of-use 1 is refused and 30 comes back; refresh 0.5 is
// refused back to 5. Start day 32 is refused and the box shows the day of today - 1600, the start
// the default length gives. Start day 2.5 stores 2, rounding half to even, while the box keeps
// "2.5". An end year of 40000 does not fit 16 bits and is refused; a time-out of 0 goes back to 3;
// retries take -2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Form1NumericBoxes,
    ::testing::Values(
        BoxCase{"PeriodZeroBecomesOne", "txtHistoricPeriodeLenght", "0", 1, "1"},
        BoxCase{"PeriodAboveLimitIsClamped", "txtHistoricPeriodeLenght", "50000", 32000, "32000"},
        BoxCase{"PeriodTextIsIgnored", "txtHistoricPeriodeLenght", "abc", 1600, "abc"},
        BoxCase{"OutOfUseOneIsRefused", "txtOutOfUseSymbolesPeriodes", "1", 30, "30"},
        BoxCase{"OutOfUseTwoIsStored", "txtOutOfUseSymbolesPeriodes", "2", 2, "2"},
        BoxCase{"RefreshKeepsFractions", "txtRefreshPeriods", "2.5", 2.5, "2.5"},
        BoxCase{"RefreshBelowOneIsRefused", "txtRefreshPeriods", "0.5", 5, "5"},
        BoxCase{"StartDay32IsRefused", "txtStartDay", "32", double(vb::day(vb::today() - 1600)), nullptr},
        BoxCase{"StartDayHalfGoesToEven", "txtStartDay", "2.5", 2, "2.5"},
        BoxCase{"EndMonth13IsRefused", "txtEndMonth", "13", double(vb::month(vb::today())), nullptr},
        BoxCase{"StartYearAnyNumber", "txtStartYear", "-5", -5, "-5"},
        BoxCase{"YearBeyond16BitsIsRefused", "txtEndYear", "40000", double(vb::year(vb::today())), nullptr},
        BoxCase{"TimeOutZeroIsRefused", "txtTimeOutInSecounds", "0", 3, "3"},
        BoxCase{"RetriesWithoutLowerBound", "txtNumberOfRetries", "-2", -2, "-2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A length of 0 is clamped to 1 and beeps once, since BeepOnOff is on and the count was reset. A
// length of 100 moves the start date to today - 100, split into the day, month and year boxes.
TEST_F(Form1Test, PeriodLengthSetsTheStartDateAndClampsWithABeep) {
    Form1& w = launcher();
    launcherServices().BeepOnOff = 1;
    platform::resetBeepCount();
    w.txtHistoricPeriodeLenght->setEditText("0");
    EXPECT_EQ(platform::beepCount(), 1u);
    w.txtHistoricPeriodeLenght->setEditText("100");
    const vb::DateSerial start = vb::today() - 100;
    EXPECT_EQ(launcherSettings().StartDay, vb::day(start));
    EXPECT_EQ(w.txtStartMonth->currentText(), QString::number(vb::month(start)));
    EXPECT_EQ(w.txtStartYear->currentText(), QString::number(vb::year(start)));

    // Defaults on a window whose box showed another length: the start date follows 1600 days.
    w.LoadDefaultSettings();
    const vb::DateSerial defaultStart = vb::today() - 1600;
    EXPECT_EQ(w.txtStartDay->currentText(), QString::number(vb::day(defaultStart)));
    EXPECT_EQ(launcherSettings().StartYear, vb::year(defaultStart));
}

// The defaults as the controls show them: remote port -9999, refresh 5, length 1600, extension
// ".csv". The start day box is disabled while the history folder is updated.
TEST_F(Form1Test, SettingsAppearInTheirControls) {
    Form1& w = launcher();
    EXPECT_EQ(w.txtRemotePort->text(), "-9999");
    EXPECT_EQ(w.txtRefreshPeriods->currentText(), "5");
    EXPECT_EQ(w.txtHistoricPeriodeLenght->currentText(), "1600");
    EXPECT_EQ(w.txtEndDay->currentText(), QString::number(launcherSettings().EndDay));
    EXPECT_EQ(w.txtFileExtension->currentText(), ".csv");
    EXPECT_TRUE(w.chkBeepOnOff->isChecked());
    EXPECT_TRUE(w.chkUpDateHistoricDataFolderOnOff->isChecked());
    EXPECT_FALSE(w.txtStartDay->isEnabled()); // the start date follows the history while it is updated
    EXPECT_TRUE(w.optShowOriginal->isChecked());
    EXPECT_FALSE(w.txtGIM->isEnabled());
    EXPECT_FALSE(w.chkLoopModeFlag->isVisibleTo(&w)); // controls of unfinished functions are hidden
    for (QWidget* display : std::initializer_list<QWidget*>{w.lstSymboleListe, w.txtGIM}) {
        EXPECT_EQ(display->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_EQ(display->palette().color(QPalette::Text), QColor(Qt::white));
        EXPECT_EQ(display->font().pointSizeF(), 8.0);
    }

    // A display text that is no palette index leaves the colour as it was.
    launcherSettings().SymboleListeBackColor = "abc";
    launcherSettings().SymboleListeForeColor = "12";
    w.ApplySettingsToControls();
    EXPECT_EQ(w.lstSymboleListe->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(w.lstSymboleListe->palette().color(QPalette::Text), qbColor(12));

    // The beep switches reach the suite's services.
    w.chkErrorBeepOnOff->click();
    EXPECT_EQ(launcherServices().ErrorBeepOnOff, 1);
    EXPECT_EQ(launcherSettings().ErrorBeepOnOff, 1);
}

// The view options behave as radio buttons: selecting one clears the other's setting, and a second
// click on the selected one leaves it on.
TEST_F(Form1Test, ViewOptionsKeepExactlyOneSwitchOn) {
    Form1& w = launcher();
    w.optShowHistoric->click();
    EXPECT_EQ(launcherSettings().ShowHistoric, 1);
    EXPECT_EQ(launcherSettings().ShowOriginal, 0);
    EXPECT_FALSE(w.optShowOriginal->isChecked());
    w.optShowHistoric->click(); // a click on the selected option keeps it
    EXPECT_TRUE(w.optShowHistoric->isChecked());
    EXPECT_EQ(launcherSettings().ShowHistoric, 1);
}

// Sizes are kept at 15 units a pixel: 800 x 600 pixels store WeitePLM 12000 and HoehePLM 9000. The
// profile writes each name on a line and the number on the next, with a leading space.
TEST_F(Form1Test, WindowSizeIsKeptForTheProfileAndHideCommercialsShrinksIt) {
    Form1& w = launcher();
    w.show();
    settle();
    w.resize(800, 600);
    settle();
    EXPECT_EQ(launcherSettings().WeitePLM, 12000);
    EXPECT_EQ(launcherSettings().HoehePLM, 9000);
    script.answer(file("Sized.csv"));
    w.cmdSaveSettingsPLM->click();
    const QByteArray saved = readAll(file("Sized.csv"));
    EXPECT_TRUE(saved.contains("WeitePLM\r\n 12000\r\nHoehePLM\r\n 9000\r\n"));
    EXPECT_EQ(status(), "Settings SAVED To File");

    // Hiding the commercials hides lblWebPage and sets the size from fixed values divided by 15:
    // 6624 / 15 = 441 pixels high and 10956 / 15 = 730 wide, integer division dropping .4. Showing
    // them again gives 8004 / 15 = 533 high.
    w.chkHideCommercials->click();
    settle();
    EXPECT_FALSE(w.lblWebPage->isVisible());
    EXPECT_EQ(w.height(), 6624 / 15);
    EXPECT_EQ(w.width(), 10956 / 15);
    w.chkHideCommercials->click();
    settle();
    EXPECT_TRUE(w.lblWebPage->isVisible());
    EXPECT_EQ(w.height(), 8004 / 15);
}

// A profile may hold any number for the window size: one beyond what a window can take gives the
// widest window, a negative one the lowest. (Hidden, so the huge window is never painted.)
TEST_F(Form1Test, WindowSizeFromAProfileOutsideAnyScreenIsBounded) {
    // 1e20 and -1e20 are far beyond any size a widget takes; they are bounded to the window's
    // maximum width and minimum height.
    Form1& w = launcher();
    launcherSettings().WeitePLM = 1e20;
    launcherSettings().HoehePLM = -1e20;
    w.ApplySettingsToControls();
    EXPECT_EQ(w.width(), w.maximumWidth());
    EXPECT_EQ(w.height(), w.minimumHeight());
}

// Cancelling the save box writes nothing and says "Settings Not Saved"; a chosen file gets each
// setting as a name line and a value line.
TEST_F(Form1Test, ProfileButtons) {
    Form1& w = launcher();
    launcherServices().UM("");
    script.cancel();
    w.cmdSaveSettingsPLM->click();
    EXPECT_EQ(status(), "Settings Not Saved");

    launcherSettings().HistoricDataFolder = "/data/hist/";
    script.answer(file("Saved.csv"));
    w.cmdSaveSettingsPLM->click();
    EXPECT_EQ(status(), "Settings SAVED To File");
    EXPECT_TRUE(readAll(file("Saved.csv")).contains("HistoricDataFolder\r\n/data/hist/\r\n"));

    // Defaults put the history folder back to "Specify" in the settings and the box; loading the
    // saved file restores "/data/hist/".
    w.cmdLoadDefaultSettingsPLM->click();
    EXPECT_EQ(launcherSettings().HistoricDataFolder, "Specify");
    EXPECT_EQ(w.txtHistoricDataFolder->text(), "Specify");

    script.answer(file("Saved.csv"));
    w.cmdLoadSettingsPLM->click();
    EXPECT_EQ(launcherSettings().HistoricDataFolder, "/data/hist/");
    EXPECT_EQ(w.txtHistoricDataFolder->text(), "/data/hist/");
    EXPECT_EQ(status(), "Settings Loaded - System Ready");
    EXPECT_FALSE(
        QFileInfo::exists(file("AutoLoadProfilePLM.csv"))); // loading does not change the auto-load file

    // Choosing the auto-load profile: cancel leaves no AutoLoadProfilePLM.csv, and a chosen file
    // writes its path and CR LF into it, the same form start-up reads in the first test.
    script.cancel();
    w.cmdSelectActiveProfilePLM->click();
    EXPECT_EQ(status(), "No Auto Load Profile Selected");
    EXPECT_FALSE(QFileInfo::exists(file("AutoLoadProfilePLM.csv")));
    script.answer(file("Saved.csv"));
    w.cmdSelectActiveProfilePLM->click();
    EXPECT_EQ(readAll(file("AutoLoadProfilePLM.csv")), file("Saved.csv").toLatin1() + "\r\n");
    EXPECT_EQ(w.txtSettingProfilePLM->text(), file("Saved.csv"));
    EXPECT_EQ(status(), "Auto Load Profile Selected :" + file("Saved.csv"));
}

// Every line break is dropped, so "user\r\nBeepOnOff\n0" becomes "userBeepOnOff0" in the box and
// in the setting; the test text holds a setting name between breaks, the name-line, value-line
// shape of a profile.
TEST_F(Form1Test, TextBoxesDropPastedLineBreaks) {
    Form1& w = launcher();
    w.txtProxyLogin->setText("user\r\nBeepOnOff\n0");
    EXPECT_EQ(w.txtProxyLogin->text(), "userBeepOnOff0");
    EXPECT_EQ(launcherSettings().ProxyLogin, "userBeepOnOff0");
}

// Each text holds a slash, "..", a colon, a tab, U+0085, U+2028 or DEL. The add button refuses
// each with the corrupt letters message, and SymbolList::ValidateSymbol, the list loader's check,
// refuses the same text.
TEST_F(Form1Test, AddSymbolRefusesWhatTheListLoaderRefuses) {
    Form1& w = launcher();
    const QString hostile[] = {"A/B",
                               "..",
                               "C:X",
                               QStringLiteral("A\tB"),
                               QStringLiteral("A") + QChar(0x85),
                               QStringLiteral("A") + QChar(0x2028),
                               QStringLiteral("A") + QChar(0x7F)};
    for (const QString& name : hostile) {
        w.txtAddDeleteSymbole->setText(name);
        w.cmdAddSymbole->click();
        EXPECT_EQ(status(), "ERRROR : Check This Symbol, It Has Corrupt Letters : " + name);
        // The list loader refuses the same text when it comes from a file.
        bool errors = false;
        // A context joining the central calculation, the services and this window, as
        // ValidateSymbol takes it.
        LauncherContext ctx{centralCalculation(), launcherServices(), w};
        EXPECT_FALSE(SymbolList::ValidateSymbol(name, errors, ctx));
    }
    // None of the refused texts reached the list; "gld" is then accepted and upper-cased.
    EXPECT_TRUE(listTexts().isEmpty());
    w.txtAddDeleteSymbole->setText("gld");
    w.cmdAddSymbole->click();
    EXPECT_EQ(listTexts(), QStringList({"GLD"}));
}

// Loading List.csv makes it the list file, and every symbol it holds is ticked.
TEST_F(Form1Test, SymbolListButtons) {
    Form1& w = launcher();
    writeAll(file("List.csv"), "spy\r\ndia\r\n");
    script.answer(file("List.csv"));
    w.cmdLoadSymboleList->click();
    EXPECT_EQ(launcherSettings().SymboleListFileName, file("List.csv"));
    EXPECT_EQ(w.txtSymboleListFileName->text(), file("List.csv"));
    EXPECT_EQ(tickedTexts(), QStringList({"SPY", "DIA"}));

    // An added symbol goes to the end, becomes the current row (2 here) and is not ticked.
    w.txtAddDeleteSymbole->setText("gld");
    w.cmdAddSymbole->click();
    EXPECT_EQ(listTexts(), QStringList({"SPY", "DIA", "GLD"}));
    EXPECT_EQ(w.lstSymboleListe->currentRow(), 2);
    EXPECT_EQ(tickedTexts(), QStringList({"SPY", "DIA"})); // an added symbol is not ticked

    // Deleting row 0 removes SPY and leaves no current row, so the next delete only gives the
    // error beep, counted once after the reset.
    w.lstSymboleListe->setCurrentRow(0);
    w.cmdDeleteSymbole->click();
    EXPECT_EQ(listTexts(), QStringList({"DIA", "GLD"}));
    launcherServices().ErrorBeepOnOff = 1;
    platform::resetBeepCount();
    w.cmdDeleteSymbole->click(); // nothing current: only the error beep
    EXPECT_EQ(listTexts(), QStringList({"DIA", "GLD"}));
    EXPECT_EQ(platform::beepCount(), 1u);

    w.cmdSelectNone->click();
    EXPECT_TRUE(tickedTexts().isEmpty());
    // Ticking a row in the list box reaches launcherState, which holds only GLD as ticked.
    w.lstSymboleListe->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(launcherState().symbols.tickedSymbols(), QStringList{"GLD"});

    // Saving writes every listed symbol, ticked or not, with CR LF; afterwards both are ticked, as
    // in a freshly loaded list, and the button stays enabled.
    w.cmdSaveSymboleList->click();
    EXPECT_EQ(readAll(file("List.csv")), "DIA\r\nGLD\r\n");
    EXPECT_EQ(tickedTexts(), QStringList({"DIA", "GLD"}));
    EXPECT_TRUE(w.cmdSaveSymboleList->isEnabled());

    // A cancelled load gives the error status and keeps the list as it was.
    script.cancel();
    w.cmdLoadSymboleList->click();
    EXPECT_EQ(status(),
              "No Symbol Liste Loaded or With Errors, Check File For Corrupt Letters or Too Many Symbols "
              "(Not Over 32000 per Liste)");
    EXPECT_EQ(listTexts(), QStringList({"DIA", "GLD"}));

    // The second save button writes to the chosen file and makes it the list file.
    script.answer(file("Other.csv"));
    w.cmdSaveSymbolListSecoundChange->click();
    EXPECT_EQ(readAll(file("Other.csv")), "DIA\r\nGLD\r\n");
    EXPECT_EQ(launcherSettings().SymboleListFileName, file("Other.csv"));
}

// "Specify" names no list file: "Save Symbol List" asks for one instead of writing a file named
// "Specify" into the working folder; a relative name lies in the program folder, where the next
// start reads it.
TEST_F(Form1Test, SaveSymbolListWithoutAChosenFileAsksAndRelativeNamesLieInTheProgramFolder) {
    // "Specify" is the default list file name; SPY is added so the save has something to write.
    Form1& w = launcher();
    ASSERT_EQ(launcherSettings().SymboleListFileName, "Specify");
    w.txtAddDeleteSymbole->setText("spy");
    w.cmdAddSymbole->click();
    const QString workingSpecify = QDir::current().filePath("Specify");
    ASSERT_FALSE(QFileInfo::exists(workingSpecify));

    // With "Specify" the save asks with one save box; cancelled, it writes no file named Specify
    // in the working or the program folder and keeps the name.
    script.cancel();
    w.cmdSaveSymboleList->click();
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(dialogAt(script, 0).kind, "save");
    EXPECT_EQ(dialogAt(script, 0).text, "Select and Save Symbol List File");
    EXPECT_EQ(status(), "No Symbol Liste File Name Selected. Select File To Save Symbol List.");
    EXPECT_FALSE(QFileInfo::exists(workingSpecify));
    EXPECT_FALSE(QFileInfo::exists(file("Specify")));
    EXPECT_EQ(launcherSettings().SymboleListFileName, "Specify");

    script.answer(file("Chosen.csv"));
    w.cmdSaveSymboleList->click();
    EXPECT_EQ(readAll(file("Chosen.csv")), "SPY\r\n");
    EXPECT_EQ(launcherSettings().SymboleListFileName, file("Chosen.csv"));

    // A relative name, as a profile may hold it: saved and read in the program folder.
    launcherSettings().SymboleListFileName = "Relative.csv";
    script.clear();
    w.cmdSaveSymboleList->click();
    EXPECT_TRUE(script.calls().empty());
    EXPECT_EQ(readAll(file("Relative.csv")), "SPY\r\n");
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("Relative.csv")));
    writeAll(file("Relative.csv"), "dia\r\ngld\r\n");
    w.ReadSymbolList("Relative.csv");
    EXPECT_EQ(tickedTexts(), QStringList({"DIA", "GLD"}));

    // "Specify" reads nothing, whatever the working folder holds.
    w.ReadSymbolList("Specify");
    EXPECT_EQ(listTexts(), QStringList({"DIA", "GLD"}));
    EXPECT_TRUE(status().startsWith("Reading Symbol List File Name FAILED"));
}

// The support button shows the start-up message only while the start-up message switch is on.
TEST_F(Form1Test, SupportButtonFollowsTheStartUpMessageSwitch) {
    Form1& w = launcher();
    w.chkInfoMsgBoxAtStartUpOnOff->setChecked(false);
    w.cmdSupport->click();
    EXPECT_TRUE(script.messages().isEmpty());
    w.chkInfoMsgBoxAtStartUpOnOff->setChecked(true);
    w.cmdSupport->click();
    EXPECT_EQ(script.messages(), QStringList{startUpMessageText()});
}

// ---- the downloader's controls ----

TEST_F(Form1Test, QuoteServerAddressesAreKeptInTheirOwnFile) {
    // editingFinished saves all address boxes to their own file; the window loaded again after
    // destroyAll reads them back from there.
    Form1& w = launcher();
    EXPECT_TRUE(w.txtServerIAddress->text().isEmpty());
    w.txtServerIAddress->setText("http://quotes.example/table.csv");
    emit w.txtServerIAddress->editingFinished();
    w.txtServerIIIAddress->setText("https://three.example/table.csv");
    emit w.txtServerIIIAddress->editingFinished();
    EXPECT_EQ(status(), "Quote Server Addresses Saved");
    const QuoteServerAddresses stored = readQuoteServerAddresses();
    EXPECT_EQ(stored.ServerI, "http://quotes.example/table.csv");
    EXPECT_EQ(stored.ServerII, "");
    EXPECT_EQ(stored.ServerIII, "https://three.example/table.csv");
    Forms::destroyAll();
    EXPECT_EQ(launcher().txtServerIIIAddress->text(), "https://three.example/table.csv");

    // The request takes the address of the server the boxes choose.
    launcher().chkServer4->setChecked(true);
    setDownloadRange(launcherSettings(), 1, 1, 2000, 9, 5, 2004);
    EXPECT_EQ(BuildDownloadUrl("ABC", launcherSettings()).address,
              "https://three.example/table.csv?s=ABC&d=4&e=9&f=2004&g=d&a=0&b=1&c=2000&Ignore=.csv");
    // Server II has no address, so building the request gives the failure text and no address.
    launcher().chkServerII->setChecked(true);
    EXPECT_EQ(BuildDownloadUrl("ABC", launcherSettings()).failure,
              "No Address Set For Server II, Nothing Requested. Set The Quote Server Addresses First");
}

TEST_F(Form1Test, LastDownloadViewProgressAndTimeOutBox) {
    Form1& w = launcher();
    LauncherContext ctx{centralCalculation(), launcherServices(), w};
    EXPECT_EQ(w.lblCurrentSymbole->title(), "Last Download Data For Symbol : ");
    // The shown data and the box title are kept outside the window: after destroyAll a new window
    // shows both again.
    ShowLastDownloadData(1, 0, "Date,Open\n2-Jan-04,1\n", "ABC", "Original Data For : ", ctx);
    EXPECT_EQ(w.txtSource->toPlainText(), "Date,Open\n2-Jan-04,1\n");
    EXPECT_EQ(w.lblCurrentSymbole->title(), "Original Data For : ABC");
    Forms::destroyAll(); // a window loaded again shows the last download as it was
    EXPECT_EQ(launcher().txtSource->toPlainText(), "Date,Open\n2-Jan-04,1\n");
    EXPECT_EQ(launcher().lblCurrentSymbole->title(), "Original Data For : ABC");

    Form1& again = launcher();
    // Progress is the count passed against the listed symbols: 1 of 4 is 25% and 4 of 4 is 100%,
    // in the label and the bar.
    for (const char* symbol : {"A", "B", "C", "D"})
        launcherState().symbols.addSymbol(symbol);
    again.ShowProgress(1);
    EXPECT_EQ(again.lblProgress->text(), "Progress :  25%");
    EXPECT_EQ(again.pbProgressBar->value(), 25);
    again.ShowProgress(4);
    EXPECT_EQ(again.lblProgress->text(), "Progress :  100%");
    EXPECT_EQ(again.pbProgressBar->value(), 100);

    LauncherContext ctx2{centralCalculation(), launcherServices(), again};
    launcherSettings().TimeOutInSecounds = 3;
    // The toggle moves the time-out box from 3 to 4 and back to 3, and the setting ends at 3.
    quoteTransfer().ToggleRequestTimeout(launcherSettings(), ctx2);
    EXPECT_EQ(again.txtTimeOutInSecounds->currentText(), "4");
    quoteTransfer().ToggleRequestTimeout(launcherSettings(), ctx2);
    EXPECT_EQ(again.txtTimeOutInSecounds->currentText(), "3");
    EXPECT_EQ(launcherSettings().TimeOutInSecounds, 3);
}

// Bye Bye, Quintaro, the close box and Close All of another window during a download: the run
// stops after the symbol in hand, an event loop pass in its middle destroys nothing, no
// after-download step runs, and the launcher goes (or hides, for the close box) only after the run
// has returned. The ending comes from the first event pump of the run.
TEST_F(Form1Test, EveryEndingStopsADownloadAndClosesAfterIt) {
    // Each ending runs against five symbols served with one day each: "elsewhere" is Close All
    // through UnloadAllForms, and the empty text is the close box.
    LoopbackQuoteServer server([](const QByteArray&, int) {
        QuoteAnswer a;
        a.body = "Date,Open,High,Low,Close,Volume,Adj Close\n7-Jan-05,2,3,1,2,100,2\n";
        return a;
    });
    ASSERT_TRUE(writeQuoteServerAddresses({server.address("/q.csv"), "", ""}));
    LauncherSettings& s = launcherSettings();
    useDownloadFolders(s, folder.path());
    writeAll(file("Symbols.csv"), "aaa,bbb,ccc,ddd,eee\r\n");
    for (const QString& control : {QStringLiteral("cmdEndPLM"), QStringLiteral("cmdQuintaro"), QString(),
                                   QStringLiteral("elsewhere")}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        const int before = server.requests();
        Form1& w = launcher();
        w.show();
        QPointer<Form1> alive = &w;
        w.ReadSymbolList(file("Symbols.csv"));
        bool ended = false;
        int atEnding = 0;
        // At the run's first pump, whatever the timers of a loaded machine do meanwhile.
        const ActAtPump ending(1, [&] {
            ended = true;
            atEnding = server.requests();
            if (control == "elsewhere")
                launcherServices().UnloadAllForms();
            else
                ASSERT_TRUE(endWindowBy(&w, control));
            eventLoopPass();
            EXPECT_TRUE(alive) << "destroyed under its own download";
        });
        w.cmdDownLoadAllSelectedSymbols->click();
        ASSERT_TRUE(ended);
        // The event pumps are spaced in time, so the ending may come during any symbol: from
        // then on at most the symbol in hand is asked for.
        EXPECT_LE(server.requests() - atEnding, 1) << "the run went on after the symbol in hand";
        EXPECT_LT(server.requests() - before, 5) << "the run was not stopped";
        expectEndedAfterRun(alive, control);
        Forms::destroyAll();
    }
}

// The server answers 404 for the request holding s=bad and otherwise a table newest day first;
// days switches in a third day for the second run.
TEST_F(Form1Test, DownloadButtonFillsAndLaterUpdatesTheHistoricFiles) {
    // The server ignores the requested start: the second run's table repeats the stored days.
    std::atomic<int> days{2};
    LoopbackQuoteServer server([&days](const QByteArray& target, int) {
        QuoteAnswer a;
        if (target.contains("s=bad")) {
            a.status = 404;
            return a;
        }
        a.body = "Date,Open,High,Low,Close,Volume,Adj Close\n";
        if (days.load() == 3) a.body += "10-Jan-05,3,4,2,3,100,3\n";
        a.body += "7-Jan-05,2,3,1,2,100,2\n6-Jan-05,1,2,1,1,100,1\n";
        return a;
    });
    ASSERT_TRUE(writeQuoteServerAddresses({server.address("/q.csv"), "", ""}));
    LauncherSettings& s = launcherSettings();
    useDownloadFolders(s, folder.path());
    writeAll(file("Symbols.csv"), "abc,bad,xyz\r\n");
    Form1& w = launcher();
    w.ReadSymbolList(file("Symbols.csv"));
    // XYZ is unticked in the state and symbolListChanged brings the list box into line, so only
    // ABC and BAD are downloaded.
    launcherState().symbols.setTicked(2, false);
    w.symbolListChanged();

    w.cmdDownLoadAllSelectedSymbols->click();
    // The historic file turns the table around to oldest first, one line per day: symbol, D, date
    // as yyyymmdd, then the values with a leading space, ended by CR LF.
    const QByteArray firstDays =
        "ABC,D,20050106, 1, 2, 1, 1, 100, 1\r\nABC,D,20050107, 2, 3, 1, 2, 100, 2\r\n";
    EXPECT_EQ(readAll(s.HistoricDataFolder + "ABC.csv"), firstDays);
    EXPECT_FALSE(QFile::exists(s.HistoricDataFolder + "XYZ.csv"));
    // The 404 ends BAD as failed and the status names it; the run still completes, and row 1, BAD,
    // is current last.
    EXPECT_EQ(status(),
              "Downloading All Selected Symbols, Process Completed - System Ready. Failed Symbols : BAD");
    EXPECT_EQ(w.lblProgress->text(), "Progress :  100%");
    EXPECT_EQ(w.lstSymboleListe->currentRow(), 1);
    EXPECT_TRUE(w.cmdDownLoadAllSelectedSymbols->isEnabled());
    EXPECT_TRUE(w.cmdLoadSymboleList->isEnabled());
    // BAD had no history: its start, HistoricPeriodeLenght days back, is what the boxes show last.
    const vb::DateSerial start = vb::today() - s.HistoricPeriodeLenght;
    EXPECT_EQ(w.txtStartDay->currentText(), QString::number(vb::day(start)));
    EXPECT_EQ(w.txtStartYear->currentText(), QString::number(vb::year(start)));
    // ABC once plus BAD twice, its one retry: three requests.
    EXPECT_EQ(server.requests(), 3); // BAD is tried twice

    // The second run appends only 10 Jan 2005 after the stored days, although the table repeats 6
    // and 7 Jan.
    days = 3;
    w.cmdDownLoadAllSelectedSymbols->click();
    EXPECT_EQ(readAll(s.HistoricDataFolder + "ABC.csv"),
              firstDays + "ABC,D,20050110, 3, 4, 2, 3, 100, 3\r\n");

    // "Download Single Symbol" takes the symbol as typed.
    w.txtAddDeleteSymbole->setText("xyz");
    w.cmdDownloadSingleSymbole->click();
    EXPECT_EQ(status(), "Downloading Single Symbols, Process Completed - System Ready");
    EXPECT_TRUE(QFile::exists(s.HistoricDataFolder + "xyz.csv"));
    EXPECT_EQ(readAll(s.HistoricDataFolder + "xyz.csv").count('\n'), 3);

    // The program choice of the automation follows "Auto Program Start".
    w.chkAutoProgramStartOnOff->setChecked(false);
    EXPECT_FALSE(w.cmdSelectApplicationForAutoLunch->isEnabled());
    w.chkAutoProgramStartOnOff->setChecked(true);
    EXPECT_TRUE(w.cmdSelectApplicationForAutoLunch->isEnabled());
    s.SymboleListFileName = file("Symbols.csv");
    // The file box takes Symbols.csv and the following message box is answered Yes; the choice is
    // stored as a canonical path, and the list file is read again so all three symbols are ticked.
    script.answer(file("Symbols.csv")).answer(MsgAnswer::Yes);
    w.cmdSelectApplicationForAutoLunch->click();
    EXPECT_EQ(w.txtAutoStartProgram->text(), QFileInfo(file("Symbols.csv")).canonicalFilePath());
    EXPECT_EQ(s.AutoStartProgram, w.txtAutoStartProgram->text());
    EXPECT_EQ(launcherState().symbols.tickedSymbols(), QStringList({"ABC", "BAD", "XYZ"})); // list read again
}

} // namespace
