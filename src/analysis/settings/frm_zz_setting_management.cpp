/*
 * Builds the "Setting Management" window from a constant row table: a load-on-start-up switch, the
 * locked active-profile box with its select button, and two disabled switches, one of which has no
 * variable. The constructor looks up the five controls by name. It wires a click on the box to
 * store its text and a click on the button to the profile selection command. It then refreshes
 * every control from the variables.
 */
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/profile/profile_load_commands.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/settings_controls.h"
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace settings;

// Only the first tab holds rows; the two "." tabs receive none.
constexpr const char* kTabs[] = {"Setting Management", ".", "."};
constexpr const char* kTab = "Setting Management";
// Used both as the frame's caption and as every control's .frame, so one constant keeps the two
// texts equal.
constexpr const char* kFrame = "Active Setting Profile and Automatisation";

// cmdSelectActiveProfile is the only row with Rule::Special and has no variable; what it does is
// the click handler wired in the constructor.
constexpr ControlRow kRows[] = {
    {.tab = kTab, .name = "freActiveSettingProfile", .kind = ControlKind::Frame, .caption = kFrame},
    {.tab = kTab,
     .frame = kFrame,
     .name = "chkLoadOnStartUpProfileOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Load On Start Up",
     .variable = &MainframeVariables::LoadOnStartUpProfileOnOff,
     .rule = Rule::Standard,
     .refresh = 1},
    {.tab = kTab,
     .frame = kFrame,
     .name = "txtAutoLoadProfile",
     .kind = ControlKind::TextBox,
     .label = "Active Setting Profile",
     .labelName = "lblActiveSettingProfile",
     .variable = &MainframeVariables::AutoLoadProfile,
     .rule = Rule::Standard,
     .refresh = 2,
     .flags = flag::Locked | flag::Inverted | flag::LabelAbove},
    {.tab = kTab,
     .frame = kFrame,
     .name = "cmdSelectActiveProfile",
     .kind = ControlKind::Button,
     .caption = "Select Active Profile",
     .tip = "Set Setting file which is loaded automaticly during startup",
     .rule = Rule::Special,
     .flags = flag::BesidePrevious},
    {.tab = kTab,
     .frame = kFrame,
     .name = "chkExecuteGoForAllOnOff",
     .kind = ControlKind::CheckBox,
     .caption = "Automaticly Execute Go For All ",
     .variable = &MainframeVariables::ExecuteGoForAllOnOff,
     .rule = Rule::Standard,
     .refresh = 3,
     .flags = flag::Disabled},
    {.tab = kTab,
     .frame = kFrame,
     .name = "Check2",
     .kind = ControlKind::CheckBox,
     .caption = "After All Task Close QT and Shut Down Computer",
     .flags = flag::Disabled},
};

// Only this spec among those shown sets .centred = false; the others leave it at its default.
constexpr DialogSpec kSpec{.form = "frmZZSettingManagement",
                           .caption = "Setting Management",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOKSettingManagement",
                           .applyButton = "cmdOKandApplySettingManagement",
                           .saveButton = "cmdSaveSettingSettingManagement",
                           .rows = kRows,
                           .centred = false};

} // namespace

const settings::DialogSpec& frmZZSettingManagement::dialogSpec() {
    return kSpec;
}

frmZZSettingManagement::frmZZSettingManagement()
    : frmZZSettingManagement(QuintaroAnalysis::programAnalysis()) {}

// The box is locked, yet a click on it still writes its text through storeStandard. The button
// passes the analysis object to SelectAutoLoadProfileMainControl. The refresh runs last so the
// window opens showing the current values.
frmZZSettingManagement::frmZZSettingManagement(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    chkLoadOnStartUpProfileOnOff = control<SwitchBox>("chkLoadOnStartUpProfileOnOff");
    txtAutoLoadProfile = control<QLineEdit>("txtAutoLoadProfile");
    cmdSelectActiveProfile = control<QPushButton>("cmdSelectActiveProfile");
    chkExecuteGoForAllOnOff = control<SwitchBox>("chkExecuteGoForAllOnOff");
    Check2 = control<SwitchBox>("Check2");

    onClick("txtAutoLoadProfile", [this] { storeStandard("txtAutoLoadProfile"); });
    onClick("cmdSelectActiveProfile", [this] { SelectAutoLoadProfileMainControl(mainframe()); });
    PLMQTSettingManagementMainControl();
}

// Only forwards to refreshControls; it redisplays every variable in the table.
void frmZZSettingManagement::PLMQTSettingManagementMainControl() {
    refreshControls();
}
