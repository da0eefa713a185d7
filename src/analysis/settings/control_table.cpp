/*
 * Checks a DialogSpec and returns one message per problem found, in row order. The names of
 * buttons, rows and row labels are checked together for repeats. A frame is known only from a
 * Frame row seen earlier. A bound variable's type is looked up and matched against the row's kind
 * and rule.
 */
#include "analysis/settings/control_table.h"
#include "analysis/run/mainframe_variables.h"
#include <QSet>

namespace settings {

using mainframe::VarType;

QStringList tableProblems(const DialogSpec& spec) {
    QStringList problems;
    QSet<QString> tabs;
    for (const char* tab : spec.tabs)
        tabs.insert(QString::fromLatin1(tab));
    QSet<QString> names;
    QSet<QString> frames; // "tab|frame"
    // Empty names are not recorded, so rows without a label name never clash; each repeat after
    // the first is reported.
    const auto claim = [&](const char* name) {
        const QString n = QString::fromLatin1(name);
        if (n.isEmpty()) return;
        if (names.contains(n)) problems << n + ": name used twice";
        names.insert(n);
    };
    for (const char* button : {spec.okButton, spec.applyButton, spec.saveButton})
        claim(button);

    for (const ControlRow& row : spec.rows) {
        const QString name = QString::fromLatin1(row.name);
        if (name.isEmpty()) problems << "a row without a name";
        claim(row.name);
        claim(row.labelName);
        if (!tabs.contains(QString::fromLatin1(row.tab))) problems << name + ": unknown tab " + row.tab;
        // A frame is known by tab and caption, so the same frame caption may stand on two tabs.
        const QString frameKey = QString::fromLatin1(row.tab) + "|" + QString::fromLatin1(row.frame);
        if (row.kind == ControlKind::Frame) {
            if (*row.frame) problems << name + ": a frame inside a frame";
            // A frame row registers under its caption, not its name, and is never checked for a
            // variable.
            frames.insert(QString::fromLatin1(row.tab) + "|" + QString::fromLatin1(row.caption));
            continue;
        }
        // Frames are registered as rows are met, so a row that stands in a frame declared after it
        // is reported.
        if (*row.frame && !frames.contains(frameKey))
            problems << name + ": frame " + row.frame + " is not declared before it";

        // A row with a positive refresh needs a variable even under Rule::None or Rule::Special.
        const bool needsVariable =
            row.rule == Rule::Standard || row.rule == Rule::ValReader || row.refresh > 0;
        if (!row.variable) {
            if (needsVariable) problems << name + ": no variable for its rule or refresh";
            continue;
        }
        const VarType type = mainframe::variableInfo(*row.variable.id()).type;
        switch (row.kind) {
        case ControlKind::CheckBox:
            if (type != VarType::Integer) problems << name + ": a check box needs an Integer switch";
            break;
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            if (row.rule == Rule::ValReader && type != VarType::Integer && type != VarType::Double)
                problems << name + ": the value reader needs a number";
            break;
        // Frames are skipped above, so this covers labels and buttons that name a variable.
        default:
            problems << name + ": this kind of control holds no variable";
        }
    }
    return problems;
}

} // namespace settings
