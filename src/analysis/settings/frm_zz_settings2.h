#pragma once
// "Settings 2": the spans, levels and switches of the channel families (fast Fourier transform,
// optimal tracking filter, Keltner, weighted channel), the direction assistants (gap indices, RAVI,
// rule of eight) and eleven oscillator, momentum and volatility indicators. Every control is a
// plain binding of one analysis variable; no handler touches another control or variable.
#include "analysis/settings/settings_dialog.h"

class frmZZSettings2 : public settings::SettingsWindow<frmZZSettings2> {
    Q_OBJECT
public:
    frmZZSettings2();
    explicit frmZZSettings2(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    void Setting2MainControl();
};
