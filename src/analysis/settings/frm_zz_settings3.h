#pragma once
// "Settings 3": the spans, levels and switches of the rate of change, money flow, TRIX, new-low,
// MOMA, tick, OHLC-weighted, Coppock, pivot point, weighted-spectrum, open-to-low and KST
// indicators, the volume price trend, the static trading signal indicator and the equity line.
// Two frames stay hidden: the channel by TVN, whose two switches keep each other consistent when
// code changes them, and the eye trainer, which only shows its values.
#include "analysis/settings/settings_dialog.h"
#include <functional>

class frmZZSettings3 : public settings::SettingsWindow<frmZZSettings3> {
    Q_OBJECT
public:
    frmZZSettings3();
    explicit frmZZSettings3(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    // Shows every variable in its control, the channel group first, then puts the quick-data
    // window back at QuickLeft / QuickTop (loading it hidden when it is not loaded).
    void Setting3MainControl();

    // Places the quick-data window; the analysis window gives it, since the quick-data window is
    // its own. Without it the refresh leaves the quick-data window alone.
    static inline std::function<void(QuintaroAnalysis&)> placeQuickData;

private:
    // The channel group's rules. Unchecking the analysis switch unchecks the three channels;
    // checking channel 1 checks the analysis switch. They run whenever a box changes, in a refresh
    // too: opening the window with channel 1 on switches the analysis on, and a refresh that finds
    // the switch checked and its variable off clears the channels.
    void analysisSwitchRule();
    void channel1Rule();
};
