/*
 * Tests of the Setting Management window, each built on the SettingsTest fixture with its
 * mainframe `mf`, its `dialogs` stub that is given the answer a file chooser returns, and helpers
 * such as showTab and clickBox. The window is fetched through Forms::get, and every case joins
 * profile activation first. The cases check the window as its table builds it, the hidden load
 * caused by the start-up auto-load command, the read-only profile box and the disabled switches,
 * the file chooser, and the saved profile's layout of a key line followed by a value line.
 */
#include "analysis/profile/profile_load_commands.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/settings_controls.h"
#include "analysis/settings/settings_windows.h"
#include "settings_fixture.h"

namespace {

class SettingManagement : public SettingsTest {
protected:
    // Joined in the constructor, so profile activation is in place in every case before any window
    // is fetched.
    SettingManagement() { settings::joinProfileActivation(); }
    frmZZSettingManagement& window() { return Forms::get<frmZZSettingManagement>(); }
};

TEST_F(SettingManagement, TheWindowAsTheTableBuildsIt) {
    const settings::DialogSpec& spec = frmZZSettingManagement::dialogSpec();
    // tableProblems runs a second time only to build the failure message, joined with "; ".
    EXPECT_TRUE(settings::tableProblems(spec).isEmpty())
        << settings::tableProblems(spec).join("; ").toStdString();
    frmZZSettingManagement& w = window();
    EXPECT_TRUE(w.unhandledSpecials().isEmpty());
    EXPECT_EQ(w.windowTitle(), "Setting Management");
    ASSERT_EQ(w.SSTab1->count(), 3);
    EXPECT_EQ(w.SSTab1->tabText(0), "Setting Management");
    EXPECT_EQ(w.settingsOkButton->objectName(), "cmdSettingsOKSettingManagement");
    EXPECT_EQ(w.okAndApplyButton->objectName(), "cmdOKandApplySettingManagement");
    EXPECT_EQ(w.saveSettingsButton->objectName(), "cmdSaveSettingSettingManagement");
    EXPECT_EQ(w.chkExecuteGoForAllOnOff->text(), "Automaticly Execute Go For All ");
    EXPECT_EQ(w.cmdSelectActiveProfile->toolTip(),
              "Set Setting file which is loaded automaticly during startup");
    EXPECT_EQ(w.control<QLabel>("lblActiveSettingProfile")->text(), "Active Setting Profile");
}

TEST_F(SettingManagement, TheFirstStartShowsTheNewAutoLoadFile) {
    // The start-up auto-load command runs on the switch's current value; the asserts below show
    // that it loads the window without showing it and stores the text "Select Auto Load Profile"
    // in both the box and mf.AutoLoadProfile.
    AutoLoadProfileMainControl(mf, mf.LoadOnStartUpProfileOnOff);
    // The profile command set the box, which loaded the window hidden.
    ASSERT_TRUE(Forms::isLoaded<frmZZSettingManagement>());
    frmZZSettingManagement& w = window();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.value("chkLoadOnStartUpProfileOnOff"), 1);
    EXPECT_EQ(w.txtAutoLoadProfile->text(), "Select Auto Load Profile");
    EXPECT_EQ(mf.AutoLoadProfile, "Select Auto Load Profile");
    EXPECT_EQ(w.value("chkExecuteGoForAllOnOff"), 0);
}

TEST_F(SettingManagement, TheUserCannotChangeTheProfileBoxOrTheDisabledSwitches) {
    mf.AutoLoadProfile = "/profiles/a.csv";
    frmZZSettingManagement& w = window();
    showTab(w);
    // The typed "x" must not reach the box: it keeps the path that mf held when the window was
    // fetched.
    QTest::keyClicks(w.txtAutoLoadProfile, "x");
    EXPECT_EQ(w.txtAutoLoadProfile->text(), "/profiles/a.csv");
    EXPECT_FALSE(w.chkExecuteGoForAllOnOff->isEnabled());
    EXPECT_FALSE(w.Check2->isEnabled());
    // A click on a disabled box must leave its variable at 0.
    clickBox(w.chkExecuteGoForAllOnOff);
    EXPECT_EQ(mf.ExecuteGoForAllOnOff, 0);
}

TEST_F(SettingManagement, AClickOnTheProfileBoxTakesItsText) {
    mf.AutoLoadProfile = "/profiles/a.csv";
    frmZZSettingManagement& w = window();
    showTab(w);
    // The variable now differs from the box; the click copies the box text back, so the variable
    // returns to "/profiles/a.csv".
    mf.AutoLoadProfile = "changed elsewhere";
    QTest::mouseClick(w.txtAutoLoadProfile, Qt::LeftButton);
    EXPECT_EQ(mf.AutoLoadProfile, "/profiles/a.csv");
}

TEST_F(SettingManagement, SelectActiveProfileShowsTheChosenFileAtOnce) {
    frmZZSettingManagement& w = window();
    showTab(w);
    const QString chosen = file("my profile.csv");
    dialogs.answer(chosen);
    QTest::mouseClick(w.cmdSelectActiveProfile, Qt::LeftButton);
    EXPECT_EQ(w.txtAutoLoadProfile->text(), chosen);
    EXPECT_EQ(mf.AutoLoadProfile, chosen);
    EXPECT_TRUE(w.isVisible());
    // The chosen path is also written to the auto-load profile file; trimmed drops the line end.
    EXPECT_EQ(QString::fromLatin1(readAll(autoLoadProfileFilePath())).trimmed(), chosen);
}

TEST_F(SettingManagement, UncheckingLoadOnStartUpIsSavedAsZero) {
    frmZZSettingManagement& w = window();
    showTab(w);
    clickBox(w.chkLoadOnStartUpProfileOnOff);
    EXPECT_EQ(mf.LoadOnStartUpProfileOnOff, 0);
    const QString saved = file("saved.csv");
    dialogs.answer(saved);
    QTest::mouseClick(w.saveSettingsButton, Qt::LeftButton);
    // The saved profile splits on "\r\n" into a key line followed by its value line, and a value
    // is written with a leading space: "LoadOnStartUpProfileOnOff" at index k, " 0" at k + 1.
    const QStringList lines = QString::fromLatin1(readAll(saved)).split("\r\n");
    const qsizetype key = lines.indexOf("LoadOnStartUpProfileOnOff");
    ASSERT_GE(key, 0);
    EXPECT_EQ(lines[key + 1], " 0");
    EXPECT_TRUE(w.isVisible());
}

} // namespace
