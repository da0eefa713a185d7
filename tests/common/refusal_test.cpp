/*
 * Checks refuse, which shows a refusal text and then beeps, but only when its beep switch is
 * exactly 1 or when no switch is given. Each switch case drives all three kinds of target that
 * refuse accepts: a plain text callback, the LauncherServices status line, and any object with
 * Message and beep members. Each block makes its own BeepCounter, so the counts start at zero and
 * do not carry over between blocks.
 */
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common_test_util.h"
#include <gtest/gtest.h>

namespace {

// A reporter in the analysis object's manner: its own status line and its own beep.
struct Reporter {
    // Text and beep are logged into one list, so a test can check both what was shown and that the
    // beep came after it.
    QStringList events;
    void Message(const QString& text) { events << "text: " + text; }
    void beep() { events << "beep"; }
};

struct SwitchCase {
    int16_t beepSwitch;
    uint64_t beeps;
};

class RefusalTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(RefusalTest, ShowsTheTextAndBeepsOnlyWhenTheSwitchIsOne) {
    const SwitchCase c = GetParam();
    {
        BeepCounter beeps;
        QStringList shown;
        // Starts at 99, so a callback that never ran fails the zero check below instead of passing
        // by chance.
        uint64_t beepsWhenShown = 99;
        refuse(
            [&](const QString& text) {
                shown << text;
                // Reading the count inside the callback proves the text is shown before any beep
                // is made.
                beepsWhenShown = beeps.count();
            },
            "No File Selected", c.beepSwitch);
        EXPECT_EQ(shown, QStringList{"No File Selected"});
        EXPECT_EQ(beepsWhenShown, 0u) << "the text comes before the beep";
        EXPECT_EQ(beeps.count(), c.beeps);
    }
    {
        CentralCalculation cc;
        LauncherServices services(cc);
        BeepCounter beeps;
        refuse(services, "Could Not Write : x.csv", c.beepSwitch);
        EXPECT_EQ(services.userMessage(), "Could Not Write : x.csv");
        EXPECT_EQ(beeps.count(), c.beeps);
    }
    {
        Reporter reporter;
        BeepCounter beeps;
        refuse(reporter, "Index data file holds no day", c.beepSwitch);
        QStringList expected{"text: Index data file holds no day"};
        if (c.beeps > 0) expected << "beep";
        EXPECT_EQ(reporter.events, expected);
        EXPECT_EQ(beeps.count(), 0u) << "a reporter's refusal beeps through the reporter alone";
    }
}

// A switch stands at 1 (on), 0 (off), or at whatever a hand-edited settings file left.
INSTANTIATE_TEST_SUITE_P(Switches, RefusalTest,
                         ::testing::Values(SwitchCase{1, 1}, SwitchCase{0, 0}, SwitchCase{-1, 0},
                                           SwitchCase{2, 0}));

// With the switch left out, both the callback form and the reporter form beep once.
TEST(Refusal, WithoutASwitchItAlwaysBeeps) {
    BeepCounter beeps;
    QString shown;
    refuse([&](const QString& text) { shown = text; }, "Nothing in Folder");
    EXPECT_EQ(shown, "Nothing in Folder");
    EXPECT_EQ(beeps.count(), 1u);

    Reporter reporter;
    refuse(reporter, "Ticker info table full, no new row");
    EXPECT_EQ(reporter.events, (QStringList{"text: Ticker info table full, no new row", "beep"}));
}

TEST(Refusal, AStatusLineNotSetStillBeeps) {
    BeepCounter beeps;
    // An empty std::function stands for a status line that was never set; with switch 1 the beep
    // is still expected.
    refuse(std::function<void(const QString&)>(), "lost", 1);
    EXPECT_EQ(beeps.count(), 1u);
}

} // namespace
