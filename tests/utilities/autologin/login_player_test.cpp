/*
 * Tests of the login player run against a fake window backend, a fake clock and a host made of
 * lambdas that only record what the player reports. Each test plays items or a profile file, then
 * checks what reached the fake windows, which messages, captions, marks, web pages and beeps came
 * out, and how many clock steps passed. A step stands for one wait of the player, so a timeout or
 * pause shows up as a count of steps rather than real time. The clock's onStep hook lets a test
 * act in the middle of a play: bring up a window, stop it, or start a second play.
 */
#include "autologin_fakes.h"
#include "common/central_calculation.h"
#include "platform/secret_store.h"
#include "test_support.h"
#include "utilities/autologin/login_player.h"
#include "utilities/autologin/login_profile_file.h"
#include <QFile>

using autologin::LoginPlayer;
using Outcome = LoginPlayer::Outcome;

class LoginPlayerTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    FakeWindowTasks tasks;
    FakePlayerClock clock;
    QStringList messages, captions, webPages;
    QList<int> marks;
    // The host reads and writes this caption, so a test can check that a countdown hands it back
    // afterwards.
    QString caption = "pelmoraLogger";
    int beeps = 0;
    QList<bool> playingStates;
    // Members are built in declaration order, so cc, tasks and clock, declared above, already
    // exist when the player is built from them.
    LoginPlayer player{
        cc, tasks, clock,
        autologin::LoginPlayerHost{[this](const QString& m) { messages << m; }, [this] { return caption; },
                                   [this](const QString& c) {
                                       caption = c;
                                       captions << c;
                                   },
                                   [this](int i) { marks << i; },
                                   [this](const QString& w) {
                                       webPages << w;
                                       return true;
                                   },
                                   [this] { ++beeps; }, [this] { playingStates << player.playing(); }}};

    // Drops the "activate:" entries, so tests compare only the text and keys sent, whatever focus
    // changes came between them.
    QStringList typed() const {
        QStringList out;
        for (const QString& s : tasks.sent)
            if (!s.startsWith("activate:")) out << s;
        return out;
    }
};

TEST_F(LoginPlayerTest, ARecordedLoginOpensWaitsAndTypesInOrder) {
    // The window comes up while the player waits for it.
    WindowTasks::WindowId browser = 0;
    clock.onStep = [&] {
        // The window appears during the third wait, so the player must go on searching across
        // waits to find it.
        if (clock.steps == 3) browser = tasks.addWindow("Broker Login - Browser");
    };
    tasks.setFocus(std::nullopt);
    const QString path = file("broker.lgp");
    ASSERT_EQ(autologin::writeLoginProfileFile(path, {"START:WWW-ADDRESS-COM=https://broker.example/login",
                                                      "APPLICATION-TITLE-NAME=Broker Login - Browser",
                                                      "LOGINNAME=trader42", "{TAB}", "PASSWORD=MySecret99",
                                                      "{ENTER}"}),
              QString());
    EXPECT_EQ(player.PlayLoginProfileFile(path), Outcome::Completed);
    EXPECT_EQ(webPages, QStringList{"https://broker.example/login"});
    EXPECT_EQ(typed(), (QStringList{"text:trader42", "key:Tab", "text:MySecret99", "key:Return"}));
    // The window found is given the focus before anything is typed.
    ASSERT_FALSE(tasks.sent.isEmpty());
    EXPECT_EQ(tasks.sent.first(), QStringLiteral("activate:%1").arg(browser));
    // Four searches for three waits: one search before each wait, and a fourth, after the third
    // wait, finds the window.
    EXPECT_EQ(clock.steps, 3);
    EXPECT_EQ(tasks.searches, 4);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(playingStates, (QList<bool>{true, false}));
    // No message marks a play that went well, and the password was never shown.
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains("MySecret99"));
}

TEST_F(LoginPlayerTest, KeyItemsWalkTheComponentsListCaseSensitively) {
    // "LOGINNAME=" has an empty value, so it types nothing and marks nothing.
    EXPECT_EQ(player.playItems({"{tab}", "{F16}", "LOGINNAME=", "nonsense"}), Outcome::Completed);
    // "{tab}" and "nonsense" name no component: passed over after a walk of the whole list.
    EXPECT_EQ(typed(), QStringList{"key:F16"});
    // Each key item marks entries 0 through 41 of the components list in turn; an unknown item
    // ends the walk without a match, and "{F16}" is matched only at the last entry, so all three
    // give the same marks.
    QList<int> expected;
    for (int i = 0; i < 42; ++i)
        expected << i; // {tab}
    for (int i = 0; i < 42; ++i)
        expected << i; // {F16}, the last entry
    for (int i = 0; i < 42; ++i)
        expected << i; // nonsense
    EXPECT_EQ(marks, expected);
}

TEST_F(LoginPlayerTest, SpecialCharactersOfTypedValuesKeepTheirMeaning) {
    EXPECT_EQ(player.playItems({"USERSTRING=ab+c~"}), Outcome::Completed);
    // "ab" goes as text, "+c" becomes c with Shift, and "~" becomes Return.
    EXPECT_EQ(typed(), (QStringList{"text:ab", "key:c+Shift", "key:Return"}));
}

TEST_F(LoginPlayerTest, PasswordOnlyIntoTheWindowOfTheTitleItem) {
    const auto target = tasks.addWindow("Broker Login");
    const auto other = tasks.addWindow("Chat");
    // The focus cannot be taken from the chat window.
    tasks.activateSucceeds = false;
    tasks.setFocus(other);
    EXPECT_EQ(player.playItems({"APPLICATION-TITLE-NAME=Broker Login", "LOGINNAME=trader42",
                                "PASSWORD=MySecret99", "{ENTER}"}),
              Outcome::Refused);
    EXPECT_EQ(typed(), QStringList{"text:trader42"});
    EXPECT_TRUE(tasks.sent.contains(QStringLiteral("activate:%1").arg(target)));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(),
              "Password not typed: the window 'Broker Login' does not have the keyboard focus - Play "
              "stopped - System ready.");
    EXPECT_GT(beeps, 0);

    // The focus wandered off after the wait: it is taken back before typing.
    tasks.activateSucceeds = true;
    tasks.sent.clear();
    clock.onStep = {};
    EXPECT_EQ(player.playItems({"APPLICATION-TITLE-NAME=Broker Login", "{TAB}"}), Outcome::Completed);
    tasks.setFocus(other);
    EXPECT_EQ(player.playItems({"APPLICATION-TITLE-NAME=Broker Login", "PASSWORD=pw"}), Outcome::Completed);
    EXPECT_EQ(tasks.focusedWindow(), std::optional<WindowTasks::WindowId>(target));
}

TEST_F(LoginPlayerTest, PasswordWithoutTitleItemOrKeyIsNeverTyped) {
    tasks.setFocus(tasks.addWindow("Anything"));
    EXPECT_EQ(player.playItems({"LOGINNAME=trader42", "PASSWORD=MySecret99", "{ENTER}"}), Outcome::Refused);
    EXPECT_EQ(typed(), QStringList{"text:trader42"});
    EXPECT_TRUE(messages.last().startsWith("Password not typed: no APPLICATION-TITLE-NAME= item"));

    // Sealed with a key that is not this program folder's (the key file is made anew).
    tasks.sent.clear();
    tasks.addWindow("Broker Login");
    const QString sealed = platform::encryptSecret("MySecret99");
    ASSERT_TRUE(platform::isEncryptedSecret(sealed));
    // Removing the key file means a new key is used, and the text sealed with the old one can no
    // longer be opened.
    ASSERT_TRUE(QFile::remove(platform::secretKeyFile()));
    EXPECT_EQ(player.playItems({"APPLICATION-TITLE-NAME=Broker Login", "PASSWORD=" + sealed}),
              Outcome::Refused);
    EXPECT_TRUE(typed().isEmpty());
    EXPECT_TRUE(messages.last().startsWith("Password not typed: it could not be decrypted"));
}

// A password held sealed because it begins with the mark of a sealed text is opened and typed as it
// was entered, mark and all.
TEST_F(LoginPlayerTest, APasswordBeginningWithTheMarkIsTypedExactly) {
    tasks.addWindow("Broker Login");
    // A value beginning with "ENC1:" is sealed, not stored as entered, so it cannot be mistaken
    // for an already sealed text.
    const QString component = autologin::enteredPasswordComponent("ENC1:MySecret99");
    ASSERT_NE(component, "PASSWORD=ENC1:MySecret99");
    EXPECT_EQ(player.playItems({"APPLICATION-TITLE-NAME=Broker Login", component}), Outcome::Completed);
    EXPECT_EQ(typed(), QStringList{"text:ENC1:MySecret99"});
}

TEST_F(LoginPlayerTest, TitleWaitEndsAfterItsTimeOut) {
    player.titleWaitSeconds = 5;
    // Titles match only exactly: "Broker Login" differs in case, and "broker" is only part of
    // "broker login".
    tasks.addWindow("broker login"); // another case is another title
    tasks.addWindow("Pelmora");      // the launcher's own caption never counts
    for (const char* title : {"Broker Login", "broker", "Pelmora"}) {
        clock.steps = 0;
        messages.clear();
        EXPECT_EQ(player.playItems({QStringLiteral("APPLICATION-TITLE-NAME=") + title, "{ENTER}"}),
                  Outcome::TimedOut)
            << title;
        // 5 seconds divided by 0.25 s a step gives 20 steps.
        EXPECT_EQ(clock.steps, 20) << title; // 5 seconds of 0.25 s steps, each one a wait, not a spin
        EXPECT_EQ(messages, QStringList{QStringLiteral("Window '") + title +
                                        "' did not come up within 5 seconds - Play stopped - System ready."});
    }
    EXPECT_TRUE(typed().isEmpty());
}

TEST_F(LoginPlayerTest, StopEndsTheWaitAndThePlay) {
    clock.onStep = [&] {
        // The stop happens inside the fourth wait, so the play ends with exactly four steps and
        // types nothing after the stop.
        if (clock.steps == 4) player.stop();
    };
    EXPECT_EQ(player.playItems({"APPLICATION-TITLE-NAME=Never", "{ENTER}"}), Outcome::Stopped);
    EXPECT_EQ(clock.steps, 4);
    EXPECT_EQ(messages.last(), LoginPlayer::stoppedMessage());
    EXPECT_TRUE(typed().isEmpty());

    // Stop during a pause: the caption comes back and nothing after the pause is typed.
    clock.steps = 0;
    EXPECT_EQ(player.playItems({"PAUSEPROCESS=30", "{ENTER}"}), Outcome::Stopped);
    EXPECT_EQ(clock.steps, 4);
    EXPECT_EQ(caption, "pelmoraLogger");
    EXPECT_TRUE(typed().isEmpty());

    // The next play starts afresh.
    clock.onStep = {};
    EXPECT_EQ(player.playItems({"{ENTER}"}), Outcome::Completed);
    EXPECT_EQ(typed(), QStringList{"key:Return"});
}

TEST_F(LoginPlayerTest, PauseCountsDownInMessageAndCaption) {
    // A pause of 3 at 0.5 s a step gives 6 steps, counting down from 2.5 to 0 in both the message
    // and the caption.
    clock.step = 0.5;
    EXPECT_EQ(player.playItems({"PAUSEPROCESS=3"}), Outcome::Completed);
    const QStringList texts{"Wait :  2.5 Secounds", "Wait :  2 Secounds",  "Wait :  1.5 Secounds",
                            "Wait :  1 Secounds",   "Wait :  .5 Secounds", "Wait :  0 Secounds"};
    EXPECT_EQ(messages, texts);
    // After the countdown the caption is set back to what it was before the pause.
    EXPECT_EQ(captions, texts + QStringList{"pelmoraLogger"});
    EXPECT_EQ(caption, "pelmoraLogger");
    EXPECT_EQ(beeps, 1);
}

TEST_F(LoginPlayerTest, PauseValuesRoundHalfToEven) {
    struct Case {
        const char* item;
        int steps; // of 0.25 s
    };
    // With 0.25 s steps, 2.5 rounds to 2 (8 steps) and 3.5 to 4 (16 steps); "1x" counts as 1 (4
    // steps). A text, negative or empty value still makes one pass, so it shows one countdown text
    // and one beep.
    const Case cases[] = {{"PAUSEPROCESS=2.5", 8}, {"PAUSEPROCESS=3.5", 16}, {"PAUSEPROCESS=abc", 1},
                          {"PAUSEPROCESS=-4", 1},  {"PAUSEPROCESS=", 1},     {"PAUSEPROCESS=1x", 4}};
    for (const Case& c : cases) {
        clock.steps = 0;
        messages.clear();
        beeps = 0;
        EXPECT_EQ(player.playItems({c.item}), Outcome::Completed) << c.item;
        EXPECT_EQ(clock.steps, c.steps) << c.item;
        EXPECT_EQ(messages.size(), c.steps) << c.item; // one countdown text a pass
        EXPECT_EQ(beeps, 1) << c.item;
    }
}

TEST_F(LoginPlayerTest, MissingFileIsReportedAndNothingPlays) {
    EXPECT_EQ(player.PlayLoginProfileFile(file("gone.lgp")), Outcome::Missing);
    // An empty path is reported the same way as a file that does not exist.
    EXPECT_EQ(player.PlayLoginProfileFile(QString()), Outcome::Missing);
    EXPECT_EQ(messages, QStringList(2, "Error: Profile file does not exist - System ready."));
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(tasks.sent.isEmpty());
}

TEST_F(LoginPlayerTest, ASecondPlayWaitsForTheFirst) {
    const QString path = file("tab.lgp");
    writeAll(path, "{TAB}\r\n");
    Outcome inner = Outcome::Completed;
    clock.onStep = [&] {
        // The inner play starts during the first wait of the outer one; it returns Busy and types
        // nothing, while the outer play goes on to its Enter.
        if (clock.steps == 1) inner = player.PlayLoginProfileFile(path);
    };
    EXPECT_EQ(player.playItems({"PAUSEPROCESS=1", "{ENTER}"}), Outcome::Completed);
    EXPECT_EQ(inner, Outcome::Busy);
    EXPECT_EQ(typed(), QStringList{"key:Return"});
}

TEST_F(LoginPlayerTest, KeysThatCannotBeSentEndThePlay) {
    // DISPLAY is unset only while the backend is built, then restored, so this backend has no
    // display while the rest of the process keeps it.
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    XdoWindowTasks noDisplay;
    if (!display.isEmpty()) qputenv("DISPLAY", display);
    // messageHost only stores messages, so this player reports through the same list as the
    // fixture's player.
    LoginPlayer p{cc, noDisplay, clock, messageHost(messages)};
    EXPECT_EQ(p.playItems({"LOGINNAME=x", "{ENTER}"}), Outcome::SendFailed);
    EXPECT_EQ(messages.last(),
              "Error: the keys could not be sent (no X display?) - Play stopped - System ready.");
}
