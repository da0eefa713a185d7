#include "autologin_fakes.h"
#include "beep_watch.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/secret_store.h"
#include "platform/system.h"
#include "platform/window_tasks.h"
#include "test_support.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "utilities/autologin/frm_pelmora_logger.h"
#include "utilities/autologin/login_profile_file.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class LoggerWindow : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    FakeWindowTasks tasks;

    void SetUp() override { setWindowTasks(&tasks); }
    void TearDown() override {
        Forms::destroyAll();
        setWindowTasks(nullptr);
    }
    static QStringList texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

TEST_F(LoggerWindow, OpensWithItsListsAndLeavesTheCleanerAlone) {
    writeAll(file("ProfileLoginList.txt"), "/p/a.lgp\r\n");
    writeAll(file("CleaningFolderList.txt"), "/data/old/\r\n");
    auto& w = showAutoLogin();
    EXPECT_EQ(w.windowTitle(), "pelmoraLogger");
    EXPECT_EQ(w.SSTab1->tabText(2), " Build Login");
    EXPECT_EQ(w.SSTab1->tabText(0), "pelmoraLogger Control Panel");
    EXPECT_EQ(texts(w.lstLoginBuilderComponents), autologin::builderComponents());
    EXPECT_EQ(texts(w.lstActiveLoadedLoginProfileList), QStringList{"/p/a.lgp"});
    EXPECT_EQ(w.lblUserMessageVLG->toPlainText(), "Reading Profile List Loaded, ZERO Errors");
    for (QPushButton* b : w.cmdLogin)
        EXPECT_EQ(b->text(), autologin::PelmoraLogger::kEmptyQuickButton);
    EXPECT_FALSE(w.cmdHelp->isEnabled());
    EXPECT_FALSE(w.cmdPelmoraLoggerAbout->isEnabled());
    EXPECT_FALSE(w.cmdStopLoginPlay->isEnabled());
    EXPECT_FALSE(w.txtEntryBoxString->isEnabled());
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraCleaner>());
    EXPECT_EQ(readAll(file("CleaningFolderList.txt")), QByteArray("/data/old/\r\n"));
    EXPECT_EQ(&showAutoLogin(), &w);
}

TEST_F(LoggerWindow, PasswordsAreMaskedOnScreen) {
    auto& w = Forms::get<frmPelmoraLogger>();
    const QString path = file("bob.lgp");
    ASSERT_EQ(autologin::writeLoginProfileFile(path, {"LOGINNAME=bob", "PASSWORD=hunter2"}), QString());
    dialogs.answer(path);
    w.cmdLoadLoginProfile2->click();
    EXPECT_EQ(texts(w.lstLoginProfileComponents), (QStringList{"LOGINNAME=bob", "PASSWORD=********"}));

    QTest::mouseClick(
        w.lstLoginProfileComponents->viewport(), Qt::LeftButton, {},
        w.lstLoginProfileComponents->visualItemRect(w.lstLoginProfileComponents->item(1)).center());
    EXPECT_EQ(w.lblUserMessageVLG->toPlainText(), "PASSWORD=********");
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.txtEntryBoxString->isEnabled());
    EXPECT_FALSE(w.cmdAddComponent->isEnabled());

    // A new password typed into the box replaces the old one, still masked everywhere.
    w.txtEntryBoxString->clear();
    QTest::keyClicks(w.txtEntryBoxString, "s3cret");
    w.cmdAddStringToLoginComponent->click();
    EXPECT_EQ(w.logger().profile.entries, (QStringList{"LOGINNAME=bob", "PASSWORD=s3cret"}));
    EXPECT_EQ(texts(w.lstLoginProfileComponents), (QStringList{"LOGINNAME=bob", "PASSWORD=********"}));

    // Copy to Clipboard is the one explicit way out.
    w.cmdCopyString->click();
    EXPECT_EQ(platform::clipboardText(), "s3cret");
    EXPECT_EQ(w.lblUserMessageVLG->toPlainText(), "Copy to Clipboard done - System Ready");

    QTest::mouseClick(
        w.lstLoginProfileComponents->viewport(), Qt::LeftButton, {},
        w.lstLoginProfileComponents->visualItemRect(w.lstLoginProfileComponents->item(0)).center());
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w.txtEntryBoxString->text(), "bob");
}

// "Add String To Login Component" is refused: the message box shows why, then one beep.
static void expectRefusedReasonFirst(frmPelmoraLogger& w, const QString& reason) {
    const BeepWatch beeps([&w] { return w.lblUserMessageVLG->toPlainText(); });
    w.cmdAddStringToLoginComponent->click();
    EXPECT_EQ(w.lblUserMessageVLG->toPlainText(), reason);
    EXPECT_EQ(beeps.seen, QStringList{reason});
}

// Clicks the entry of a list that shows `text`.
static void clickEntry(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
}

// The start text is no password: a click on the password component empties the box instead of
// masking it. A login profile without a component is not saved.
TEST_F(LoggerWindow, TheStartTextIsNotMaskedAndAnEmptyProfileIsNotSaved) {
    auto& w = showAutoLogin();
    clickEntry(w.lstLoginBuilderComponents, "APPLICATION-TITLE-NAME=");
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w.txtEntryBoxString->displayText(), "If Needed, Specify");
    clickEntry(w.lstLoginBuilderComponents, "PASSWORD=");
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.txtEntryBoxString->text(), "");
    QTest::keyClicks(w.txtEntryBoxString, "pw");
    EXPECT_EQ(w.logger().entryText, "pw");
    EXPECT_EQ(w.txtEntryBoxString->displayText().size(), 2);

    // Add String with no marked component of the login profile says why.
    launcherServices().ErrorBeepOnOff = 1;
    expectRefusedReasonFirst(w, autologin::PelmoraLogger::kNoComponentMarked);
    EXPECT_TRUE(w.logger().profile.entries.isEmpty());
    launcherServices().ErrorBeepOnOff = 0;

    dialogs.answer(file("empty.lgp"));
    w.cmdSaveLoginProfile->click();
    EXPECT_FALSE(QFile::exists(file("empty.lgp")));
    EXPECT_EQ(w.lblUserMessageVLG->toPlainText(), autologin::PelmoraLogger::kEmptyProfileNotSaved);
}

// A password typed while the password component is chosen never reaches the window title, and a
// title typed while a password entry is marked never reaches the password.
TEST_F(LoggerWindow, APasswordNeverGoesIntoTheWindowTitleNorATitleIntoThePassword) {
    auto& w = showAutoLogin();
    const QString built = file("built.lgp");
    ASSERT_EQ(autologin::writeLoginProfileFile(built, {"APPLICATION-TITLE-NAME=", "PASSWORD=hunter2"}),
              QString());
    dialogs.answer(built);
    w.cmdLoadLoginProfile2->click();
    QListWidget* profile = w.lstLoginProfileComponents;
    QListWidget* components = w.lstLoginBuilderComponents;

    // The password typed is dropped when the window title is chosen; the title goes in alone.
    clickEntry(profile, "APPLICATION-TITLE-NAME=");
    clickEntry(components, "PASSWORD=");
    QTest::keyClicks(w.txtEntryBoxString, "s3cret");
    clickEntry(components, "APPLICATION-TITLE-NAME=");
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w.txtEntryBoxString->displayText(), "");
    QTest::keyClicks(w.txtEntryBoxString, "Broker");
    EXPECT_EQ(w.txtEntryBoxString->displayText(), "Broker");
    w.cmdAddStringToLoginComponent->click();
    EXPECT_EQ(w.logger().profile.entries, (QStringList{"APPLICATION-TITLE-NAME=Broker", "PASSWORD=hunter2"}));

    // A password typed for the title entry is refused, with one beep.
    launcherServices().ErrorBeepOnOff = 1;
    clickEntry(profile, "APPLICATION-TITLE-NAME=Broker");
    clickEntry(components, "PASSWORD=");
    QTest::keyClicks(w.txtEntryBoxString, "s3cret");
    expectRefusedReasonFirst(w, autologin::PelmoraLogger::kPasswordNotForComponent);
    EXPECT_EQ(w.logger().profile.entries, (QStringList{"APPLICATION-TITLE-NAME=Broker", "PASSWORD=hunter2"}));

    // The reverse: with the password entry marked, a title typed does not go into it.
    clickEntry(profile, "PASSWORD=********");
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Password);
    clickEntry(components, "APPLICATION-TITLE-NAME=");
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w.txtEntryBoxString->displayText(), "");
    QTest::keyClicks(w.txtEntryBoxString, "Broker");
    expectRefusedReasonFirst(w, autologin::PelmoraLogger::kNoPasswordForPassword);
    EXPECT_EQ(w.logger().profile.entries, (QStringList{"APPLICATION-TITLE-NAME=Broker", "PASSWORD=hunter2"}));
    launcherServices().ErrorBeepOnOff = 0;

    // Saved, the file holds the title alone, and after the save the box shows no password as text.
    const QString saved = file("saved.lgp");
    dialogs.answer(saved);
    w.cmdSaveLoginProfile->click();
    const QByteArray bytes = readAll(saved);
    EXPECT_TRUE(bytes.startsWith("APPLICATION-TITLE-NAME=Broker\r\n")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("s3cret"));
    EXPECT_FALSE(bytes.contains("hunter2"));
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Password);
    EXPECT_NE(w.txtEntryBoxString->displayText(), "hunter2");
}

// A password typed into the builder is always sealed in the file, even one that begins as a sealed
// text does; loaded again it opens, and played it is typed exactly as it was typed.
TEST_F(LoggerWindow, APasswordTypedLikeASealedOneIsSealedAndTypedBackExactly) {
    auto& w = showAutoLogin();
    const QString built = file("broker.lgp");
    ASSERT_EQ(
        autologin::writeLoginProfileFile(built, {"APPLICATION-TITLE-NAME=Broker Login", "PASSWORD=old"}),
        QString());
    dialogs.answer(built);
    w.cmdLoadLoginProfile2->click();
    clickEntry(w.lstLoginProfileComponents, "PASSWORD=********");
    w.cmdClearEntryBox->click();
    QTest::keyClicks(w.txtEntryBoxString, "ENC1:MyPass");
    w.cmdAddStringToLoginComponent->click();

    const QString saved = file("saved.lgp");
    dialogs.answer(saved);
    w.cmdSaveLoginProfile->click();
    EXPECT_EQ(w.logger().message, "Profile Saved. System Ready");
    const QByteArray bytes = readAll(saved);
    EXPECT_FALSE(bytes.contains("MyPass")) << bytes.constData();
    const QStringList lines = platform::splitLines(bytes);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("PASSWORD=ENC1:"));
    EXPECT_EQ(platform::decryptSecret(lines[1].mid(9)), std::optional<QString>("ENC1:MyPass"));

    // Loaded again it opens: no warning, and the box holds it to edit.
    dialogs.answer(saved);
    w.cmdLoadLoginProfile2->click();
    EXPECT_FALSE(w.logger().message.contains("could not be decrypted")) << w.logger().message.toStdString();
    clickEntry(w.lstLoginProfileComponents, "PASSWORD=********");
    EXPECT_EQ(w.txtEntryBoxString->text(), "ENC1:MyPass");

    // Played from the profile list, it is typed as it was typed.
    tasks.setFocus(tasks.addWindow("Broker Login"));
    dialogs.answer(saved);
    w.cmdLoadLoginProfile->click();
    ASSERT_EQ(texts(w.lstActiveLoadedLoginProfileList), QStringList{saved});
    clickEntry(w.lstActiveLoadedLoginProfileList, saved);
    QTest::keyClick(w.lstActiveLoadedLoginProfileList, Qt::Key_Return);
    EXPECT_EQ(tasks.sent.filter("text:"), QStringList{"text:ENC1:MyPass"});
}

// A profile whose password was sealed with another key (another machine's): marking it says it
// cannot be opened and leaves the box empty, so the password typed replaces it and is sealed.
TEST_F(LoggerWindow, APasswordOfAnotherKeyIsShownAsSuchAndReplacedWhole) {
    auto& w = showAutoLogin();
    const QString built = file("elsewhere.lgp");
    ASSERT_EQ(autologin::writeLoginProfileFile(built, {"LOGINNAME=bob", "PASSWORD=OldPass"}), QString());
    ASSERT_TRUE(QFile::remove(platform::secretKeyFile()));
    dialogs.answer(built);
    w.cmdLoadLoginProfile2->click();
    EXPECT_TRUE(w.logger().message.startsWith("Warning: 1 password(s) could not be decrypted"))
        << w.logger().message.toStdString();

    clickEntry(w.lstLoginProfileComponents, "PASSWORD=********");
    EXPECT_EQ(w.txtEntryBoxString->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.txtEntryBoxString->text(), "");
    EXPECT_EQ(
        w.logger().message,
        "PASSWORD=********\r\nWarning: this password could not be decrypted with the key of this program "
        "folder; it will not be typed. Type it anew and click 'Add String To Login Component' - System "
        "Ready");
    QTest::keyClicks(w.txtEntryBoxString, "NewPass1");
    w.cmdAddStringToLoginComponent->click();

    const QString saved = file("saved.lgp");
    dialogs.answer(saved);
    w.cmdSaveLoginProfile->click();
    EXPECT_EQ(w.logger().message, "Profile Saved. System Ready");
    const QByteArray bytes = readAll(saved);
    EXPECT_FALSE(bytes.contains("NewPass1")) << bytes.constData();
    const QStringList lines = platform::splitLines(bytes);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "LOGINNAME=bob");
    EXPECT_EQ(platform::decryptSecret(lines[1].mid(9)), std::optional<QString>("NewPass1"));
}

TEST_F(LoggerWindow, QuickStartButtonsAndStop) {
    const QString path = file("tab.lgp");
    writeAll(path, "{TAB}\r\n");
    writeAll(file("ProfileLoginList.txt"), (path + "\r\n").toLatin1());
    auto& w = Forms::get<frmPelmoraLogger>();
    w.logger().mark(w.logger().loaded, 0);
    w.cmdLogin[4]->click();
    EXPECT_EQ(w.cmdLogin[4]->text(), path);
    w.cmdLogin[4]->click();
    EXPECT_EQ(tasks.sent, QStringList{"key:Tab"});
    w.chkClearButtonMode->setChecked(true);
    w.cmdLogin[4]->click();
    EXPECT_EQ(w.cmdLogin[4]->text(), autologin::PelmoraLogger::kEmptyQuickButton);

    // The Enter key on the list plays the marked profile.
    QTest::keyClick(w.lstActiveLoadedLoginProfileList, Qt::Key_Return);
    EXPECT_EQ(tasks.sent, (QStringList{"key:Tab", "key:Tab"}));
}

TEST_F(LoggerWindow, TravellerCheckBoxEnablesItsPathControls) {
    auto& w = Forms::get<frmPelmoraLogger>();
    EXPECT_FALSE(w.txtStaticPathForTravellerLoadDisk->isEnabled());
    w.chkStaticLoadPathForLoadTravellerDiskOnOff->setChecked(true);
    EXPECT_TRUE(w.txtStaticPathForTravellerLoadDisk->isEnabled());
    EXPECT_TRUE(w.cmdsetStaticLoadPathForLoadTravellerDisk->isEnabled());
    w.chkStaticLoadPathForLoadTravellerDiskOnOff->setChecked(false);
    EXPECT_FALSE(w.cmdsetStaticLoadPathForLoadTravellerDisk->isEnabled());

    QTest::keyClicks(w.txtTitleWaitTimeOutVLG, "x");
    EXPECT_EQ(w.logger().settings.TitleWaitTimeOutVLG, 120); // "120x" is no number
    w.txtTitleWaitTimeOutVLG->clear();
    QTest::keyClicks(w.txtTitleWaitTimeOutVLG, "30");
    EXPECT_EQ(w.logger().settings.TitleWaitTimeOutVLG, 30);

    w.cmdCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraLogger>());
}

// Cancel, Close All and the close box during a play: the play stops at its next step, an event loop
// pass in its middle destroys nothing, and the window goes (or hides, for the close box) only after
// the play has returned.
TEST_F(LoggerWindow, EveryEndingStopsAPlayAndThenCloses) {
    const QString path = file("wait.lgp");
    writeAll(path, "APPLICATION-TITLE-NAME=Never There\r\n{ENTER}\r\n");
    writeAll(file("ProfileLoginList.txt"), (path + "\r\n").toLatin1());
    for (const QString& control :
         {QStringLiteral("cmdCancel"), QStringLiteral("cmdCloseAllVLG"), QString()}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        FakePlayerClock clock;
        autologin::setPlayerClock(&clock);
        auto& w = Forms::get<frmPelmoraLogger>();
        w.show();
        QPointer<frmPelmoraLogger> window(&w);
        bool stopEnabled = false;
        clock.onStep = [&] {
            if (clock.steps != 3) return;
            stopEnabled = window->cmdStopLoginPlay->isEnabled();
            ASSERT_TRUE(endWindowBy(window, control));
            eventLoopPass();
            // Still there while the play winds down.
            ASSERT_TRUE(window) << "destroyed under its own play";
            EXPECT_TRUE(Forms::isLoaded<frmPelmoraLogger>());
            EXPECT_TRUE(window->isVisible());
        };
        w.logger().mark(w.logger().loaded, 0);
        w.lstActiveLoadedLoginProfileList_DblClick();
        autologin::setPlayerClock(nullptr);
        EXPECT_TRUE(stopEnabled);
        EXPECT_EQ(clock.steps, 3);
        EXPECT_TRUE(tasks.sent.isEmpty());
        expectEndedAfterRun(window, control);
        if (!control.isEmpty()) {
            EXPECT_FALSE(Forms::isLoaded<frmPelmoraLogger>());
        }
        Forms::destroyAll();
    }
}

// The highlighted entry of a list is the marked one, whether a click or the arrow keys chose it:
// Enter plays it and "Remove Marked" removes it.
TEST_F(LoggerWindow, AnEntryChosenWithTheArrowKeysIsTheMarkedOne) {
    const QString tab = file("tab.lgp");
    writeAll(tab, "{TAB}\r\n");
    const QString gone = file("gone.lgp");
    writeAll(file("ProfileLoginList.txt"), (tab + "\r\n" + gone + "\r\n" + tab + "\r\n").toLatin1());
    auto& w = showAutoLogin();
    QListWidget* loaded = w.lstActiveLoadedLoginProfileList;
    const auto click = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
    click(loaded, 0);
    EXPECT_EQ(w.logger().loaded.current, 0);
    QTest::keyClick(loaded, Qt::Key_Down);
    EXPECT_EQ(w.logger().loaded.current, 1);
    EXPECT_EQ(w.logger().message, gone + "\r\n\r\nDouble Click or Press Enter, To Start This Profile");
    QTest::keyClick(loaded, Qt::Key_Return);
    EXPECT_EQ(w.logger().message, "Error: Profile file does not exist - System ready.");
    EXPECT_TRUE(tasks.sent.isEmpty()); // the entry clicked earlier did not play
    w.cmdDeleteProfileFromActiveList->click();
    EXPECT_EQ(texts(loaded), (QStringList{tab, tab}));

    // A click on the entry already marked runs its click handling again.
    click(loaded, 1);
    w.logger().showMessage("something else");
    click(loaded, 1);
    EXPECT_EQ(w.logger().message, tab + "\r\n\r\nDouble Click or Press Enter, To Start This Profile");

    // In the builder the entry group follows the highlighted entry.
    const QString built = file("bob.lgp");
    ASSERT_EQ(autologin::writeLoginProfileFile(built, {"LOGINNAME=bob", "PAUSEPROCESS=15"}), QString());
    dialogs.answer(built);
    w.cmdLoadLoginProfile2->click();
    click(w.lstLoginProfileComponents, 0);
    EXPECT_EQ(w.txtEntryBoxString->text(), "bob");
    QTest::keyClick(w.lstLoginProfileComponents, Qt::Key_Down);
    EXPECT_EQ(w.txtEntryBoxString->text(), "15");
    EXPECT_EQ(w.logger().profile.current, 1);
}
