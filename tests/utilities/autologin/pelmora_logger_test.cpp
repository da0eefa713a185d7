/*
 * These tests drive PelmoraLogger, the builder of login profiles, without a screen, using fake
 * window tasks, a fake clock and scripted dialogs. They call its click handlers and read its plain
 * fields (message, entryText, entryMasked, the enable flags, each list's entries and current) as a
 * form would show them. The logger works on the component list, the profile being built, the list
 * of loaded profile paths read from ProfileLoginList.txt, and the quick start buttons. Most tests
 * call Load first to fill the components. Profiles go through the same write and read as
 * login_profile_file.
 */
#include "autologin_fakes.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/secret_store.h"
#include "platform/system.h"
#include "test_support.h"
#include "utilities/autologin/login_profile_file.h"
#include "utilities/autologin/pelmora_logger.h"
#include <QDir>

using autologin::PelmoraLogger;

// Members are built in declaration order, and logger takes cc, services, tasks and clock, so those
// are declared before it.
class PelmoraLoggerTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    LauncherServices services{cc};
    FakeWindowTasks tasks;
    FakePlayerClock clock;
    ScopedScriptedDialogs dialogs;
    PelmoraLogger logger{cc, services, tasks, clock};
    QStringList messages, cleanerMessages;

    // Every message change is appended to messages, so tests can check the sequence and that no
    // password went through it. Beeps are counted from zero for each test.
    void SetUp() override {
        logger.messageChanged = [this] { messages << logger.message; };
        logger.cleanerMessage = [this](const QString& m) { cleanerMessages << m; };
        platform::resetBeepCount();
    }
    // A token is found by its text, so tests do not depend on positions in the component list.
    int indexOf(const TickList& list, const QString& text) const { return list.entries.indexOf(text); }
    // The entries are appended straight to the list, with none of the checks made at entry, so any
    // profile can be the starting point.
    void buildProfile(const QStringList& entries) {
        logger.profile.clear();
        for (const QString& e : entries)
            logger.profile.append(e);
    }
    // A real profile file is written through the library, and the test fails if the write is
    // refused.
    QString profileFile(const QString& name, const QStringList& entries) {
        const QString path = file(name);
        EXPECT_EQ(autologin::writeLoginProfileFile(path, entries), QString());
        return path;
    }
};

// Load fills components with builderComponents and reads one path per CRLF line, reporting a
// running count after each. The quick buttons start as kEmptyQuickButton.
TEST_F(PelmoraLoggerTest, LoadFillsComponentsAndReadsTheProfileList) {
    writeAll(file("ProfileLoginList.txt"), "/p/a.lgp\r\n/p/b.lgp\r\n");
    logger.Load();
    EXPECT_EQ(logger.components.entries, autologin::builderComponents());
    EXPECT_EQ(logger.loaded.entries, (QStringList{"/p/a.lgp", "/p/b.lgp"}));
    EXPECT_EQ(messages, (QStringList{"Reading Profile List ...", "Reading Profile List, Path Loaded :  1",
                                     "Reading Profile List, Path Loaded :  2",
                                     "Reading Profile List Loaded, ZERO Errors"}));
    EXPECT_EQ(logger.quickButtons[9], PelmoraLogger::kEmptyQuickButton);
}

// Without ProfileLoginList.txt the loaded list stays empty and a beep is counted, although
// ErrorBeepOnOff is not set in this test.
TEST_F(PelmoraLoggerTest, MissingProfileListIsReportedWithABeep) {
    logger.Load();
    EXPECT_TRUE(logger.loaded.entries.isEmpty());
    EXPECT_EQ(logger.message,
              "Reading Profile List loading FAILED, File Or Path Does Not Exist. Create And/Or Enter "
              "Correct File Name To Load - System Ready");
    EXPECT_GE(platform::beepCount(), 1u);
    // Nothing is created at load.
    EXPECT_FALSE(QFile::exists(file("ProfileLoginList.txt")));
    EXPECT_FALSE(QFile::exists(file("AutoLoadProfileVLG.csv")));
}

// Marking a value component shows its hint, enables the entry group and disables the component
// buttons. A key component swaps those flags and leaves the last message, since it has no hint.
TEST_F(PelmoraLoggerTest, ComponentHintsDriveTheEntryGroup) {
    logger.Load();
    logger.mark(logger.components, indexOf(logger.components, "PAUSEPROCESS="));
    EXPECT_EQ(logger.message, autologin::componentHint("PAUSEPROCESS="));
    EXPECT_TRUE(logger.entryGroupEnabled);
    EXPECT_FALSE(logger.componentButtonsEnabled);
    logger.mark(logger.components, indexOf(logger.components, "{TAB}"));
    EXPECT_FALSE(logger.entryGroupEnabled);
    EXPECT_TRUE(logger.componentButtonsEnabled);
    EXPECT_EQ(logger.message, autologin::componentHint("PAUSEPROCESS=")); // key tokens leave it

    // The first add appends the marked {TAB}. With no component marked, the second add appends an
    // empty entry instead of being refused.
    logger.AddMarkedBuilderComponent();
    logger.components.current = -1;
    logger.AddMarkedBuilderComponent();
    EXPECT_EQ(logger.profile.entries, (QStringList{"{TAB}", ""}));
}

// Marking a profile entry puts the text after '=' into entryText and the whole entry into the
// message. Adding then replaces that entry's value in place and turns the component buttons back
// on.
TEST_F(PelmoraLoggerTest, AValueIsReplacedInPlace) {
    logger.Load();
    buildProfile({"LOGINNAME=bob", "PAUSEPROCESS=15", "{ENTER}"});
    logger.mark(logger.profile, 1);
    EXPECT_EQ(logger.entryText, "15");
    EXPECT_TRUE(logger.entryGroupEnabled);
    EXPECT_FALSE(logger.componentButtonsEnabled);
    EXPECT_EQ(logger.message, "PAUSEPROCESS=15");
    logger.setEntryText("20");
    logger.cmdAddStringToLoginComponent_Click();
    EXPECT_EQ(logger.profile.entries, (QStringList{"LOGINNAME=bob", "PAUSEPROCESS=20", "{ENTER}"}));
    EXPECT_TRUE(logger.componentButtonsEnabled);

    // With the entry box empty the marked component takes the entry's place.
    logger.mark(logger.components, indexOf(logger.components, "{TAB}"));
    // With {TAB} marked in components and the box emptied, adding replaces profile entry 0 with
    // the whole component.
    logger.mark(logger.profile, 0);
    logger.cmdClearEntryBox_Click();
    logger.cmdAddStringToLoginComponent_Click();
    EXPECT_EQ(logger.profile.entries, (QStringList{"{TAB}", "PAUSEPROCESS=20", "{ENTER}"}));

    // Nothing marked: nothing changes, and the message says why.
    logger.profile.current = -1;
    // With no profile entry marked, adding changes nothing and sets kNoComponentMarked, and
    // removeMarked removes nothing.
    logger.cmdAddStringToLoginComponent_Click();
    EXPECT_EQ(logger.message, PelmoraLogger::kNoComponentMarked);
    logger.removeMarked(logger.profile);
    EXPECT_EQ(logger.profile.entries, (QStringList{"{TAB}", "PAUSEPROCESS=20", "{ENTER}"}));
}

// Whatever componentStorageError would refuse is refused at the button. The profile stays
// unchanged, the message starts "Not Added. ", a beep sounds, and the refused password is not
// echoed.
TEST_F(PelmoraLoggerTest, AValueThatCouldNotBeSavedIsRefusedWhenItIsEntered) {
    logger.Load();
    buildProfile({"LOGINNAME=bob", "PASSWORD=", "{ENTER}"});
    // Error beeps are turned on so each refusal can be counted.
    services.ErrorBeepOnOff = 1;
    for (const auto& [marked, entry] :
         std::vector<std::pair<int, QString>>{{0, "bob\r\n{ENTER}"}, {0, "a,\"b\""}, {1, "pass\nword"}}) {
        logger.mark(logger.profile, marked);
        const uint64_t beeps = platform::beepCount();
        logger.setEntryText(entry);
        logger.cmdAddStringToLoginComponent_Click();
        EXPECT_EQ(logger.profile.entries, (QStringList{"LOGINNAME=bob", "PASSWORD=", "{ENTER}"}));
        EXPECT_TRUE(logger.message.startsWith("Not Added. ")) << logger.message.toStdString();
        EXPECT_FALSE(logger.message.contains("pass")) << "a password is never shown";
        EXPECT_GT(platform::beepCount(), beeps);
    }
    logger.mark(logger.profile, 0);
    // "Smith, John" has a comma but no quote, so it can be stored and is accepted.
    logger.setEntryText("Smith, John");
    logger.cmdAddStringToLoginComponent_Click();
    EXPECT_EQ(logger.profile.entries, (QStringList{"LOGINNAME=Smith, John", "PASSWORD=", "{ENTER}"}));
}

// A password that begins with the mark of a sealed text is sealed when it is entered: without a key
// to seal it with, it is refused there, and the entry keeps its password.
TEST_F(PelmoraLoggerTest, APasswordThatCannotBeSealedIsRefusedWhenItIsEntered) {
    // A damaged key file makes a password starting with "ENC1:" impossible to seal. The add is
    // refused with a message naming the key file, and the entry keeps "old".
    logger.Load();
    buildProfile({"PASSWORD=old"});
    writeAll(platform::secretKeyFile(), "damaged");
    services.ErrorBeepOnOff = 1;
    logger.mark(logger.profile, 0);
    const uint64_t beeps = platform::beepCount();
    logger.setEntryText("ENC1:MyPass");
    logger.cmdAddStringToLoginComponent_Click();
    EXPECT_EQ(logger.profile.entries, QStringList{"PASSWORD=old"});
    EXPECT_EQ(logger.message, "Not Added. The password could not be encrypted (key file " +
                                  platform::secretKeyFile() + ") - System Ready");
    EXPECT_GT(platform::beepCount(), beeps);
}

// Moving with nothing marked, the first entry up or the last entry down changes nothing.
TEST_F(PelmoraLoggerTest, MovesKeepTheEntryMarkedAndStopAtTheEnds) {
    buildProfile({"a", "LOGINNAME=b", "c"});
    logger.MoveItemUpInListMainControl(logger.profile); // nothing marked
    logger.mark(logger.profile, 0);
    logger.MoveItemUpInListMainControl(logger.profile);
    EXPECT_EQ(logger.profile.entries, (QStringList{"a", "LOGINNAME=b", "c"}));
    logger.mark(logger.profile, 2);
    logger.MoveItemDownInListMainControl(logger.profile);
    EXPECT_EQ(logger.profile.entries, (QStringList{"a", "LOGINNAME=b", "c"}));

    logger.mark(logger.profile, 1);
    // The mark goes with the moved entry, and its click handling runs again, so entryText and
    // message follow it.
    logger.MoveItemUpInListMainControl(logger.profile);
    EXPECT_EQ(logger.profile.entries, (QStringList{"LOGINNAME=b", "a", "c"}));
    EXPECT_EQ(logger.profile.current, 0);
    // The moved entry's click handling ran.
    EXPECT_EQ(logger.entryText, "b");
    EXPECT_EQ(logger.message, "LOGINNAME=b");
    // Two moves down take LOGINNAME=b from 0 to 1 and then to 2, the last place.
    logger.MoveItemDownInListMainControl(logger.profile);
    logger.MoveItemDownInListMainControl(logger.profile);
    EXPECT_EQ(logger.profile.entries, (QStringList{"a", "c", "LOGINNAME=b"}));
    EXPECT_EQ(logger.profile.current, 2);
}

// Marking a password entry shows stars in the message and sets entryMasked, while entryText holds
// the clear value for editing.
TEST_F(PelmoraLoggerTest, APasswordIsNeverShown) {
    logger.Load();
    buildProfile({"LOGINNAME=bob", "PASSWORD=hunter2"});
    logger.mark(logger.profile, 1);
    EXPECT_EQ(logger.message, "PASSWORD=********");
    EXPECT_TRUE(logger.entryMasked);
    EXPECT_EQ(logger.entryText, "hunter2");
    logger.mark(logger.profile, 0);
    EXPECT_FALSE(logger.entryMasked);
    logger.mark(logger.components, indexOf(logger.components, "PASSWORD="));
    EXPECT_TRUE(logger.entryMasked);
    // A key component clicked afterwards leaves the mask on what the box still holds; emptied,
    // the box is still for a password.
    logger.mark(logger.components, indexOf(logger.components, "{TAB}"));
    EXPECT_TRUE(logger.entryMasked);
    logger.cmdClearEntryBox_Click();
    EXPECT_TRUE(logger.entryMasked);

    // Saving marks every entry in turn; the message box never shows the password.
    dialogs.answer(file("bob.lgp"));
    logger.cmdSaveLoginProfile_Click();
    EXPECT_EQ(logger.message, "Profile Saved. System Ready");
    // Saving marks every entry in turn and each mark posts a message, so every collected message
    // is checked, along with the file's bytes.
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains("hunter2")) << m.toStdString();
    EXPECT_FALSE(readAll(file("bob.lgp")).contains("hunter2"));
}

// The entry box is for a password (masked) or for any other value (shown as text), as the value
// component chosen last; a change of kind empties it, so a password is never carried into another
// component nor other text into a password. Steps on the components list ("c:"), the login profile
// list ("p:"), typing ("type:") and "Clear 'Entry Box'".
TEST_F(PelmoraLoggerTest, TheEntryBoxHoldsAPasswordOnlyWhileItIsForOne) {
    // Each case lists steps and the mask and box text expected after them. For example, "a
    // password typed, then a key": PASSWORD= empties and masks the box, s3cret is typed, and {TAB}
    // is a key, not a change of kind, so s3cret stays masked.
    const struct {
        const char* name;
        QStringList steps;
        bool masked;
        const char* text;
    } cases[] = {
        {"the start text", {"c:LOGINNAME="}, false, "If Needed, Specify"},
        {"a password component: the start text goes", {"c:PASSWORD="}, true, ""},
        {"the window title after a password", {"c:PASSWORD=", "c:APPLICATION-TITLE-NAME="}, false, ""},
        {"a password typed, then the window title",
         {"c:PASSWORD=", "type:s3cret", "c:APPLICATION-TITLE-NAME="},
         false,
         ""},
        {"a password typed, then a key", {"c:PASSWORD=", "type:s3cret", "c:{TAB}"}, true, "s3cret"},
        {"a password component cleared", {"c:PASSWORD=", "type:s3cret", "clear"}, true, ""},
        {"a profile's password", {"p:1"}, true, "hunter2"},
        {"a profile's password, then a login name", {"p:1", "c:LOGINNAME="}, false, ""},
        {"a profile's password, then a password component", {"p:1", "c:PASSWORD="}, true, "hunter2"},
        {"a profile's password, then the profile's login name", {"p:1", "p:0"}, false, "bob"},
        {"a login name, then the window title", {"p:0", "c:APPLICATION-TITLE-NAME="}, false, "bob"},
        {"a login name typed, then a password", {"c:LOGINNAME=", "type:bob", "c:PASSWORD="}, true, ""},
    };
    // A fresh logger for each case keeps the mask and text of one case out of the next. Its
    // profile holds the login bob at 0 and the password hunter2 at 1.
    for (const auto& c : cases) {
        PelmoraLogger fresh{cc, services, tasks, clock};
        fresh.Load();
        fresh.profile.append("LOGINNAME=bob");
        fresh.profile.append("PASSWORD=hunter2");
        for (const QString& step : c.steps) {
            if (step.startsWith("c:"))
                fresh.mark(fresh.components, fresh.components.entries.indexOf(step.mid(2)));
            else if (step.startsWith("p:"))
                fresh.mark(fresh.profile, step.mid(2).toInt());
            else if (step.startsWith("type:"))
                fresh.setEntryText(step.mid(5));
            else
                fresh.cmdClearEntryBox_Click();
        }
        // The box text is compared as Latin-1 from the table; an empty string means the box was
        // emptied by a change of kind.
        EXPECT_EQ(fresh.entryMasked, c.masked) << c.name;
        EXPECT_EQ(fresh.entryText, QString::fromLatin1(c.text)) << c.name;
    }
}

// "Add String To Login Component" puts a password only into a password component and nothing else
// into one; a refusal changes nothing and says why.
TEST_F(PelmoraLoggerTest, APasswordAndOtherTextsStayInTheirOwnComponents) {
    logger.Load();
    services.ErrorBeepOnOff = 1;
    const QStringList built{"APPLICATION-TITLE-NAME=Old", "PASSWORD=hunter2"};
    const struct {
        const char* name;
        int marked;       // the profile entry marked first
        const char* kind; // the component chosen before typing
        const QString* refusal;
    } cases[] = {
        {"a password into the window title", 0, "PASSWORD=", &PelmoraLogger::kPasswordNotForComponent},
        {"a window title into the password", 1,
         "APPLICATION-TITLE-NAME=", &PelmoraLogger::kNoPasswordForPassword},
        {"a login name into the password", 1, "LOGINNAME=", &PelmoraLogger::kNoPasswordForPassword},
    };
    // A password component chosen while a title entry is marked, or a title or login component
    // chosen while the password entry is marked, is refused with its own message and exactly one
    // beep, and the profile stays as built.
    for (const auto& c : cases) {
        buildProfile(built);
        logger.mark(logger.profile, c.marked);
        logger.mark(logger.components, indexOf(logger.components, c.kind));
        logger.setEntryText("typed");
        const uint64_t beeps = platform::beepCount();
        logger.cmdAddStringToLoginComponent_Click();
        EXPECT_EQ(logger.profile.entries, built) << c.name;
        EXPECT_EQ(logger.message, *c.refusal) << c.name;
        EXPECT_EQ(platform::beepCount() - beeps, 1u) << c.name;
    }
}

// A login profile without a component is not saved: no file is asked for or written, and the
// message says why.
TEST_F(PelmoraLoggerTest, AnEmptyProfileIsRefused) {
    // An empty profile, or one of only empty entries, has no component. It is refused before any
    // file dialog, so dialogs.calls() stays empty, and WriteLoginProfileFile returns false for it
    // too.
    services.ErrorBeepOnOff = 1;
    for (const QStringList& entries : {QStringList{}, QStringList{""}, QStringList{"", ""}}) {
        buildProfile(entries);
        dialogs.answer(file("empty.lgp"));
        const uint64_t beeps = platform::beepCount();
        logger.cmdSaveLoginProfile_Click();
        EXPECT_EQ(logger.message, PelmoraLogger::kEmptyProfileNotSaved) << entries.size();
        EXPECT_TRUE(dialogs.calls().empty()) << entries.size();
        EXPECT_FALSE(QFile::exists(file("empty.lgp"))) << entries.size();
        EXPECT_GT(platform::beepCount(), beeps);
        EXPECT_FALSE(logger.WriteLoginProfileFile(file("empty.lgp")));
        EXPECT_FALSE(QFile::exists(file("empty.lgp")));
        // The recorded calls are cleared so that the next case starts with none.
        dialogs.clear();
    }
}

// A cancelled save reports "Nothing Selected or Other Error". The first save dialog opens in the
// program folder and later ones open in the folder of the last saved file.
TEST_F(PelmoraLoggerTest, SaveAndLoadThroughTheDialogs) {
    buildProfile({"LOGINNAME=", "{TAB}", "", "USERSTRING=a,b"});
    dialogs.cancel();
    logger.cmdSaveLoginProfile_Click();
    EXPECT_EQ(logger.message, "Nothing Selected or Other Error");
    EXPECT_EQ(lastDialog(dialogs).initialDir, platform::programFolder() + "/");

    QDir().mkpath(file("saved"));
    dialogs.answer(file("saved/p.lgp"));
    logger.cmdSaveLoginProfile_Click();
    EXPECT_EQ(logger.lastSavedPath, file("saved/p.lgp"));
    EXPECT_EQ(lastDialog(dialogs).kind, "save");
    EXPECT_EQ(lastDialog(dialogs).text, "Select and Load Login Profile File");
    dialogs.answer(file("saved/q.lgp"));
    logger.cmdSaveLoginProfile_Click();
    EXPECT_EQ(lastDialog(dialogs).initialDir, file("saved/"));

    logger.clearList(logger.profile);
    dialogs.answer(file("saved/q.lgp"));
    // Loading starts in PelmoraLoggerProfiles under the program folder without creating it. The
    // read drops the empty entry and restores the quoted value with its comma.
    logger.SelectLoginProfileFile("Set", PelmoraLogger::SelectMode::Load);
    EXPECT_EQ(lastDialog(dialogs).kind, "open");
    EXPECT_EQ(lastDialog(dialogs).text, "Select Login Profile and Click Open");
    EXPECT_EQ(lastDialog(dialogs).initialDir, platform::programFolder() + "/PelmoraLoggerProfiles/");
    EXPECT_EQ(logger.profile.entries, (QStringList{"LOGINNAME=", "{TAB}", "USERSTRING=a,b"}));
    EXPECT_FALSE(QDir(file("PelmoraLoggerProfiles")).exists());

    // "Add" puts existing files only on the loaded profile list.
    dialogs.answer(file("saved/q.lgp")).answer(file("saved/none.lgp"));
    // Two paths are answered: q.lgp exists and is added, while none.lgp is missing and skipped.
    // The dialog opens in the folder of the path passed in.
    logger.SelectLoginProfileFile(file("saved/x"), PelmoraLogger::SelectMode::Add);
    EXPECT_EQ(lastDialog(dialogs).initialDir, file("saved/"));
    logger.SelectLoginProfileFile("", PelmoraLogger::SelectMode::Add);
    EXPECT_EQ(logger.loaded.entries, QStringList{file("saved/q.lgp")});
}

// The "loaded" message comes only when the marked path exists and loads. Nothing marked, or a
// missing file, leaves the profile as it was.
TEST_F(PelmoraLoggerTest, LoadToBuilderSaysSoOnlyWhenSomethingWasLoaded) {
    buildProfile({"{TAB}"});
    logger.cmdLoadProfiletoBuildLogin_Click(); // nothing marked
    EXPECT_EQ(logger.message, "No Login loaded, Profile file does not exist - System ready");
    EXPECT_EQ(logger.profile.entries, QStringList{"{TAB}"});

    logger.loaded.append(profileFile("a.lgp", {"LOGINNAME=bob", "PASSWORD=pw"}));
    logger.loaded.append(file("gone.lgp"));
    logger.loaded.current = 1;
    logger.cmdLoadProfiletoBuildLogin_Click();
    EXPECT_EQ(logger.message, "No Login loaded, Profile file does not exist - System ready");
    logger.loaded.current = 0;
    logger.cmdLoadProfiletoBuildLogin_Click();
    EXPECT_EQ(logger.message, "Login is loaded to builder - System ready");
    EXPECT_EQ(logger.profile.entries, (QStringList{"LOGINNAME=bob", "PASSWORD=pw"}));

    // A password sealed with another key is kept, flagged and never typed.
    QFile::remove(platform::programPath("\\PelmoraSecret.key"));
    // With the key file removed, reloading keeps the sealed password and adds a warning with the
    // count of passwords that could not be opened.
    logger.cmdLoadProfiletoBuildLogin_Click();
    EXPECT_TRUE(
        logger.message.startsWith("Login is loaded to builder - System ready\r\nWarning: 1 password(s)"));
}

// Marking a loaded path shows it with a start hint. SaveProfileList writes one path per CRLF line,
// quoting the one with a comma, and reports through cleanerMessage. A new logger's Load reads the
// same list back.
TEST_F(PelmoraLoggerTest, LoadedProfileListClicksAndSave) {
    logger.loaded.append("/p/a.lgp");
    logger.loaded.append("/p/with,comma.lgp");
    logger.mark(logger.loaded, 0);
    EXPECT_EQ(logger.message, "/p/a.lgp\r\n\r\nDouble Click or Press Enter, To Start This Profile");
    ASSERT_TRUE(logger.SaveProfileList());
    EXPECT_EQ(cleanerMessages, (QStringList{"Saving Profile Login List ...",
                                            "Saving Profile Login List - Process Completed"}));
    // Every entry was marked in turn.
    EXPECT_EQ(logger.message, "/p/with,comma.lgp\r\n\r\nDouble Click or Press Enter, To Start This Profile");
    EXPECT_EQ(readAll(file("ProfileLoginList.txt")), QByteArray("/p/a.lgp\r\n\"/p/with,comma.lgp\"\r\n"));

    PelmoraLogger again{cc, services, tasks, clock};
    again.Load();
    EXPECT_EQ(again.loaded.entries, logger.loaded.entries);
}

// With no loaded entry marked, a click does nothing. The first click on an empty button assigns
// the marked path and the next one plays it, recorded as "key:Tab". In clearButtonMode a click
// empties the button without playing.
TEST_F(PelmoraLoggerTest, QuickStartButtonsAssignPlayAndClear) {
    const QString a = profileFile("a.lgp", {"{TAB}"});
    logger.loaded.append(a);
    logger.QuickStartButtonClick(0); // nothing marked: nothing happens
    EXPECT_EQ(logger.quickButtons[0], PelmoraLogger::kEmptyQuickButton);
    logger.loaded.current = 0;
    logger.QuickStartButtonClick(0);
    EXPECT_EQ(logger.quickButtons[0], a);
    EXPECT_TRUE(tasks.sent.isEmpty()); // the first click only assigns
    logger.QuickStartButtonClick(0);
    EXPECT_EQ(tasks.sent, QStringList{"key:Tab"});
    logger.clearButtonMode = true;
    logger.QuickStartButtonClick(0);
    EXPECT_EQ(logger.quickButtons[0], PelmoraLogger::kEmptyQuickButton);
    EXPECT_EQ(tasks.sent.size(), 1);

    logger.clearButtonMode = false;
    // Button 3 is assigned, then its file is removed, so the next click reports a missing file
    // instead of playing.
    logger.QuickStartButtonClick(3);
    QFile::remove(a);
    logger.loaded.current = -1;
    logger.QuickStartButtonClick(3);
    EXPECT_EQ(logger.message, "Error: Profile file does not exist - System ready.");
    logger.ClearAllQuickButtons();
    for (const QString& b : logger.quickButtons)
        EXPECT_EQ(b, PelmoraLogger::kEmptyQuickButton);
}

// With nothing loaded, playing the marked entry reports a missing file.
TEST_F(PelmoraLoggerTest, PlayFromTheListUsesTheTimeOutSetting) {
    logger.playMarkedLoadedProfile();
    EXPECT_EQ(logger.message, "Error: Profile file does not exist - System ready.");

    logger.settings.TitleWaitTimeOutVLG = 2;
    logger.loaded.append(profileFile("w.lgp", {"APPLICATION-TITLE-NAME=Never There", "{ENTER}"}));
    logger.loaded.current = 0;
    int changes = 0;
    logger.playingChanged = [&] { ++changes; };
    // A title that never appears, with a time-out of 2, ends as TimedOut after 8 steps of the fake
    // clock, and playingChanged fires twice.
    EXPECT_EQ(logger.play(logger.loaded.entries[0]), autologin::LoginPlayer::Outcome::TimedOut);
    EXPECT_EQ(clock.steps, 8);
    EXPECT_EQ(changes, 2);
}

// A page that cannot be opened is reported and ends the play: what follows would wait for its
// window, or type into whatever window has the focus.
TEST_F(PelmoraLoggerTest, AnAddressThatCannotBeOpenedStopsThePlay) {
    // The handler records each target and reports success, so nothing is really opened.
    QStringList opened;
    platform::setOpenDocumentHandler([&opened](const QString& target) {
        opened << target;
        return true;
    });
    const QStringList items{"START:WWW-ADDRESS-COM=www.broker.example/login", "APPLICATION-TITLE-NAME=Broker",
                            "LOGINNAME=trader42"};
    tasks.addWindow("Broker");
    for (const int16_t errorBeep : {1, 0}) {
        services.ErrorBeepOnOff = errorBeep;
        platform::resetBeepCount();
        messages.clear();
        EXPECT_EQ(logger.player.playItems(items), autologin::LoginPlayer::Outcome::Refused);
        EXPECT_EQ(logger.message,
                  "Error: 'www.broker.example/login' was not opened. A web address begins with "
                  "http:// or https:// - Play stopped - System ready.");
        EXPECT_EQ(platform::beepCount(), errorBeep == 1 ? 1u : 0u);
        EXPECT_EQ(tasks.searches, 0); // no wait for the page's window
        EXPECT_TRUE(tasks.sent.isEmpty());
        EXPECT_TRUE(opened.isEmpty());
    }

    // The address in its full form opens and the play goes on.
    const QString good = profileFile("q.lgp", {"START:WWW-ADDRESS-COM=https://www.broker.example/login",
                                               "APPLICATION-TITLE-NAME=Broker", "LOGINNAME=trader42"});
    // The full https address opens, the play completes, and the login name is typed as
    // "text:trader42".
    EXPECT_EQ(logger.play(good), autologin::LoginPlayer::Outcome::Completed);
    EXPECT_EQ(opened, QStringList{"https://www.broker.example/login"});
    EXPECT_TRUE(tasks.sent.contains("text:trader42"));
    // The handler is reset so later tests do not record through it.
    platform::setOpenDocumentHandler({});
}

// Settings are saved as a two-line CSV of name and value, with the value after a blank. The
// defaults set 120, and loading the file restores 45.
TEST_F(PelmoraLoggerTest, SettingProfileAndActiveProfile) {
    logger.settings.TitleWaitTimeOutVLG = 45;
    dialogs.answer(file("logger.csv"));
    logger.cmdSaveSettingsVLG_Click();
    EXPECT_EQ(logger.message, "Settings SAVED To File for pelmoraLogger");
    EXPECT_EQ(lastDialog(dialogs).filter, "Select Setting Save File|*.csv");
    EXPECT_EQ(platform::splitLines(readAll(file("logger.csv"))), (QStringList{"TitleWaitTimeOutVLG", " 45"}));

    logger.LoadDefaultSettingsVLG();
    EXPECT_EQ(logger.settings.TitleWaitTimeOutVLG, 120);
    dialogs.answer(file("logger.csv"));
    logger.cmdLoadSettingsVLG_Click();
    EXPECT_EQ(logger.settings.TitleWaitTimeOutVLG, 45);
    // A time-out of no time is not taken.
    writeAll(file("zero.csv"), "TitleWaitTimeOutVLG\r\n0\r\n");
    // A time-out of 0 is ignored and the earlier 45 stays.
    logger.ReadSettingsVLG(file("zero.csv"));
    EXPECT_EQ(logger.settings.TitleWaitTimeOutVLG, 45);

    dialogs.cancel();
    // A cancelled choice writes no AutoLoadProfileVLG.csv; a chosen one writes its path plus CRLF
    // there.
    logger.cmdSelectActiveProfileVLG_Click();
    EXPECT_EQ(logger.message, "No Auto Load Profile Selected");
    EXPECT_FALSE(QFile::exists(file("AutoLoadProfileVLG.csv")));
    dialogs.answer(file("logger.csv"));
    logger.cmdSelectActiveProfileVLG_Click();
    EXPECT_EQ(logger.message, "Auto Load Profile Selected and Saved :" + file("logger.csv"));
    EXPECT_EQ(readAll(file("AutoLoadProfileVLG.csv")), (file("logger.csv") + "\r\n").toLatin1());
    EXPECT_EQ(logger.settingProfilePath, file("logger.csv"));

    // The next window reads the active profile when it opens.
    PelmoraLogger next{cc, services, tasks, clock};
    // A new logger's Load follows AutoLoadProfileVLG.csv and reads 45 from the chosen settings
    // file.
    next.Load();
    EXPECT_EQ(next.settings.TitleWaitTimeOutVLG, 45);
    EXPECT_EQ(next.settingProfilePath, file("logger.csv"));
}
