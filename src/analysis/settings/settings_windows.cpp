/*
 * Gives every settings window a menu entry that opens it and a place in the refresh after a
 * profile load. Each joinProfileActivation entry pairs a window's object name with the member that
 * refreshes it from the analysis variables. The after-load filter entry is then wrapped so that it
 * also refreshes a loaded before-load window. joinDateBoxes hooks the walk-forward day loop so
 * each day is written into two date boxes, but only when their window belongs to the same analysis
 * object.
 */
#include "analysis/settings/settings_windows.h"
#include "analysis/control/main_control.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_filter_befor_load_price_data.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "platform/vbtext.h"

namespace settings {

void showSettingManagement() {
    showSettingsWindow<frmZZSettingManagement>();
}

void showInputDataManagement() {
    showSettingsWindow<frmZZInputDataManagement>();
}

void showFilterAfterLoadPriceData() {
    showSettingsWindow<frmZZFilterAfterLoadPriceData>();
}

void showBackTest() {
    showSettingsWindow<frmZZBackTest>();
}

void showOptions() {
    showSettingsWindow<frmZZOptions>();
}

void showSettings1() {
    showSettingsWindow<frmZZSettings1>();
}

void showFilterBeforLoadPriceData() {
    showSettingsWindow<frmZZFilterBeforLoadPriceData>();
}

// Passes the value to the box unchanged; nothing here limits it to 0 or 1.
void setEndChartDateOnOff(int value) {
    Forms::get<frmZZSettings1>().setValue("chkManualPredictionDateOnOff", value);
}

void joinDateBoxes(QuintaroAnalysis& mf) {
    // A box is written only while its window shows `mf` (a window loaded later shows the program's
    // analysis object).
    mainframe::joinDateBoxWriter(
        mf, mainframe::ChainHookId::txtManualPredictionDateValue, [](QuintaroAnalysis& analysis) {
            // The window is looked up anew on every call, so a window unloaded and loaded again
            // between days is still found.
            frmZZSettings1& w = Forms::get<frmZZSettings1>();
            if (&w.mainframe() != &analysis) return;
            // Setting the text is what carries the day into the window's variable, through the
            // box's own change handler.
            w.setText("txtManualPredictionDateValue", vb::dateText(analysis.ManualPredictionDateValue));
        });
    mainframe::joinDateBoxWriter(
        mf, mainframe::ChainHookId::txtALPDNewestDataDateValidationFilterValue,
        [](QuintaroAnalysis& analysis) {
            frmZZFilterAfterLoadPriceData& w = Forms::get<frmZZFilterAfterLoadPriceData>();
            if (&w.mainframe() != &analysis) return;
            w.setText("txtALPDNewestDataDateValidationFilterValue",
                      vb::dateText(analysis.ALPDNewestDataDateValidationFilterValue));
        });
}

void joinProfileActivation(profile::ProfileActivation& activation) {
    // Each name is the key the refresh entry is stored under, and the after-load filter's name is
    // looked up again below to wrap its entry, so the two spellings must stay equal.
    activation.addSettingsWindow<frmZZSettingManagement>(
        "frmZZSettingManagement", &frmZZSettingManagement::PLMQTSettingManagementMainControl);
    activation.addSettingsWindow<frmZZBackTest>("frmZZBackTest",
                                                &frmZZBackTest::SettingQuintaroBackTestMainControl);
    activation.addSettingsWindow<frmZZOptions>("frmZZOptions",
                                               &frmZZOptions::SettingQuintaroOptionsMainControl);
    activation.addSettingsWindow<frmZZInputDataManagement>(
        "frmZZInputDataManagement", &frmZZInputDataManagement::SettingInputDataManagementMainControl);
    activation.addSettingsWindow<frmZZFilterAfterLoadPriceData>(
        "frmZZFilterAfterLoadPriceData", &frmZZFilterAfterLoadPriceData::FilterAfterLoadPriceDataMainControl);
    // Touching the box loads the window hidden when it is not loaded; its change sets AutoLoadProfile.
    activation.txtAutoLoadProfile = [](const QString& text) {
        // The text goes through the box so that its change handler, not this code, updates the
        // setting.
        Forms::get<frmZZSettingManagement>().setText("txtAutoLoadProfile", text);
    };
    activation.addSettingsWindow<frmZZSettings1>("frmZZSettings1", &frmZZSettings1::Setting1MainControl);
    // The before-load filter window has no step of its own in the chain. An open one is refreshed
    // with the after-load filter window, so a later change in it cannot write a value from before
    // the load over the loaded one; it stays open, and one not loaded shows the values when opened.
    auto& afterLoad = activation.settingsWindows["frmZZFilterAfterLoadPriceData"];
    // The earlier refresh is copied into the lambda before the entry is overwritten; capturing the
    // reference instead would make the wrapper call itself.
    afterLoad = [inner = afterLoad] {
        // An empty entry is skipped rather than called, since calling an empty function object
        // throws.
        if (inner) inner();
        // Forms::get would load a window that is not open; the check keeps an unopened before-load
        // window unloaded until the user opens it.
        if (Forms::isLoaded<frmZZFilterBeforLoadPriceData>())
            Forms::get<frmZZFilterBeforLoadPriceData>().FilterBeforLoadPriceDataMainControl();
    };
    // The remaining windows are registered by the helpers below, after the wrapper, so their
    // entries are left unwrapped.
    joinSettings2And3(activation);
    joinSettings4And5(activation);
    joinTradingGameSettings(activation);
}

} // namespace settings

#include "analysis/settings/frm_zz_settings2.h"
#include "analysis/settings/frm_zz_settings3.h"

namespace settings {

void showSettings2() {
    showSettingsWindow<frmZZSettings2>();
}

void showSettings3() {
    showSettingsWindow<frmZZSettings3>();
}

// Same pairing as above: the name keys the entry and the member refreshes the window after a load.
void joinSettings2And3(profile::ProfileActivation& activation) {
    activation.addSettingsWindow<frmZZSettings2>("frmZZSettings2", &frmZZSettings2::Setting2MainControl);
    activation.addSettingsWindow<frmZZSettings3>("frmZZSettings3", &frmZZSettings3::Setting3MainControl);
}

} // namespace settings

#include "analysis/settings/frm_zz_settings4.h"
#include "analysis/settings/frm_zz_settings5.h"

namespace settings {

void showSettings4() {
    showSettingsWindow<frmZZSettings4>();
}

void showSettings5() {
    showSettingsWindow<frmZZSettings5>();
}

// Same pairing of object name and refresh member as for the other numbered windows.
void joinSettings4And5(profile::ProfileActivation& activation) {
    activation.addSettingsWindow<frmZZSettings4>("frmZZSettings4", &frmZZSettings4::Setting4MainControl);
    activation.addSettingsWindow<frmZZSettings5>("frmZZSettings5", &frmZZSettings5::Setting5MainControl);
}

} // namespace settings

#include "analysis/settings/frm_zz_trading_game.h"

namespace settings {

void showTradingGame() {
    showSettingsWindow<frmZZTradingGame>();
}

// The game window is refreshed through its own main-control member, like the other settings
// windows.
void joinTradingGameSettings(profile::ProfileActivation& activation) {
    activation.addSettingsWindow<frmZZTradingGame>("frmZZTradingGame",
                                                   &frmZZTradingGame::SettingQuintaroGameMainControl);
}

} // namespace settings
