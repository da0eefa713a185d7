/*
 * Holds the fixed refresh chain of settings windows and the single program-wide activation object
 * that windows and routines join at start. refreshChain() hands out the table as it stands, and
 * profileActivation() always returns the same object.
 */
#include "analysis/profile/profile_activation.h"

namespace profile {

namespace {
// Each row pairs a window class name with the name of its refresh routine, and the row order is
// the order callers of refreshChain() see.
constexpr RefreshChainRow kChain[] = {
    {"frmZZSettingManagement", "PLMQTSettingManagementMainControl"},
    {"frmZZBackTest", "SettingQuintaroBackTestMainControl"},
    {"frmZZOptions", "SettingQuintaroOptionsMainControl"},
    {"frmZZInputDataManagement", "SettingInputDataManagementMainControl"},
    {"frmZZFilterAfterLoadPriceData", "FilterAfterLoadPriceDataMainControl"},
    {"frmZZSettings1", "Setting1MainControl"},
    {"frmZZSettings2", "Setting2MainControl"},
    {"frmZZSettings3", "Setting3MainControl"},
    {"frmZZSettings4", "Setting4MainControl"},
    {"frmZZSettings5", "Setting5MainControl"},
    {"frmZZSignalEvaluator", "SignalEvaluatorSetting1MainControl"},
    {"frmZZTradingGame", "SettingQuintaroGameMainControl"},
    {"frmZZSettings1", "Setting1MainControl"},
};
} // namespace

std::span<const RefreshChainRow> refreshChain() {
    return kChain;
}

ProfileActivation& profileActivation() {
    // A function-local static is made on the first call and then shared by every caller.
    static ProfileActivation activation;
    return activation;
}

} // namespace profile
