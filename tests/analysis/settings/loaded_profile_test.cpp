// A profile that changes every setting the settings windows show: after loading it, each window
// shows every loaded value.
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/profile/profile_entries.h"
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/control_binding.h"
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/frm_zz_settings2.h"
#include "analysis/settings/frm_zz_settings3.h"
#include "analysis/settings/frm_zz_settings4.h"
#include "analysis/settings/frm_zz_settings5.h"
#include "analysis/settings/settings_windows.h"
#include "headless_analysis.h"
#include "settings_fixture.h"
#include <QSet>

namespace {

// Pairs a window's dialog table with a loader that returns the form through Forms::get, so the
// table can be read without building the form, and the form is built only when it is checked.
struct Window {
    const settings::DialogSpec& spec;
    std::function<settings::SettingsDialog&()> load;
};

// Builds the Window entry for form type W from its static dialogSpec().
template <class W> Window window() {
    return {W::dialogSpec(), []() -> settings::SettingsDialog& { return Forms::get<W>(); }};
}

class LoadedProfile : public SettingsTest {
protected:
    // Each test starts with settings::joinProfileActivation() called, and the profile reads below
    // expect the settings windows to follow the loaded values.
    LoadedProfile() { settings::joinProfileActivation(); }
};

// A value of the variable's type that differs from the current one and survives a profile.
void changeValue(const mainframe::VariableRef& v, settings::ControlKind kind, int n) {
    // Check box integers toggle: 1 becomes 0, and any other value becomes 1, so they stay in 0/1.
    // Other integers gain 3 (5 becomes 8). Doubles gain 1.25 + n, so the row with n = 2 gains
    // 3.25. Strings become "loaded n", so each changed value differs from its neighbours. Any
    // other type is left as it is.
    switch (v.info->type) {
    case mainframe::VarType::Integer:
        if (kind == settings::ControlKind::CheckBox)
            *v.integer = *v.integer == 1 ? 0 : 1;
        else
            *v.integer = static_cast<int16_t>(*v.integer + 3);
        break;
    case mainframe::VarType::Double:
        *v.real += 1.25 + n;
        break;
    case mainframe::VarType::String:
        *v.text = QStringLiteral("loaded %1").arg(n);
        break;
    default:
        break;
    }
}

TEST_F(LoadedProfile, EveryWindowShowsEveryLoadedValue) {
    const Window windows[] = {window<frmZZSettingManagement>(),
                              window<frmZZBackTest>(),
                              window<frmZZOptions>(),
                              window<frmZZInputDataManagement>(),
                              window<frmZZFilterAfterLoadPriceData>(),
                              window<frmZZSettings2>(),
                              window<frmZZSettings3>(),
                              window<frmZZSettings4>(),
                              window<frmZZSettings5>()};
    // The ids of every variable that the profile file stores.
    QSet<mainframe::VarId> keys;
    for (const profile::ProfileEntry& entry : profile::profileEntries())
        keys.insert(entry.variable);

    // Every shown variable that the profile holds gets a value other than its default.
    const mainframe::MainframeVariables defaults = mf;
    int n = 0;
    QSet<mainframe::VarId> changed;
    for (const Window& w : windows)
        for (const settings::ControlRow& row : w.spec.rows) {
            // Only rows with a positive refresh and a bound variable are shown from a variable.
            if (row.refresh <= 0 || !row.variable) continue;
            const mainframe::VarId id = *row.variable.id();
            // A variable shown by several windows is changed once, so every window must show that
            // same loaded value.
            if (!keys.contains(id) || changed.contains(id)) continue;
            const mainframe::VariableRef v = mainframe::variableRef(mf, id);
            // Date variables are left at their defaults.
            if (v.info->type == mainframe::VarType::Date) continue;
            changeValue(v, row.kind, ++n);
            changed.insert(id);
        }
    // Guards against the loop changing far fewer variables than the windows show.
    ASSERT_GT(changed.size(), 400);
    // The changed values are what the read must bring back.
    const mainframe::MainframeVariables loaded = mf;
    const QString path = file("every window.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    // Only the MainframeVariables part of mf is reset to the defaults, so every changed value has
    // to come from the file.
    static_cast<mainframe::MainframeVariables&>(mf) = defaults;

    ReadSettingsQuintaroMainControl(mf, path);

    int checked = 0;
    for (const Window& w : windows) {
        // The form is built only now, after the read, so it shows what the read left in mf.
        settings::SettingsDialog& dialog = w.load();
        for (const settings::ControlRow& row : w.spec.rows) {
            if (row.refresh <= 0 || !row.variable) continue;
            const mainframe::VarId id = *row.variable.id();
            if (!changed.contains(id)) continue;
            const QString name = QString::fromLatin1(row.name);
            SCOPED_TRACE(std::string(w.spec.form) + " " + row.name);
            const mainframe::ConstVariableRef expected = mainframe::variableRef(loaded, id);
            const mainframe::VariableRef now = mainframe::variableRef(mf, id);
            // Check boxes are compared by value. Other controls are compared by shownText of the
            // expected value, so both sides use the same formatting.
            if (row.kind == settings::ControlKind::CheckBox) {
                EXPECT_EQ(dialog.value(name), *expected.integer);
                EXPECT_EQ(*now.integer, *expected.integer);
            } else {
                EXPECT_EQ(dialog.text(name), settings::shownText(expected));
                EXPECT_EQ(settings::shownText(now), settings::shownText(expected));
            }
            ++checked;
        }
    }
    // A variable shared by several windows is checked once per window, so checked can exceed
    // changed.size().
    EXPECT_GE(checked, changed.size());
}

// The settings windows and the evaluator show the program's analysis window: a profile read into
// another analysis object loads none of them for it and leaves the evaluator of the program's
// window, with its rows, as it is.
TEST_F(LoadedProfile, AnotherObjectsProfileLeavesTheProgramsWindowsAlone) {
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    // The program's evaluator is given rows and a text, so that any refresh of it would show.
    se.MSFGSignalEvaluator.setRows(2);
    se.MSFGSignalEvaluator.setText(1, 0, "kept");
    const double programSpan = mf.EMATimeSpan;

    RecordingReporter reporter;
    const std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(reporter);
    // The other object's value differs from the program window's, so a read into the wrong object
    // would show up below.
    other->EMATimeSpan = programSpan + 17.5;
    const QString path = file("other.csv");
    ASSERT_TRUE(writeAnalysisProfile(*other, path));
    // The value is changed after writing, so the read has to restore it.
    other->EMATimeSpan = 3;
    ReadSettingsQuintaroMainControl(*other, path);

    EXPECT_EQ(other->EMATimeSpan, programSpan + 17.5);
    // The activation status went to the other object's reporter, so the chain ran for that object.
    EXPECT_TRUE(
        reporter.shown.contains("Settings Activation in SignalEvaluatorSetting1MainControl calculation ..."))
        << reporter.shown.join('|').toStdString();
    EXPECT_EQ(mf.EMATimeSpan, programSpan);
    ASSERT_TRUE(Forms::isLoaded<frmZZSignalEvaluator>());
    EXPECT_EQ(&Forms::get<frmZZSignalEvaluator>(), &se);
    EXPECT_EQ(se.MSFGSignalEvaluator.text(1, 0), "kept");
    // No settings window was loaded for the other object's read.
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings2>());
}

} // namespace
