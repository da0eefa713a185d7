#pragma once
// The settings windows as the rest of the program reaches them: the analysis window's menu
// entries that open them, and their place in the refresh after a profile load.
#include "analysis/profile/profile_activation.h"

namespace settings {

// Each window's menu entry: shows it modeless, loading it first when it is not loaded.
void showSettingManagement();        // menu "File", "Settings Management"
void showInputDataManagement();      // menu "System", "Input Data Management"
void showFilterAfterLoadPriceData(); // menu "System", "Filter After Load Price Data"
void showBackTest();                 // menu "System", "Backtest"
void showOptions();                  // menu "Extras", "Options"
void showSettings1();                // menu "System", "Settings 1"; button "Settings 1"
void showFilterBeforLoadPriceData(); // menu "System", "Filter Befor Load Price Data"

// The trading game checks (1) or unchecks (0) "End Chart Date On Off" of Settings 1, loading the
// window hidden when it is not loaded; the box's handler sets ManualPredictionDateOnOff.
void setEndChartDateOnOff(int value);

// Joins the windows to the refresh after a profile load, and gives the profile commands the
// setting-management window's profile box. Called once at the analysis window's start-up, before
// the automatic profile load.
void joinProfileActivation(profile::ProfileActivation& activation = profile::profileActivation());
// The walk-forward day loop of `mf` shows each of its days in the date boxes of Settings 1 and of
// the after-load filter window (loading them hidden when needed), which carry it into their
// variables. For the analysis object the settings windows show; called at its window's start-up.
void joinDateBoxes(QuintaroAnalysis& mf);

} // namespace settings

namespace settings {

void showSettings2(); // menu "System", "Settings 2"; button cmdSettings2
void showSettings3(); // menu "System", "Settings 3"; button cmdSettings3

// The numbered windows "Settings 2" and "Settings 3" in the refresh after a profile load.
void joinSettings2And3(profile::ProfileActivation& activation);

} // namespace settings

namespace settings {

void showSettings4(); // menu "System", "Settings 4"; button cmdSettings4
void showSettings5(); // menu "System", "Settings 5"; button cmdSettings5

// The numbered windows "Settings 4" and "Settings 5" in the refresh after a profile load.
void joinSettings4And5(profile::ProfileActivation& activation);

} // namespace settings

namespace settings {

void showTradingGame(); // menu "Extras", "Trading Game"

// The trading game's settings window in the refresh after a profile load.
void joinTradingGameSettings(profile::ProfileActivation& activation);

} // namespace settings
