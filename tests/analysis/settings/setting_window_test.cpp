/*
 * Tests of the Setting window: its designed captions and tool tips, and that neither a menu entry
 * nor the completed start-up shows it. Three of its buttons must leave the window shown, the
 * profile lines unchanged and the filter grid at a default grid's row count. Hide keeps the window
 * loaded while Cancel unloads it, Help calls whatever help action the frame actions hold, and
 * Close All is refused with a message while a RunScope marks an analysis as running.
 */
#include "analysis/profile/profile_entries.h"
#include "analysis/run/run_scope.h"
#include "analysis/settings/frm_setting.h"
#include "platform/flex_grid_view.h"
#include "platform/frame_actions.h"
#include "platform/status_line_label.h"
#include "settings_fixture.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

namespace {

class SettingWindow : public SettingsTest {
protected:
    frmSetting& window() { return Forms::get<frmSetting>(); }
};

TEST_F(SettingWindow, TheWindowAsDesigned) {
    frmSetting& w = window();
    EXPECT_EQ(w.windowTitle(), "Setting");
    EXPECT_EQ(w.cmdHide->toolTip(), "Hide this module without loosing data");
    EXPECT_EQ(w.cmdHelp->toolTip(), "Ask our support team for information");
    EXPECT_EQ(w.lblUserMessageSE->toolTip(), "User Message Window. Shows Status, Tasks And Errors");
    EXPECT_EQ(w.pbProgressBarSE->toolTip(), "Shows Progress Of Running Task");
    EXPECT_EQ(w.cmdCloseAll->text(), "Close All");
    EXPECT_EQ(w.cmdCloseAll->toolTip(), "Exit the program");
    EXPECT_EQ(w.cmdCancelThisModule->toolTip(), "Close this module");
    EXPECT_TRUE(w.cmdAbout->isHidden());
    EXPECT_EQ(w.lblHistoricDailyAnalysisLog->text(), "Topic");
    EXPECT_EQ(w.Label1->text(), "Setting");
    EXPECT_EQ(w.cmdSaveSettings3->text(), "Save Settings");
    EXPECT_EQ(w.MSFGFilterView->objectName(), "MSFGFilter");
    EXPECT_EQ(w.MSFlexGrid1View->objectName(), "MSFlexGrid1");
}

TEST_F(SettingWindow, NothingInTheProgramShowsIt) {
    // Walks each top-level menu and each of its entries; none may carry the caption "Setting".
    for (QAction* menu : mf.menuBar()->actions())
        for (QAction* entry : menu->menu()->actions())
            EXPECT_NE(entry->text(), "Setting") << entry->objectName().toStdString();
    // After the completed start-up, the window must not be loaded and no top-level widget may have
    // its title.
    mf.completeStartUp();
    EXPECT_FALSE(Forms::isLoaded<frmSetting>());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_NE(top->windowTitle(), "Setting");
}

TEST_F(SettingWindow, HideCancelAndTheButtonsThatDoNothing) {
    frmSetting& w = window();
    w.show();
    // A snapshot of the profile lines lets the check after the clicks prove that no setting
    // changed.
    const QStringList before = profile::profileLines(mf);
    for (QPushButton* b : {w.cmdIndicator, w.Command1, w.cmdSaveSettings3})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(profile::profileLines(mf), before);
    // The filter grid keeps the row count of a default FlexGrid, so the clicks filled nothing into
    // it.
    EXPECT_EQ(w.MSFGFilter.rows(), FlexGrid().rows());

    QTest::mouseClick(w.cmdHide, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Forms::isLoaded<frmSetting>());
    w.show();
    QTest::mouseClick(w.cmdCancelThisModule, Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded<frmSetting>());
}

TEST_F(SettingWindow, HelpOpensTheSupportWindowWhenItIsInstalled) {
    int opened = 0;
    // The frame actions are shared by the whole program; they are saved here and restored at the
    // end, so the counting help action does not reach later cases.
    const platform::FrameActions saved = platform::frameActions();
    platform::frameActions().help = [&] { ++opened; };
    frmSetting& w = window();
    w.show();
    EXPECT_TRUE(w.cmdHelp->isEnabled());
    QTest::mouseClick(w.cmdHelp, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    platform::frameActions() = saved;
}

TEST_F(SettingWindow, CloseAllIsRefusedWhileAnAnalysisRuns) {
    frmSetting& w = window();
    w.show();
    {
        // The RunScope marks an analysis as running only inside this block; the click must happen
        // while it lives, and shown is cleared so that the refusal text is the only message left.
        const mainframe::RunScope running(mf);
        shown.clear();
        QTest::mouseClick(w.cmdCloseAll, Qt::LeftButton);
    }
    EXPECT_EQ(shown, QStringList({mainframe::runRefusedText()}));
    EXPECT_TRUE(Forms::isLoaded<frmSetting>());
    EXPECT_TRUE(Forms::isLoaded<frmZZMainframe>());
}

} // namespace
