#pragma once
// The conversions between a bound control and its variable, kept apart from the widgets: what a
// box shows for a variable, and what a box's text or a check box's value writes back under a rule.
#include "analysis/run/mainframe_variables.h"
#include "analysis/settings/control_table.h"
#include <QString>

namespace settings {

// The text a text or combo box shows for the variable: a Double without a leading blank and with
// at most 15 significant digits, an Integer's digits, a String unchanged, a date in the short form.
QString shownText(const mainframe::ConstVariableRef& variable);
inline QString shownText(const mainframe::VariableRef& v) {
    return shownText(mainframe::ConstVariableRef{v.info, v.integer, v.real, v.text});
}

// The Value a check box shows for a switch: 0 and 1 as they are, anything else grayed (2).
int shownCheckValue(int16_t value);

// Writes a box's text into the variable under the rule. A number is taken only when the whole
// text is one number ("12,5" and "12a" are not); an Integer is rounded half to even and taken only
// inside its range; a date only when the text reads as a date; a String always. Returns whether
// the variable was set.
bool storeText(const mainframe::VariableRef& variable, const QString& text, Rule rule);

// Writes a check box's Value into its switch. A switch whose value the box already shows (a grayed
// box for a value other than 0 and 1) keeps it, so showing a value never changes it.
bool storeCheckValue(int16_t& variable, int boxValue);

} // namespace settings
