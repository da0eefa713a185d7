#pragma once
// "Filter Befor Load Price Data": the ticker filters a price file is tested with before it is
// loaded. Only the ticker-contains filter can be set here; the member-of-index filter is shown only.
#include "analysis/settings/settings_dialog.h"

class QLineEdit;

namespace settings {
class SwitchBox;
}

class frmZZFilterBeforLoadPriceData : public settings::SettingsWindow<frmZZFilterBeforLoadPriceData> {
    Q_OBJECT
public:
    frmZZFilterBeforLoadPriceData();
    explicit frmZZFilterBeforLoadPriceData(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    void FilterBeforLoadPriceDataMainControl();

    settings::SwitchBox* chkPLPDTickerContainsStringFilterOnOff = nullptr;
    QLineEdit* txtPLPDTickerContainsStringFilterValue = nullptr;
    settings::SwitchBox* chkPLPDTickerMustBeMemberOfIndexFilterOnOff = nullptr;
    QLineEdit* txtPLPDTickerMustBeMemberOfIndexFilterValue = nullptr;
};
