#pragma once
// "Setting Management": whether a profile is loaded at start-up, the active profile, and whether
// "GO ... for all" runs at start-up.
#include "analysis/settings/settings_dialog.h"

class QLineEdit;
class QPushButton;

namespace settings {
class SwitchBox;
}

class frmZZSettingManagement : public settings::SettingsWindow<frmZZSettingManagement> {
    Q_OBJECT
public:
    frmZZSettingManagement();
    explicit frmZZSettingManagement(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    void PLMQTSettingManagementMainControl();

    settings::SwitchBox* chkLoadOnStartUpProfileOnOff = nullptr;
    // Locked: only the refresh and the profile commands set it; every change and every click on it
    // sets AutoLoadProfile to the text shown.
    QLineEdit* txtAutoLoadProfile = nullptr;
    QPushButton* cmdSelectActiveProfile = nullptr;
    settings::SwitchBox* chkExecuteGoForAllOnOff = nullptr;
    settings::SwitchBox* Check2 = nullptr;
};
