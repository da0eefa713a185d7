/*
 * Checks StandardCommands, which makes push buttons for the usual window commands with standard
 * captions and optional tool tips, and wires each click to its action. A CommandButton can
 * override the caption or tool tip, run a before notice first, or replace the usual action. The
 * tests cover where buttons are parented and which windows Forms unloads. They also cover how an
 * ending command waits for a RunGuard run to return, and how Help and About depend on the handlers
 * in platform::frameActions.
 */
#include "common/standard_commands.h"
#include "platform/forms.h"
#include "platform/frame_actions.h"
#include "platform/run_guard.h"
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class ModuleWindow : public QWidget {
public:
    // Lets a test start a run and see whether an ending command asks it to stop.
    platform::RunGuard guard{this};
};
class OtherWindow : public QWidget {};

// A module window loaded through Forms, and a clean frame-action table around each test.
class StandardCommandsTest : public ::testing::Test {
protected:
    // Cleared before and after each test, so help and about handlers installed by one test never
    // reach another.
    void SetUp() override { platform::frameActions() = {}; }
    void TearDown() override {
        platform::frameActions() = {};
        Forms::destroyAll();
    }
    // The window comes from Forms, so Cancel and Close All can unload it and Forms::isLoaded can
    // report that.
    ModuleWindow& window() { return Forms::get<ModuleWindow>(); }
};

struct LookCase {
    StandardCommand command;
    CommandButton options;
    CommandToolTips toolTips;
    const char* caption;
    const char* toolTip;
};

TEST_F(StandardCommandsTest, CaptionsAndToolTipsAreTheUsualOnesUnlessTheWindowGivesItsOwn) {
    using enum StandardCommand;
    // Tool tips appear only with CommandToolTips::Usual, and About has no usual tip; a tip given
    // in the options shows even with None.
    const LookCase cases[] = {
        {Hide, {}, CommandToolTips::None, "Hide", ""},
        {Cancel, {}, CommandToolTips::None, "Cancel", ""},
        {CloseAll, {}, CommandToolTips::None, "Close All", ""},
        {Help, {}, CommandToolTips::None, "Help", ""},
        {About, {}, CommandToolTips::None, "About + Disclamier", ""},
        {Hide, {}, CommandToolTips::Usual, "Hide", "Hide this module without loosing data"},
        {Cancel, {}, CommandToolTips::Usual, "Cancel", "Close this module"},
        {CloseAll, {}, CommandToolTips::Usual, "Close All", "Exit the program"},
        {Help, {}, CommandToolTips::Usual, "Help", "Ask our support team for information"},
        {About, {}, CommandToolTips::Usual, "About + Disclamier", ""},
        {About, {.caption = "About, Disclaimer, (c)"}, CommandToolTips::None, "About, Disclaimer, (c)", ""},
        {CloseAll,
         {.toolTip = "Close All Modules"},
         CommandToolTips::Usual,
         "Close All",
         "Close All Modules"},
        {Cancel, {.toolTip = "Leave"}, CommandToolTips::None, "Cancel", "Leave"},
    };
    for (const LookCase& c : cases) {
        const StandardCommands commands(&window(), c.toolTips);
        QPushButton* b = commands.make(c.command, "cmdSomething", c.options);
        EXPECT_EQ(b->objectName(), "cmdSomething");
        EXPECT_EQ(b->parentWidget(), &window());
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->toolTip(), c.toolTip) << c.caption;
        // Deleted by hand so that the window, which outlives the loop, does not collect one button
        // per case.
        delete b;
    }
}

TEST_F(StandardCommandsTest, ButtonsAreMadeOnTheParentGivenOrOnNone) {
    ModuleWindow& w = window();
    auto* panel = new QWidget(&w);
    QPushButton* onPanel = StandardCommands(&w, panel).make(StandardCommand::Help, "cmdHelp");
    EXPECT_EQ(onPanel->parentWidget(), panel);
    // A null parent leaves the button loose until a layout adopts it; its command still acts on
    // the window passed first.
    QPushButton* loose = StandardCommands(&w, nullptr).make(StandardCommand::Hide, "cmdHide");
    EXPECT_EQ(loose->parentWidget(), nullptr);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(loose);
    EXPECT_EQ(loose->parentWidget(), panel);
    w.show();
    loose->click();
    EXPECT_FALSE(w.isVisible()) << "Hide hides the window, not the button's first parent";
    // Hide only hides the window; it stays loaded.
    EXPECT_TRUE(Forms::isLoaded<ModuleWindow>());
}

TEST_F(StandardCommandsTest, CancelUnloadsItsOwnWindowAndCloseAllEveryWindow) {
    ModuleWindow& w = window();
    Forms::get<OtherWindow>();
    const StandardCommands commands(&w);
    QPushButton* cancel = commands.make(StandardCommand::Cancel, "cmdCancelThisModule");
    cancel->click();
    EXPECT_FALSE(Forms::isLoaded<ModuleWindow>());
    EXPECT_TRUE(Forms::isLoaded<OtherWindow>());

    // window() loads a new ModuleWindow, since Cancel unloaded the first.
    QPushButton* closeAll = StandardCommands(&window()).make(StandardCommand::CloseAll, "cmdCloseAll");
    closeAll->click();
    EXPECT_FALSE(Forms::isLoaded<ModuleWindow>());
    EXPECT_FALSE(Forms::isLoaded<OtherWindow>());
}

TEST_F(StandardCommandsTest, AnEndingCommandDuringARunStopsItAndTheWindowGoesAfterItHasReturned) {
    for (const StandardCommand command : {StandardCommand::Cancel, StandardCommand::CloseAll}) {
        ModuleWindow& w = window();
        int stops = 0;
        w.guard.onStop = [&] { ++stops; };
        QPushButton* b = StandardCommands(&w).make(command, "cmdEnd");
        // With a run in progress, the ending click calls onStop once and defers the unload until
        // guard.end().
        ASSERT_TRUE(w.guard.begin());
        b->click();
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(Forms::isLoaded<ModuleWindow>()) << "the window stays while its run has not returned";
        w.guard.end();
        EXPECT_FALSE(Forms::isLoaded<ModuleWindow>());
    }
}

TEST_F(StandardCommandsTest, HelpAndAboutOpenTheInstalledWindowsAfterTheWindowsOwnNotice) {
    QStringList done;
    {
        const StandardCommands commands(&window());
        // With no handlers installed, Help and About are both disabled.
        EXPECT_FALSE(commands.make(StandardCommand::Help, "cmdHelp")->isEnabled())
            << "no help window installed";
        EXPECT_FALSE(commands.make(StandardCommand::About, "cmdAbout")->isEnabled());
    }
    platform::frameActions().help = [&] { done << "help"; };
    platform::frameActions().about = [&] { done << "about"; };
    const StandardCommands commands(&window());
    QPushButton* help =
        commands.make(StandardCommand::Help, "cmdHelp", {.before = [&] { done << "notice"; }});
    QPushButton* about = commands.make(StandardCommand::About, "cmdAbout");
    ASSERT_TRUE(help->isEnabled());
    ASSERT_TRUE(about->isEnabled());
    help->click();
    about->click();
    EXPECT_EQ(done, (QStringList{"notice", "help", "about"}));
}

TEST_F(StandardCommandsTest, TheWindowsOwnActionReplacesTheUsualOneAfterItsNotice) {
    ModuleWindow& w = window();
    w.show();
    // Any call to the installed help fails the test, so the window's own help must replace it.
    platform::frameActions().help = [] { FAIL() << "the window's own help replaces the installed one"; };
    QStringList done;
    const StandardCommands commands(&w);
    QPushButton* hide =
        commands.make(StandardCommand::Hide, "cmdHide", {.action = [&] { done << "own hide"; }});
    QPushButton* cancel =
        commands.make(StandardCommand::Cancel, "cmdCancel",
                      {.before = [&] { done << "first"; }, .action = [&] { done << "own cancel"; }});
    QPushButton* help =
        commands.make(StandardCommand::Help, "cmdHelp", {.action = [&] { done << "own help"; }});
    EXPECT_TRUE(help->isEnabled());
    hide->click();
    cancel->click();
    help->click();
    EXPECT_EQ(done, (QStringList{"own hide", "first", "own cancel", "own help"}));
    // Neither the window's own Hide nor its own Cancel did the usual hiding or unloading.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(Forms::isLoaded<ModuleWindow>());
}

TEST_F(StandardCommandsTest, ANoticeBeforeTheUsualActionRunsFirst) {
    ModuleWindow& w = window();
    QStringList done;
    QPushButton* closeAll = StandardCommands(&w).make(
        StandardCommand::CloseAll, "cmdCloseAll",
        {.before = [&] { done << (Forms::isLoaded<ModuleWindow>() ? "stopped while loaded" : "too late"); }});
    closeAll->click();
    EXPECT_EQ(done, QStringList{"stopped while loaded"});
    EXPECT_FALSE(Forms::isLoaded<ModuleWindow>());
}

} // namespace
