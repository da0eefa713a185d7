/*
 * Builds the profile entry table from profile_entries.def and checks it at compile time. Entries
 * must be numbered 1, 2, 3 in table order, their count must equal kEntryCount, and delimiter and
 * price-folder entries must name String variables. The runtime functions read that table to write
 * the variables out as key and value lines, turn delimiter characters into words and back, and
 * parse date and bounded-integer setting texts.
 */
#include "analysis/profile/profile_entries.h"
#include "common/settings_file.h"
#include "platform/files.h"
#include "platform/vbtext.h"

namespace profile {
namespace {

using mainframe::VarId;
using mainframe::VarType;

// Each .def row expands to one entry with its number, key, variable id and kind, in .def order.
constexpr ProfileEntry kEntries[] = {
#define PELMORA_PROFILE_ENTRY(number, key, member, kind) {number, key, VarId::member, EntryKind::kind},
#include "analysis/profile/profile_entries.def"
#undef PELMORA_PROFILE_ENTRY
};

// The entry at zero-based position i must carry the number i + 1, so a gap, a duplicate or a moved
// row stops compilation.
constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        if (kEntries[i].number != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(std::size(kEntries) == kEntryCount);
static_assert(numberedInOrder());

// The checks below index this array by the VarId cast to an index, so each position must line up
// with its variable's VarId.
constexpr VarType kVariableTypes[] = {
#define PELMORA_VARIABLE(member, name, vtype, group, family, access, routine, def) VarType::vtype,
#include "analysis/run/mainframe_variables.def"
#undef PELMORA_VARIABLE
};

// Delimiter entries hold String variables.
constexpr bool delimitersAreStrings() {
    for (const ProfileEntry& e : kEntries)
        if (e.kind == EntryKind::Delimiter &&
            kVariableTypes[static_cast<std::size_t>(e.variable)] != VarType::String)
            return false;
    return true;
}
static_assert(delimitersAreStrings());

// So are the price folders.
constexpr bool priceFoldersAreStrings() {
    for (const ProfileEntry& e : kEntries)
        if (e.kind == EntryKind::PriceFolder &&
            kVariableTypes[static_cast<std::size_t>(e.variable)] != VarType::String)
            return false;
    return true;
}
static_assert(priceFoldersAreStrings());

} // namespace

std::span<const ProfileEntry> profileEntries() {
    return kEntries;
}

QString entryKey(const ProfileEntry& entry) {
    return QString::fromLatin1(entry.key);
}

QStringList priceFolderKeys() {
    QStringList keys;
    for (const ProfileEntry& e : kEntries)
        if (e.kind == EntryKind::PriceFolder) keys << entryKey(e);
    return keys;
}

QStringList priceFolders(const mainframe::MainframeVariables& variables) {
    QStringList folders;
    for (const ProfileEntry& e : kEntries) {
        if (e.kind != EntryKind::PriceFolder) continue;
        const mainframe::ConstVariableRef ref = mainframe::variableRef(variables, e.variable);
        // An entry whose reference has no text is skipped, so the list can be shorter than the
        // price-folder keys.
        if (ref.text) folders << *ref.text;
    }
    return folders;
}

// Maps ",", ";" and " " to COMMA, SEMICOLONE and BLANKSPACE, and passes any other delimiter
// through unchanged.
QString deliminatorWord(const QString& delimiter) {
    if (delimiter == QLatin1String(",")) return QStringLiteral("COMMA");
    if (delimiter == QLatin1String(";")) return QStringLiteral("SEMICOLONE");
    if (delimiter == QLatin1String(" ")) return QStringLiteral("BLANKSPACE");
    return delimiter;
}

QString deliminatorFromWord(const QString& word) {
    if (word == QLatin1String("COMMA")) return QStringLiteral(",");
    if (word == QLatin1String("SEMICOLONE")) return QStringLiteral(";");
    if (word == QLatin1String("BLANKSPACE")) return QStringLiteral(" ");
    return word;
}

QString stringValueText(const QString& text) {
    return platform::singleLineText(text);
}

QString entryValueText(const ProfileEntry& entry, const mainframe::MainframeVariables& variables) {
    const mainframe::ConstVariableRef ref = mainframe::variableRef(variables, entry.variable);
    switch (ref.type()) {
    case VarType::Integer:
    case VarType::Boolean:
        return vb::str(*ref.integer);
    case VarType::Double:
        return vb::str(*ref.real);
    case VarType::Date:
        // Date variables hold a date serial in the real field and are written as the number formed
        // by their yyyymmdd digits.
        return vb::str(vb::val(vb::formatDate(*ref.real, QStringLiteral("yyyymmdd"))));
    case VarType::String:
        // Delimiter entries are stored under their word, which deliminatorFromWord turns back into
        // the character.
        return stringValueText(entry.kind == EntryKind::Delimiter ? deliminatorWord(*ref.text) : *ref.text);
    }
    return {};
}

// The text is trimmed before it is parsed, and on a failed parse the target is not written and
// false is returned.
bool convertSetting(const QString& text, YyyymmddDate target) {
    bool ok = false;
    const vb::DateSerial date = vb::dateFromYyyymmdd(text.trimmed(), &ok);
    if (ok) target.value = date;
    return ok;
}

// The current value is the starting point. A text that does not convert, or one below
// target.lowest, returns false and leaves the target as it was, so with lowest 1 the text "0" is
// refused.
bool convertSetting(const QString& text, BoundedInteger target) {
    int16_t number = target.value;
    if (!::convertSetting(text, number) || number < target.lowest) return false;
    target.value = number;
    return true;
}

// Writes two lines per entry, the key and then its value, giving 2 * kEntryCount lines in table
// order.
QStringList profileLines(const mainframe::MainframeVariables& variables) {
    QStringList lines;
    lines.reserve(2 * kEntryCount);
    for (const ProfileEntry& entry : kEntries) {
        lines << entryKey(entry);
        lines << entryValueText(entry, variables);
    }
    return lines;
}

} // namespace profile
