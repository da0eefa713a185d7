#pragma once
// "Backtest": the commissions and the trading equity the back test of every trading system uses.
#include "analysis/settings/settings_dialog.h"

class QLineEdit;

class frmZZBackTest : public settings::SettingsWindow<frmZZBackTest> {
    Q_OBJECT
public:
    frmZZBackTest();
    explicit frmZZBackTest(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    void SettingQuintaroBackTestMainControl();

    QLineEdit* txtTradeComissionInPointsToOpenPosition = nullptr;
    QLineEdit* txtTradeComissionInPointsToClosePosition = nullptr;
    QLineEdit* txtBacktestTradingEquityInPts = nullptr;
};
