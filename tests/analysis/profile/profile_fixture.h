#pragma once
// Shared fixture of the profile tests: an analysis window with its defaults, its own program
// folder, scripted dialogs, a recorded status line and an activation chain restored afterwards.
#include "analysis/profile/profile_activation.h"
#include "analysis/profile/profile_entries.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "test_support.h"
#include <QLabel>

class ProfileTest : public ProgramFolderTest {
protected:
    ProfileTest() : savedActivation(profile::profileActivation()) {
        QObject::connect(&mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
        // The one stored default that follows the calendar, pinned so that files compare.
        mf.MarkDataPeriodeDate = vb::dateSerial(2005, 1, 10);
        platform::resetBeepCount();
    }
    ~ProfileTest() override { profile::profileActivation() = savedActivation; }

    // Gives every stored variable a value other than the one it has.
    static void changeEveryStoredVariable(mainframe::MainframeVariables& v) {
        for (const profile::ProfileEntry& e : profile::profileEntries()) {
            const mainframe::VariableRef ref = mainframe::variableRef(v, e.variable);
            if (ref.integer) *ref.integer = static_cast<int16_t>(*ref.integer + 7);
            if (ref.real) *ref.real += 3.25;
            if (ref.text) *ref.text += "x";
        }
    }

    // Every stored variable of `a` equals that of `b`; names the first that differs.
    static ::testing::AssertionResult storedVariablesEqual(const mainframe::MainframeVariables& a,
                                                           const mainframe::MainframeVariables& b) {
        for (const profile::ProfileEntry& e : profile::profileEntries()) {
            const mainframe::ConstVariableRef x = mainframe::variableRef(a, e.variable);
            const mainframe::ConstVariableRef y = mainframe::variableRef(b, e.variable);
            const bool equal = x.integer ? *x.integer == *y.integer
                               : x.real  ? *x.real == *y.real
                                         : *x.text == *y.text;
            if (!equal)
                return ::testing::AssertionFailure()
                       << "entry " << e.number << " " << e.key << ": "
                       << (x.integer ? QString::number(*x.integer) + " / " + QString::number(*y.integer)
                           : x.real
                               ? QString::number(*x.real, 'g', 17) + " / " + QString::number(*y.real, 'g', 17)
                               : *x.text + " / " + *y.text)
                              .toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    frmZZMainframe mf;
    QStringList shown;
    ScopedScriptedDialogs dialogs;
    profile::ProfileActivation savedActivation;
};
