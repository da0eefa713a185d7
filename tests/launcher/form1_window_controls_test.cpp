/*
 * Drives the launcher's main window (Form1) through its controls and checks what each control
 * writes or shows. The check boxes and text boxes write LauncherSettings at once. Some controls
 * stay hidden until the show-disabled switch is on, and the pictures open pages. The monitor box,
 * the display-settings dialog, the quick set-up folder picker and the fundamentals address are
 * covered too. The Form1Test fixture supplies the window, settings, state, status line and
 * scripted dialogs, and each test reads them back after clicking or typing. Tests that open the
 * modal frmSetControls dialog queue their answer before the click, because the call that opens it
 * waits for the dialog to end.
 */
#include "file_dialog_driver.h"
#include "form1_fixture.h"
#include "launcher/frm_set_controls.h"
#include "launcher/launcher_startup.h"
#include "launcher/quote_servers.h"
#include "launcher/socket_info.h"
#include "platform/files.h"
#include "platform/qb_color.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Every check box of the settings tabs writes its switch at once, both ways.
TEST_F(Form1Test, EveryCheckBoxWritesItsSetting) {
    // Each box's object name is paired with a pointer to the LauncherSettings member it writes, so
    // a single loop checks every box.
    const std::pair<const char*, int16_t LauncherSettings::*> boxes[] = {
        {"chkServerI", &LauncherSettings::ServerI},
        {"chkServerII", &LauncherSettings::ServerII},
        {"chkServerIII", &LauncherSettings::ServerIII},
        {"chkServer4", &LauncherSettings::Server4},
        {"chkUpDateHistoricDataFolderOnOff", &LauncherSettings::UpDateHistoricDataFolderOnOff},
        {"chkAutoEndDay", &LauncherSettings::AutoEndDay},
        {"chkAutoProgramStartOnOff", &LauncherSettings::AutoProgramStartOnOff},
        {"chkShowDisabldCntrOnOff", &LauncherSettings::ShowDisabldCntrOnOff},
        {"chkGeneralMonitorOnOff", &LauncherSettings::GeneralMonitorOnOff},
        {"chkHideCommercials", &LauncherSettings::HideCommercials},
        {"chkQuickSucessDownloadListOnOff", &LauncherSettings::QuickSucessDownloadListOnOff},
        {"chkAskBeforShutDown", &LauncherSettings::AskBeforShutDown},
        {"chkAutoExecuteDownLoader", &LauncherSettings::AutoExecuteDownLoader},
        {"chkAutoShutDownOnOff", &LauncherSettings::AutoShutDownOnOff},
        {"chkDisconnectFromInternetAfterDownloadOnOff",
         &LauncherSettings::DisconnectFromInternetAfterDownloadOnOff},
        {"chkAutoStartDownloadAfterProgramStart", &LauncherSettings::AutoStartDownloadAfterProgramStart},
        {"chkInfoMsgBoxAtStartUpOnOff", &LauncherSettings::InfoMsgBoxAtStartUpOnOff},
        {"chkExecuteCopyFileFunctionAfterDownload", &LauncherSettings::ExecuteCopyFileFunctionAfterDownload},
        {"chkLoopModeFlag", &LauncherSettings::LoopModeFlag},
        {"chkBeepOnOff", &LauncherSettings::BeepOnOff},
        {"chkErrorBeepOnOff", &LauncherSettings::ErrorBeepOnOff},
        {"chkFilterOutOfUseSymboles", &LauncherSettings::FilterOutOfUseSymboles},
        {"chkForceShutDown", &LauncherSettings::ForceShutDown},
    };
    Form1& w = launcher();
    LauncherSettings& s = launcherSettings();
    for (const auto& [name, variable] : boxes) {
        // Boxes are found by object name, so a box that is missing or renamed fails with its name
        // instead of crashing; ASSERT_NE stops the test there.
        auto* box = w.findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        // The starting state comes from the box, so the test does not rest on defaults, and the
        // two clicks leave each setting as it was found before the next box is tried.
        const bool was = box->isChecked();
        box->click();
        // The settings hold 1 for checked and 0 for unchecked in an int16_t, not a bool.
        EXPECT_EQ(s.*variable, was ? 0 : 1) << name;
        box->click();
        EXPECT_EQ(s.*variable, was ? 1 : 0) << name;
    }
    // The beep switches are the suite's: the services see them at once.
    w.chkErrorBeepOnOff->click();
    // After the loop the error-beep switch is back where it started; this extra click flips it
    // once more, and the services' copy must follow it.
    EXPECT_EQ(launcherServices().ErrorBeepOnOff, s.ErrorBeepOnOff);
}

TEST_F(Form1Test, TextBoxesWriteTheirSettingsAndThePasswordStaysMasked) {
    Form1& w = launcher();
    LauncherSettings& s = launcherSettings();
    // The settings are read right after setText, which emits textChanged but not editingFinished,
    // so the window must write on every change of the text.
    w.txtProxySetting->setText("proxy.example:3128");
    w.txtProxyLogin->setText("trader");
    w.txtInetProxyPassword->setText("secret");
    EXPECT_EQ(s.ProxySetting, "proxy.example:3128");
    EXPECT_EQ(s.ProxyLogin, "trader");
    EXPECT_EQ(s.InetProxyPassword, "secret");
    // The real text is stored in the settings, while displayText returns only the mask characters.
    EXPECT_EQ(w.txtInetProxyPassword->echoMode(), QLineEdit::Password);
    EXPECT_NE(w.txtInetProxyPassword->displayText(), "secret");
    // The port takes the leading number of the text: "8080abc" gives 8080, and text with no
    // leading digits, such as the hint, gives 0.
    const std::pair<const char*, double> ports[] = {
        {"8080", 8080}, {"8080abc", 8080}, {"If Needed, Specify", 0}};
    for (const auto& [text, value] : ports) {
        w.txtRemotePort->setText(text);
        EXPECT_EQ(s.RemotePort, value) << text;
    }
}

TEST_F(Form1Test, UnfinishedFunctionsFollowTheirSwitchAndCommercialsHideThePicture) {
    Form1& w = launcher();
    w.show();
    // The controls of the functions not yet offered, which stay hidden while
    // chkShowDisabldCntrOnOff is off.
    const QList<QWidget*> unfinished = {w.optRT,
                                        w.optID,
                                        w.optMonthly,
                                        w.optWeekly,
                                        w.chkRefresh,
                                        w.txtRefreshPeriods,
                                        w.cmdSetupOwnDataServer,
                                        w.cmdDownloadFundamentals,
                                        w.cmdResetQuickSuccesDownloadList,
                                        w.chkQuickSucessDownloadListOnOff,
                                        w.chkFilterNoDataCntPeriodsOnOff,
                                        w.chkAutoStartMarketViewerOnOff,
                                        w.cmbFilterNoDataPeriodsValue,
                                        w.chkLoopModeFlag,
                                        w.txtLoopCycles,
                                        w.chkAutoExecuteDownLoader};
    // isHidden reports the widget's own hide flag, so the check holds whichever tab page is
    // current.
    for (QWidget* c : unfinished)
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    w.chkShowDisabldCntrOnOff->click();
    for (QWidget* c : unfinished)
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    // Turning the switch off hides the controls again; one of them is checked as a sample.
    w.chkShowDisabldCntrOnOff->click();
    EXPECT_TRUE(w.cmdDownloadFundamentals->isHidden());

    // Picture1 holds the commercials on the main tab, and chkHideCommercials hides only this
    // picture.
    EXPECT_FALSE(w.Picture1->isHidden());
    w.chkHideCommercials->click();
    EXPECT_TRUE(w.Picture1->isHidden());
    EXPECT_FALSE(w.Picture2->isHidden()); // the picture on the settings tab stays
    w.chkHideCommercials->click();
    EXPECT_FALSE(w.Picture1->isHidden());
}

TEST_F(Form1Test, PicturesOpenTheirPagesAndTheAboutButtonShowsForm4) {
    QStringList opened;
    // The handler replaces the platform's document opener, so the clicks record their targets
    // instead of launching a browser; returning true reports the open as done.
    platform::setOpenDocumentHandler([&opened](const QString& target) {
        opened << target;
        return true;
    });
    Form1& w = launcher();
    w.show();
    QTest::mouseClick(w.Picture1, Qt::LeftButton);
    QTest::mouseClick(w.Picture2, Qt::LeftButton);
    // The empty handler restores the default opener before the checks, so a failing check does not
    // leave the recorder in place.
    platform::setOpenDocumentHandler({});
    // The list follows the click order: Picture1 opens page20 and Picture2 opens page17 under
    // kHomePage.
    EXPECT_EQ(opened, QStringList({kHomePage + "/page20.html", kHomePage + "/page17.html"}));

    w.cmdAboutPLM->click();
    // The fixture's aboutBoxes records the names of the forms shown, and the main window stays
    // visible behind Form4.
    EXPECT_EQ(aboutBoxes.shown, QStringList{"Form4"});
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Form1Test, MonitorBoxShowsTheSocketDetailsOnlyWhileTheMonitorIsOn) {
    Form1& w = launcher();
    w.show();
    // While the monitor is off, the box holds a hint text and is disabled.
    const QString initial = w.txtGIM->toPlainText();
    EXPECT_TRUE(initial.startsWith("Set Monitor On To View Information And\n"));
    EXPECT_FALSE(w.txtGIM->isEnabled());
    // Calling ShowSocketInfo directly while the monitor is off leaves the hint untouched.
    w.ShowSocketInfo();
    EXPECT_EQ(w.txtGIM->toPlainText(), initial);

    w.chkGeneralMonitorOnOff->click();
    EXPECT_TRUE(w.txtGIM->isEnabled());
    // A click on the viewport, the part of a QPlainTextEdit that receives mouse events, fills the
    // box with the socket details once the monitor is on.
    QTest::mouseClick(w.txtGIM->viewport(), Qt::LeftButton);
    const QString shown = w.txtGIM->toPlainText();
    EXPECT_TRUE(shown.startsWith("Local Host Name : ")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Remote")); // the launcher's socket is never connected
}

// Fields left unset give no line, and here a bytes-received and protocol of "0" give none either;
// the lines that are written follow the order local host name, local IP, remote host, remote port.
TEST(SocketInfoText, OnlyPresentValuesMakeALine) {
    SocketDetails d;
    d.localHostName = "trader-pc";
    d.localIP = "192.168.1.5";
    EXPECT_EQ(socketInfoText(d), "Local Host Name : trader-pc\nLocal IP Address : 192.168.1.5\n");
    d.remoteHost = "quotes.example";
    d.remotePort = "80";
    d.bytesReceived = "0";
    d.protocol = "0";
    EXPECT_EQ(socketInfoText(d), "Local Host Name : trader-pc\nLocal IP Address : 192.168.1.5\n"
                                 "Remote Host : quotes.example\nRemote Port : 80\n");
}

// ---- display settings ----

// Answers the display-settings dialog once it is open: `act` runs on it.
void onceTheDialogIsOpen(const std::function<void(frmSetControls&)>& act) {
    // The zero-delay timer fires once the event loop turns inside the dialog's wait. act is
    // captured by value because this function returns before the timer fires. A failing ASSERT
    // ends only the lambda, not the test.
    QTimer::singleShot(0, [act] {
        ASSERT_TRUE(Forms::isLoaded<frmSetControls>());
        act(Forms::get<frmSetControls>());
    });
}

TEST_F(Form1Test, SymbolListDoubleClickEditsItsFontAndColours) {
    Form1& w = launcher();
    w.show();
    QStringList opened;
    onceTheDialogIsOpen([&opened](frmSetControls& d) {
        // This records the values the dialog starts with, taken from the current settings: font
        // size 8, back colour 0, fore colour 15.
        opened << d.cmbFontSize->currentText() + "," + d.cmbBackColor->currentText() + "," +
                      d.cmbForeColor->currentText();
        d.cmbFontSize->setEditText("12");
        // Colours are chosen by their names; findText gives the index of the entry.
        d.cmbBackColor->setCurrentIndex(d.cmbBackColor->findText("Light Blue"));
        d.cmbForeColor->setCurrentIndex(d.cmbForeColor->findText("Yellow"));
        d.cmdApplyAndExit->click();
    });
    // The double click opens the dialog and does not return until the queued lambda has answered
    // it.
    QTest::mouseDClick(w.lstSymboleListe->viewport(), Qt::LeftButton);

    EXPECT_EQ(opened, QStringList{"8,0,15"});
    // Apply and Exit writes font size, back colour and fore colour to the temporary settings file
    // as CRLF lines, with a leading blank before each colour number.
    EXPECT_EQ(readAll(tempSettingValuesPath()), "12\r\n 9\r\n 6\r\n");
    const LauncherSettings& s = launcherSettings();
    EXPECT_EQ(s.SymboleListeFontSize, "12");
    // "Light Blue" is stored as 9 and "Yellow" as 6, and the same numbers passed through qbColor
    // give the list's palette.
    EXPECT_EQ(s.SymboleListeBackColor, "9");
    EXPECT_EQ(s.SymboleListeForeColor, "6");
    EXPECT_EQ(w.lstSymboleListe->font().pointSizeF(), 12);
    EXPECT_EQ(w.lstSymboleListe->palette().color(QPalette::Base), qbColor(9));
    EXPECT_EQ(w.lstSymboleListe->palette().color(QPalette::Text), qbColor(6));
    // After Apply and Exit the dialog is unloaded, not only hidden.
    EXPECT_FALSE(Forms::isLoaded<frmSetControls>());
    EXPECT_EQ(launcherState().GlobalWeiterFahren, -1);
}

TEST_F(Form1Test, DisplaySettingsCancelledEndTheWaitAndChangeNothing) {
    Form1& w = launcher();
    w.show();
    // The file is filled beforehand, so the check at the end proves that a cancel does not write
    // it.
    writeAll(tempSettingValuesPath(), "30\r\n 4\r\n 4\r\n"); // an earlier Apply's values
    bool stayedOpen = false;
    onceTheDialogIsOpen([&stayedOpen](frmSetControls& d) {
        // Without both colours chosen, Apply and Exit does nothing.
        d.cmdApplyAndExit->click();
        // Read between the two clicks, so it shows the dialog's state right after the ignored
        // Apply.
        stayedOpen = d.isVisible();
        d.cmdCancel->click();
    });
    // Calling the handler directly opens the dialog for the monitor box.
    w.txtGIM_DblClick();
    EXPECT_TRUE(stayedOpen);
    // The monitor box keeps its defaults, font size 8 and back colour 0.
    EXPECT_EQ(launcherSettings().GIMFontSize, "8");
    EXPECT_EQ(launcherSettings().GIMBackColor, "0");
    EXPECT_EQ(readAll(tempSettingValuesPath()), "30\r\n 4\r\n 4\r\n");

    // Closing the dialog by its frame ends the wait just the same.
    onceTheDialogIsOpen([](frmSetControls& d) { d.close(); });
    // A second dialog, this time for the symbol list, is closed by its frame.
    w.lstSymboleListe_DblClick();
    EXPECT_EQ(launcherSettings().SymboleListeFontSize, "8");
    EXPECT_FALSE(Forms::isLoaded<frmSetControls>());
}

TEST_F(Form1Test, MonitorBoxDoubleClickTakesATypedColourName) {
    Form1& w = launcher();
    w.show();
    // The monitor must be on first, since the box is disabled otherwise and a disabled widget gets
    // no mouse events.
    w.chkGeneralMonitorOnOff->click();
    onceTheDialogIsOpen([](frmSetControls& d) {
        d.cmbFontSize->setEditText("10");
        // setEditText types the names without choosing an entry; the dialog still maps "Bright
        // White" to 15 and "Black" to 0.
        d.cmbBackColor->setEditText("Bright White");
        d.cmbForeColor->setEditText("Black");
        d.cmdApplyAndExit->click();
    });
    QTest::mouseDClick(w.txtGIM->viewport(), Qt::LeftButton);
    EXPECT_EQ(launcherSettings().GIMFontSize, "10");
    EXPECT_EQ(launcherSettings().GIMBackColor, "15");
    EXPECT_EQ(launcherSettings().GIMForeColor, "0");
    EXPECT_EQ(w.txtGIM->palette().color(QPalette::Base), qbColor(15));
}

// ---- quick set-up frame and the fundamentals service's address ----

TEST_F(Form1Test, QuickSetupSelectPathShowsTheNewFolders) {
    Form1& w = launcher();
    // "Set" is the box's text before any folder is chosen.
    EXPECT_EQ(w.txtQuickSetupPath->text(), "Set");
    const QString main = file("Main") + "/";
    QDir().mkpath(main);
    // Only one answer is queued for the scripted folder picker, so the second click below finds
    // none and acts as a cancel.
    script.answer(main);
    w.cmdSelectQuickSetupPath->click();
    EXPECT_EQ(w.txtQuickSetupPath->text(), main);
    // The quick set-up derives the historic-data folder and the demo symbol list from the main
    // folder, and it loads the list's 32 symbols.
    EXPECT_EQ(w.txtHistoricDataFolder->text(), main + "HistoricData/");
    EXPECT_EQ(w.txtSymboleListFileName->text(), main + "DemoSymbole.csv");
    EXPECT_EQ(w.lstSymboleListe->count(), 32);
    EXPECT_EQ(status(), "Quick Setup Completed - Save or Change Settings for Pelmora and Converter - "
                        "Main Data Folder : " +
                            main);

    // A cancelled choice leaves the box and the folders as they are.
    w.cmdSelectQuickSetupPath->click();
    EXPECT_EQ(w.txtQuickSetupPath->text(), main);
    EXPECT_EQ(w.txtHistoricDataFolder->text(), main + "HistoricData/");
}

TEST_F(Form1Test, QuickSetupTakesTheFolderTypedIntoTheRealPicker) {
    Form1& w = launcher();
    const QString main = file("Trading/Pelmora");
    QDir().mkpath(main);
    QDir().mkpath(file("Trading/Other"));
    // With no scripted dialogs the window uses its real folder picker; the previous dialogs are
    // kept so they can be put back.
    Dialogs* const previous = setDialogs(nullptr); // the program's own folder picker
    // The driver waits for the real dialog and types the folder into it.
    FileDialogDriver user(main);
    w.cmdSelectQuickSetupPath->click();
    // Restored before the checks, so a failing check does not leave the real picker in place for
    // later tests.
    setDialogs(previous);
    // stillOpen false means the dialog was accepted and closed.
    EXPECT_FALSE(user.stillOpen);
    // The chosen folder gets a trailing "/", and the historic-data folder is made inside it.
    EXPECT_EQ(w.txtQuickSetupPath->text(), main + "/");
    EXPECT_EQ(w.txtHistoricDataFolder->text(), main + "/HistoricData/");
    EXPECT_TRUE(QDir(main + "/HistoricData").exists());
    EXPECT_FALSE(QDir(file("Trading/HistoricData")).exists()) << "nothing lands in the parent";
    EXPECT_TRUE(status().endsWith("Main Data Folder : " + main + "/")) << status().toStdString();
}

TEST_F(Form1Test, FundamentalsServiceAddressIsKeptWithTheQuoteServers) {
    Form1& w = launcher();
    // No fundamentals address is stored at the start.
    EXPECT_TRUE(w.txtFundamentalsAddress->text().isEmpty());
    w.txtServerIAddress->setText("http://quotes.example/table.csv");
    w.txtFundamentalsAddress->setText("http://info.example");
    // setText does not emit editingFinished, so it is emitted by hand; this single save writes
    // both the server address and the fundamentals address.
    emit w.txtFundamentalsAddress->editingFinished();
    const QuoteServerAddresses stored = readQuoteServerAddresses();
    EXPECT_EQ(stored.ServerI, "http://quotes.example/table.csv");
    EXPECT_EQ(stored.Fundamentals, "http://info.example");
    // Every window is destroyed, so the next launcher() builds a new one that reads the address
    // back from storage.
    Forms::destroyAll();
    EXPECT_EQ(launcher().txtFundamentalsAddress->text(), "http://info.example");
}

TEST_F(Form1Test, FundamentalsButtonWithoutAnAddressReportsAndEnablesTheControlsAgain) {
    Form1& w = launcher();
    // One symbol is ticked while no fundamentals address is stored.
    launcherState().symbols.addSymbol("ABC");
    launcherState().symbols.setTicked(0, true);
    // This tells the window that the list has changed, so the button sees the ticked symbol.
    w.symbolListChanged();
    w.cmdDownloadFundamentals->click();
    EXPECT_EQ(status(),
              "Downloading Fundamental Data For All Selected Symbols, Completed. FAILED For : ABC - "
              "System Ready");
    EXPECT_TRUE(w.cmdDownloadFundamentals->isEnabled());
    EXPECT_TRUE(w.cmdLoadSymboleList->isEnabled());
    // The progress label has two blanks before the 100%.
    EXPECT_EQ(w.lblProgress->text(), "Progress :  100%");
}

} // namespace
