/*
 * Gives the converter settings their defaults, their indexed and by-name access, and the settings
 * table, all expanded from converter_settings.def. Each CONVERTER_SETTING row expands three times:
 * once to assign its default, once to become a table entry, and once to become a name test. Input
 * and output fields are reached by a 0-based index through member-pointer arrays.
 * converterSettings() is the one object the program shares, and converterSettingRef binds a
 * pointer of the matching type so that table-driven controls can read and write a setting by name.
 */
#include "tools/converter/converter_settings.h"

void ConverterSettings::setDefaults() {
// Each .def row becomes "name = def;" here, so every table setting is reset;
// TodayDateValidationValue is not a row and keeps its value.
#define CONVERTER_SETTING(number, name, kind, def) name = def;
#include "tools/converter/converter_settings.def"
}

namespace {
using FieldMember = int16_t ConverterSettings::*;
// The member pointers are in field order, so index 0 is InputField1; adding a field means changing
// both the count constant and this list.
constexpr std::array<FieldMember, kInputFieldCount> kInputFields = {
    &ConverterSettings::InputField1, &ConverterSettings::InputField2, &ConverterSettings::InputField3,
    &ConverterSettings::InputField4, &ConverterSettings::InputField5, &ConverterSettings::InputField6,
    &ConverterSettings::InputField7, &ConverterSettings::InputField8, &ConverterSettings::InputField9};
constexpr std::array<FieldMember, kOutputFieldCount> kOutputFields = {
    &ConverterSettings::OutputField1,  &ConverterSettings::OutputField2, &ConverterSettings::OutputField3,
    &ConverterSettings::OutputField4,  &ConverterSettings::OutputField5, &ConverterSettings::OutputField6,
    &ConverterSettings::OutputField7,  &ConverterSettings::OutputField8, &ConverterSettings::OutputField9,
    &ConverterSettings::OutputField10, &ConverterSettings::OutputField11};
} // namespace

int16_t& ConverterSettings::inputField(int index) {
    // at() throws std::out_of_range for an index outside 0 to 8 instead of reading past the array.
    return this->*kInputFields.at(static_cast<size_t>(index));
}
int16_t ConverterSettings::inputField(int index) const {
    return this->*kInputFields.at(static_cast<size_t>(index));
}
int16_t& ConverterSettings::outputField(int index) {
    return this->*kOutputFields.at(static_cast<size_t>(index));
}
int16_t ConverterSettings::outputField(int index) const {
    return this->*kOutputFields.at(static_cast<size_t>(index));
}

// Only the value 1 counts as on; any other number in a switch is off here.
bool ConverterSettings::anyFilterOn() const {
    return ALPDVolumeFilterOnOff == 1 || MinPeriodenCounterInputScreenerOnOff == 1 ||
           TodayDateValidationOnOff == 1 || JunkMinPriceInputFilterOnOff == 1 ||
           JunkMaxPriceInputFilterOnOff == 1;
}

// One entry per .def row, holding its number, its name as text and its kind; fewer rows than
// kConverterProfileSettingCount leave value-initialized entries at the end, and more rows fail to
// compile.
const std::array<ConverterSettingInfo, kConverterProfileSettingCount>& converterSettingTable() {
    static constexpr std::array<ConverterSettingInfo, kConverterProfileSettingCount> table = {{
#define CONVERTER_SETTING(number, name, kind, def) {number, #name, ConverterSettingKind::kind},
#include "tools/converter/converter_settings.def"
    }};
    return table;
}

// A function-local static: built on the first call and shared by every caller for the rest of the
// run.
ConverterSettings& converterSettings() {
    static ConverterSettings settings;
    return settings;
}

// The order matches the FieldKind enum, so an entry's index is the kind stored in a field setting;
// count 9 stops after "Other" and leaves out EMPTY and the two name kinds.
QStringList fieldKindEntries(int count) {
    static const QStringList all = {"Symbole", "Interval", "Date",         "Open",
                                    "High",    "Low",      "Close",        "Volume",
                                    "Other",   "EMPTY",    "Company Name", "Stock Market Exchange Name"};
    return all.mid(0, count);
}

namespace {
// The overload is chosen by the member's C++ type: Text fills text, Switch and Index (both
// int16_t) fill integer, and Number fills number.
void bindRef(ConverterSettingRef& ref, QString& v) {
    ref.text = &v;
}
void bindRef(ConverterSettingRef& ref, int16_t& v) {
    ref.integer = &v;
}
void bindRef(ConverterSettingRef& ref, double& v) {
    ref.number = &v;
}
} // namespace

// Tests the name against each row in .def order and returns at the first match; an unknown name
// gives a ref whose pointers are all null, which tests false, with kind Text.
ConverterSettingRef converterSettingRef(ConverterSettings& settings, const QString& name) {
    ConverterSettingRef ref;
#define CONVERTER_SETTING(number, name_, kind_, def)                                                         \
    if (name == QLatin1String(#name_)) {                                                                     \
        ref.kind = ConverterSettingKind::kind_;                                                              \
        bindRef(ref, settings.name_);                                                                        \
        return ref;                                                                                          \
    }
#include "tools/converter/converter_settings.def"
    return ref;
}
