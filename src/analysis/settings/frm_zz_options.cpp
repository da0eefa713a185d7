/*
 * Builds the "Options" window from a constant table of rows handed to SettingsWindow, then looks
 * up its three switches by their text names and refreshes them. Only the three check boxes carry
 * variables. The file-locations label, box and button carry none and are all disabled, and the
 * crop-mode switch is disabled too. Row names, the control<> lookups and the spec's button names
 * are plain strings, so each must match exactly.
 */
#include "analysis/settings/frm_zz_options.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/settings_controls.h"

namespace {

using namespace settings;

// The second tab, ".", receives no rows: every row below names kTab.
constexpr const char* kTabs[] = {"Options", "."};
constexpr const char* kTab = "Options";

// Each .frame text is the caption of one of the three frame rows above, not that frame's name.
constexpr ControlRow kRows[] = {
    {.tab = kTab, .name = "freFileOptions", .kind = ControlKind::Frame, .caption = "File Options"},
    {.tab = kTab, .name = "freFileLocations", .kind = ControlKind::Frame, .caption = "File Locations"},
    {.tab = kTab, .name = "freMisc", .kind = ControlKind::Frame, .caption = "Misc"},
    {.tab = kTab,
     .frame = "File Options",
     .name = "chkDeleteFileModeOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Delete File Mode On Off",
     .tip = "Enable deleting file in the File Lister Box with the Delete Keyboard Key",
     .variable = &MainframeVariables::DeleteFileModeOnOff,
     .rule = Rule::Standard,
     .refresh = 1},
    // A row that does nothing: no variable stands behind it.
    {.tab = kTab,
     .frame = "File Locations",
     .name = "Label8",
     .kind = ControlKind::Label,
     .caption = "Save Picture Folder",
     .flags = flag::Disabled},
    {.tab = kTab,
     .frame = "File Locations",
     .name = "txtSavePictureDrivePath",
     .kind = ControlKind::TextBox,
     .flags = flag::Disabled | flag::Locked | flag::MultiLine,
     .designText = "Set"},
    {.tab = kTab,
     .frame = "File Locations",
     .name = "Command1",
     .kind = ControlKind::Button,
     .caption = "Select File Folder",
     .flags = flag::Disabled | flag::BesidePrevious},
    {.tab = kTab,
     .frame = "Misc",
     .name = "chkShowInfoBoxOnStartOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Show info box on start On Off",
     .variable = &MainframeVariables::ShowInfoBoxOnStartOnOff,
     .rule = Rule::Standard,
     .refresh = 2},
    {.tab = kTab,
     .frame = "Misc",
     .name = "chkCropModeEnabled",
     .kind = ControlKind::CheckBox,
     .caption = "Crop Mode On Off",
     .tip = "If on; click left mouse button to cut away all data to the left of the mouse pointer; vica "
            "versa with the right mouse button",
     .variable = &MainframeVariables::CropModeEnabledOnOff,
     .rule = Rule::Standard,
     .refresh = 3,
     .flags = flag::Disabled},
};

// The three button names go to SettingsWindow along with the rows; nothing in this file handles
// those buttons.
constexpr DialogSpec kSpec{.form = "frmZZOptions",
                           .caption = "Options",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOKOption",
                           .applyButton = "cmdOKandApplySettingOption",
                           .saveButton = "cmdSaveSettingOption",
                           .rows = kRows};

} // namespace

const settings::DialogSpec& frmZZOptions::dialogSpec() {
    return kSpec;
}

// Delegates to the other constructor with the object programAnalysis() returns.
frmZZOptions::frmZZOptions() : frmZZOptions(QuintaroAnalysis::programAnalysis()) {}

// The lookups come after SettingsWindow has been built from kSpec, and the refresh runs last so
// the window opens showing the current variables.
frmZZOptions::frmZZOptions(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    chkDeleteFileModeOnOff = control<SwitchBox>("chkDeleteFileModeOnOff");
    chkShowInfoBoxOnStartOnOff = control<SwitchBox>("chkShowInfoBoxOnStartOnOff");
    chkCropModeEnabled = control<SwitchBox>("chkCropModeEnabled");
    SettingQuintaroOptionsMainControl();
}

// Only forwards to refreshControls; call it again to redisplay the three variables.
void frmZZOptions::SettingQuintaroOptionsMainControl() {
    refreshControls();
}
