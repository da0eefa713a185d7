#include "analysis/settings/settings_windows.h"
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"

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

void joinProfileActivation(profile::ProfileActivation& activation) {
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
        Forms::get<frmZZSettingManagement>().setText("txtAutoLoadProfile", text);
    };
    joinSettings2And3(activation);
    joinSettings4And5(activation);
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

void joinSettings4And5(profile::ProfileActivation& activation) {
    activation.addSettingsWindow<frmZZSettings4>("frmZZSettings4", &frmZZSettings4::Setting4MainControl);
    activation.addSettingsWindow<frmZZSettings5>("frmZZSettings5", &frmZZSettings5::Setting5MainControl);
}

} // namespace settings
