#pragma once
// "Trading Game": the settings of the trading game. Every control writes its setting back at once;
// "Game On Off" switches the end chart date off and brings the analysis window's "Game" tab to the
// front (not while a game or another run is going on: the game's cut of the chart stays), the
// ticker goes into the analysis window's ticker box, and the start and end combos make the game's
// dates.
#include "analysis/settings/settings_dialog.h"
#include <functional>

class frmZZTradingGame : public settings::SettingsWindow<frmZZTradingGame> {
    Q_OBJECT
public:
    frmZZTradingGame();
    explicit frmZZTradingGame(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    void SettingQuintaroGameMainControl();

    // The analysis window shows its "Game" tab (it joins this at start-up).
    static inline std::function<void(QuintaroAnalysis&)> showGameTab;
    // The analysis window's ticker box gets the text (its change makes it the next run's file).
    static inline std::function<void(QuintaroAnalysis&, const QString&)> enterTicker;

private:
    void chkGameOnOff_Click();
    void txtGameTickerToPlay_Change();
    // A start or end combo: its own text setting, then the date of its row when the texts make one.
    void dateRule(const char* control);
    void placeDateHeaders();
};
