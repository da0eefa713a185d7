#pragma once
// "After Load Data Filter": the switches and limits of the filters a price file passes right after
// it is loaded (period count, newest date, junk and zero prices, gaps, ticks, volume).
#include "analysis/settings/settings_dialog.h"

class QComboBox;
class QLineEdit;

namespace settings {
class SwitchBox;
}

class frmZZFilterAfterLoadPriceData : public settings::SettingsWindow<frmZZFilterAfterLoadPriceData> {
    Q_OBJECT
public:
    frmZZFilterAfterLoadPriceData();
    explicit frmZZFilterAfterLoadPriceData(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();
    // The 518 suggested period counts of both period-counter boxes, 1 to 50000.
    static QStringList periodCounterEntries();

    void FilterAfterLoadPriceDataMainControl();

    QComboBox* txtALPDPeriodenCounterMinimumFilterValue = nullptr;
    QComboBox* txtALPDPeriodenCounterMaximumFilterValue = nullptr;
    // Not part of the profile: the start-up sets it to yesterday, the walk-forward test to its day.
    QLineEdit* txtALPDNewestDataDateValidationFilterValue = nullptr;
    QLineEdit* txtTradeAbleProMethodeFilterValue = nullptr;
    settings::SwitchBox* chkRemeetingFilterOnOff = nullptr;
    settings::SwitchBox* chkFilterOnOffBestAvgPercentMove = nullptr;
};
