#pragma once
// One check over every bound row of a settings window's table: a refresh shows the variable in
// its control, a valid text (or a Value) written by code reaches the variable through the
// control's handler, and a text that is no number is refused and changes nothing. Disabled
// controls are included: the user cannot change them, but their handlers run when code does.
#include "analysis/run/mainframe_variables.h"
#include "analysis/settings/settings_dialog.h"
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

namespace bound_rows {

// Counts of the bound controls of a table by kind, and of those that are disabled.
struct Counts {
    int checkBoxes = 0;
    int textBoxes = 0;
    int comboBoxes = 0;
    int disabled = 0;
};

inline Counts countBound(const settings::DialogSpec& spec) {
    Counts c;
    for (const settings::ControlRow& row : spec.rows) {
        if (!row.variable) continue;
        if (row.kind == settings::ControlKind::CheckBox) ++c.checkBoxes;
        if (row.kind == settings::ControlKind::TextBox) ++c.textBoxes;
        if (row.kind == settings::ControlKind::ComboBox) ++c.comboBoxes;
        if (row.flags & settings::flag::Disabled) ++c.disabled;
    }
    return c;
}

// `refresh` runs the window's public refresh method.
inline void checkEveryBoundRow(settings::SettingsDialog& w, mainframe::MainframeVariables& vars,
                               const std::function<void()>& refresh) {
    int n = 0;
    for (const settings::ControlRow& row : w.spec().rows) {
        if (!row.variable || row.rule != settings::Rule::Standard) continue;
        ++n;
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(name.toStdString());
        const auto id = row.variable.id();
        ASSERT_TRUE(id);
        const mainframe::VariableRef v = mainframe::variableRef(vars, *id);
        switch (mainframe::variableInfo(*id).type) {
        case mainframe::VarType::Integer:
            if (row.kind == settings::ControlKind::CheckBox) {
                for (const int16_t on : {1, 0}) {
                    *v.integer = on;
                    refresh();
                    EXPECT_EQ(w.value(name), on);
                    EXPECT_EQ(*v.integer, on) << "showing never changes the switch";
                }
                w.setValue(name, 1);
                EXPECT_EQ(*v.integer, 1);
                w.setValue(name, 0);
                EXPECT_EQ(*v.integer, 0);
            } else {
                *v.integer = static_cast<int16_t>(-40 - n);
                refresh();
                EXPECT_EQ(w.text(name), QString::number(-40 - n));
                w.setText(name, "2.5");
                EXPECT_EQ(*v.integer, 2) << "a half rounds to the even neighbour";
                w.setText(name, "3.5");
                EXPECT_EQ(*v.integer, 4);
                w.setText(name, "12a");
                EXPECT_EQ(*v.integer, 4);
                w.setText(name, "");
                EXPECT_EQ(*v.integer, 4);
            }
            break;
        case mainframe::VarType::Double: {
            const double shown = 1000.125 + n;
            *v.real = shown;
            refresh();
            EXPECT_EQ(w.text(name), QString::number(shown, 'g', 15));
            EXPECT_EQ(*v.real, shown);
            w.setText(name, "-2.5");
            EXPECT_EQ(*v.real, -2.5);
            for (const char* refused : {"12a", "", "-", "1,5"}) {
                w.setText(name, QString::fromLatin1(refused));
                EXPECT_EQ(*v.real, -2.5) << refused;
            }
            break;
        }
        case mainframe::VarType::String:
            *v.text = QStringLiteral("shown %1").arg(n);
            refresh();
            EXPECT_EQ(w.text(name), *v.text);
            w.setText(name, "any text at all");
            EXPECT_EQ(*v.text, "any text at all");
            break;
        default:
            ADD_FAILURE() << "a type these windows do not bind";
        }
    }
    EXPECT_GT(n, 0);
}

// The caption, the tabs in order and the names of the three buttons of a window.
inline void expectWindowFrame(const settings::SettingsDialog& w, const QString& caption,
                              const QStringList& tabs, const QStringList& buttons) {
    EXPECT_EQ(w.windowTitle(), caption);
    ASSERT_EQ(w.SSTab1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(w.SSTab1->tabText(i), tabs[i]) << i;
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(QStringList({w.settingsOkButton->objectName(), w.okAndApplyButton->objectName(),
                           w.saveSettingsButton->objectName()}),
              buttons);
}

// The variables a table binds.
inline QSet<QString> boundVariables(const settings::DialogSpec& spec) {
    QSet<QString> vars;
    for (const settings::ControlRow& row : spec.rows)
        if (row.variable) vars.insert(mainframe::variableName(*row.variable.id()));
    return vars;
}

} // namespace bound_rows
