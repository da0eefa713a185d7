// The control tables of all settings windows together: each sound, and no variable edited by two
// windows, since an open window is not told when another changes its variables.
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_filter_befor_load_price_data.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/settings/frm_zz_settings2.h"
#include "analysis/settings/frm_zz_settings3.h"
#include "analysis/settings/frm_zz_settings4.h"
#include "analysis/settings/frm_zz_settings5.h"
#include "bound_rows_check.h"
#include <QHash>

namespace {

// The tables of eleven settings windows are checked together, each on its own and then against the
// others for shared bound variables.
TEST(SettingsTables, EveryVariableHasOneWindow) {
    const settings::DialogSpec* specs[] = {&frmZZSettingManagement::dialogSpec(),
                                           &frmZZBackTest::dialogSpec(),
                                           &frmZZOptions::dialogSpec(),
                                           &frmZZInputDataManagement::dialogSpec(),
                                           &frmZZFilterAfterLoadPriceData::dialogSpec(),
                                           &frmZZSettings2::dialogSpec(),
                                           &frmZZSettings3::dialogSpec(),
                                           &frmZZSettings4::dialogSpec(),
                                           &frmZZSettings5::dialogSpec(),
                                           &frmZZSettings1::dialogSpec(),
                                           &frmZZFilterBeforLoadPriceData::dialogSpec()};
    // Maps each bound variable to the form that bound it; a variable bound twice fails the check
    // below, whether both bindings are in one table or in two, and the failure names both forms.
    QHash<QString, QString> owner;
    for (const settings::DialogSpec* spec : specs) {
        const QString form = QString::fromLatin1(spec->form);
        // Each table must also pass its own consistency check, and the form name tags any failure.
        EXPECT_TRUE(settings::tableProblems(*spec).isEmpty()) << spec->form;
        for (const QString& variable : bound_rows::boundVariables(*spec)) {
            EXPECT_FALSE(owner.contains(variable)) << variable.toStdString() << " in " << spec->form
                                                   << " and " << owner.value(variable).toStdString();
            // insert replaces the earlier entry, so if a variable is bound a third time, the
            // message names the second form rather than the first.
            owner.insert(variable, form);
        }
    }
}

} // namespace
