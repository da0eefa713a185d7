/*
 * Converts between a bound variable's value and what its control shows: shownText and
 * shownCheckValue for display, storeText and storeCheckValue for writing back. storeText
 * dispatches on the variable's type and returns false, leaving the variable unchanged, whenever
 * the text does not convert.
 */
#include "analysis/settings/control_binding.h"
#include "platform/vbtext.h"
#include <limits>

namespace settings {

using mainframe::VarType;

QString shownText(const mainframe::ConstVariableRef& variable) {
    switch (variable.type()) {
    case VarType::Integer:
    case VarType::Boolean:
        return QString::number(*variable.integer);
    case VarType::Double:
        return vb::cstr(*variable.real);
    case VarType::Date:
        return vb::dateText(*variable.real);
    case VarType::String:
        return *variable.text;
    }
    // Reached only for a type outside the listed cases; the box then shows nothing.
    return {};
}

int shownCheckValue(int16_t value) {
    // For example 0 gives 0, 1 gives 1, and -1 or 5 give 2 (grayed).
    return value == 0 || value == 1 ? value : 2;
}

namespace {

bool readNumber(const QString& text, Rule rule, double& number) {
    if (!vb::isNumeric(text)) return false;
    // isNumeric tests the whole text first; ValReader then reads it with vb::val, every other rule
    // with vb::toNumber.
    number = rule == Rule::ValReader ? vb::val(text) : vb::toNumber(text);
    return true;
}

} // namespace

bool storeText(const mainframe::VariableRef& variable, const QString& text, Rule rule) {
    // None and Special never write through here.
    if (rule != Rule::Standard && rule != Rule::ValReader) return false;
    switch (variable.type()) {
    case VarType::String:
        *variable.text = text;
        return true;
    case VarType::Date: {
        bool ok = false;
        const vb::DateSerial date = vb::dateValue(text, &ok);
        if (!ok) return false;
        *variable.real = date;
        return true;
    }
    case VarType::Double: {
        double number = 0;
        if (!readNumber(text, rule, number)) return false;
        *variable.real = number;
        return true;
    }
    case VarType::Integer:
    case VarType::Boolean: {
        double number = 0;
        if (!readNumber(text, rule, number)) return false;
        // Rounded before the range test, so 2.5 becomes 2 and 32767.4 becomes 32767, which still
        // fits.
        const double whole = vb::roundHalfEven(number);
        // A number outside the 16-bit range is refused like any other text that does not fit.
        if (whole < std::numeric_limits<int16_t>::min() || whole > std::numeric_limits<int16_t>::max())
            return false;
        // A variable with a lowest accepted value refuses any whole number below it; this is
        // checked after the 16-bit range.
        if (const auto lowest = mainframe::lowestAccepted(variable.info->id); lowest && whole < *lowest)
            return false;
        *variable.integer = static_cast<int16_t>(whole);
        return true;
    }
    }
    return false;
}

bool storeCheckValue(int16_t& variable, int boxValue) {
    // Returns false and writes nothing when the box shows what the variable already gives, e.g.
    // variable 7 with box value 2; otherwise the box's value becomes the switch.
    if (shownCheckValue(variable) == boxValue) return false;
    variable = static_cast<int16_t>(boxValue);
    return true;
}

} // namespace settings
