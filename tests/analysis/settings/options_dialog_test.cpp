/*
 * Tests the options window built from its dialog table: its two tabs and per-window button names,
 * and which controls are disabled. It also checks that each enabled check box writes its variable
 * on every click, that crop mode shows its variable but cannot be toggled, and that the picture
 * folder box keeps its "Set" text whatever SavePictureDrivePath holds.
 */
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/settings_controls.h"
#include "settings_fixture.h"

namespace {

class Options : public SettingsTest {
protected:
    frmZZOptions& window() { return Forms::get<frmZZOptions>(); }
};

TEST_F(Options, TheWindowAsTheTableBuildsIt) {
    const settings::DialogSpec& spec = frmZZOptions::dialogSpec();
    EXPECT_TRUE(settings::tableProblems(spec).isEmpty())
        << settings::tableProblems(spec).join("; ").toStdString();
    frmZZOptions& w = window();
    EXPECT_EQ(w.windowTitle(), "Options");
    ASSERT_EQ(w.SSTab1->count(), 2);
    EXPECT_EQ(w.SSTab1->tabText(0), "Options");
    // The second tab's title is a single ".".
    EXPECT_EQ(w.SSTab1->tabText(1), ".");
    EXPECT_EQ(w.settingsOkButton->objectName(), "cmdSettingsOKOption");
    EXPECT_EQ(w.okAndApplyButton->objectName(), "cmdOKandApplySettingOption");
    EXPECT_EQ(w.saveSettingsButton->objectName(), "cmdSaveSettingOption");
    EXPECT_EQ(w.chkDeleteFileModeOnOff->text(), "Delete File Mode On Off");
    EXPECT_EQ(w.chkDeleteFileModeOnOff->toolTip(),
              "Enable deleting file in the File Lister Box with the Delete Keyboard Key");
    EXPECT_EQ(w.chkShowInfoBoxOnStartOnOff->text(), "Show info box on start On Off");
    EXPECT_EQ(w.chkCropModeEnabled->text(), "Crop Mode On Off");
    // These four controls are disabled, and so they take no mouse clicks.
    for (const char* name : {"Label8", "txtSavePictureDrivePath", "Command1", "chkCropModeEnabled"})
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
}

TEST_F(Options, EachSwitchTakesEffectAtOnce) {
    mf.DeleteFileModeOnOff = 0;
    mf.ShowInfoBoxOnStartOnOff = 1;
    frmZZOptions& w = window();
    showTab(w);
    EXPECT_EQ(w.value("chkShowInfoBoxOnStartOnOff"), 1);
    // Each click flips its variable at once, 0 to 1 and 1 to 0.
    clickBox(w.chkDeleteFileModeOnOff);
    EXPECT_EQ(mf.DeleteFileModeOnOff, 1);
    clickBox(w.chkShowInfoBoxOnStartOnOff);
    EXPECT_EQ(mf.ShowInfoBoxOnStartOnOff, 0);
}

TEST_F(Options, CropModeIsShownButNotChanged) {
    mf.CropModeEnabledOnOff = 1;
    frmZZOptions& w = window();
    showTab(w);
    EXPECT_EQ(w.value("chkCropModeEnabled"), 1);
    // The box is disabled, so the click neither toggles it nor writes CropModeEnabledOnOff.
    clickBox(w.chkCropModeEnabled);
    EXPECT_EQ(w.value("chkCropModeEnabled"), 1);
    EXPECT_EQ(mf.CropModeEnabledOnOff, 1);
}

TEST_F(Options, ThePictureFolderBoxAlwaysShowsItsDesignText) {
    mf.SavePictureDrivePath = "/somewhere/";
    frmZZOptions& w = window();
    EXPECT_EQ(w.text("txtSavePictureDrivePath"), "Set");
    // A refresh from the variables still leaves "Set" in the box and does not touch the stored
    // path.
    w.SettingQuintaroOptionsMainControl();
    EXPECT_EQ(w.text("txtSavePictureDrivePath"), "Set");
    EXPECT_EQ(mf.SavePictureDrivePath, "/somewhere/");
}

} // namespace
