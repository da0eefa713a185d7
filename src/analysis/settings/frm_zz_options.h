#pragma once
// "Options": the analysis window's switches for deleting files from its file list, the information
// boxes at start-up and the chart's crop mode (shown only: only the defaults and profiles set it).
#include "analysis/settings/settings_dialog.h"

namespace settings {
class SwitchBox;
}

class frmZZOptions : public settings::SettingsWindow<frmZZOptions> {
    Q_OBJECT
public:
    frmZZOptions();
    explicit frmZZOptions(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    void SettingQuintaroOptionsMainControl();

    settings::SwitchBox* chkDeleteFileModeOnOff = nullptr;
    settings::SwitchBox* chkShowInfoBoxOnStartOnOff = nullptr;
    settings::SwitchBox* chkCropModeEnabled = nullptr;
};
