#pragma once
// "Settings 5": the Tovrinscher mode indicator, Hilbert transform, instantaneous trend line, MAMA,
// MACD, up jump index, max trading index, squelch, dominant cycle, cycle period measure, seasonal
// pattern and two binary indices, and the result files of the price x volume list and of the
// candle stick ratio. It opens on its first direction tab.
#include "analysis/settings/settings_dialog.h"

class frmZZSettings5 : public settings::SettingsWindow<frmZZSettings5> {
    Q_OBJECT
public:
    frmZZSettings5();
    explicit frmZZSettings5(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    // Shows every variable in its control, in the window's fixed order.
    void Setting5MainControl();

private:
    // Pick a study's result file and start it with its header line.
    void cmdSetPriceVolumeFilePath_Click();
    void cmdChandleStickRatioSelectOutputFile_Click();
    // Stores the candle stick ratio's delimiter, a delimiter word turned into its character.
    void chandleStickDelimiterRule();
};
