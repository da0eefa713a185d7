#include "form1_fixture.h"
#include "platform/window_tasks.h"

// The launcher's EndTask goes to the window tasks in use; here a recording stand-in for the display.
class EndTaskTest : public Form1Test {
protected:
    EndTaskTest() { setWindowTasks(&tasks); }
    ~EndTaskTest() override { setWindowTasks(nullptr); }
    FakeWindowTasks tasks;
};

TEST_F(EndTaskTest, TheWindowFoundByItsTitleIsAskedToClose) {
    const auto chart = tasks.addWindow("Chart Tool - Portfolio");
    const auto launcherWindow = tasks.addWindow("Pelmora", true);
    Form1& w = launcher();

    EXPECT_EQ(w.EndTask(chart, "Chart Tool"), 0);
    EXPECT_TRUE(tasks.sent.isEmpty());
    EXPECT_EQ(w.EndTask(launcherWindow, "Pelmora"), 0); // the program goes on
    EXPECT_TRUE(tasks.sent.isEmpty());
    EXPECT_TRUE(Forms::isLoaded<Form1>());
    EXPECT_EQ(w.EndTask(chart, "Chart Tool - Portfolio"), -1);
    EXPECT_EQ(tasks.sent, QStringList{QStringLiteral("close:%1").arg(chart)});
}
