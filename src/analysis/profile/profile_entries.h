#pragma once
// The setting profile's entries (profile_entries.def) and the value text of each entry: the one
// place that turns a variable into its profile line and a profile line back into the variable.
#include "analysis/run/mainframe_variables.h"
#include "platform/vbtext.h"
#include <QString>
#include <QStringList>
#include <span>

namespace profile {

enum class EntryKind : uint8_t { Delimiter, Value, PriceFolder };

struct ProfileEntry {
    int number;
    const char* key; // exactly as the key line stands in the file (single-byte encoding)
    mainframe::VarId variable;
    EntryKind kind;
};

constexpr int kEntryCount = 765;

// All entries in file order (entry n at index n - 1).
std::span<const ProfileEntry> profileEntries();
QString entryKey(const ProfileEntry& entry);

// "," -> "COMMA", ";" -> "SEMICOLONE", one blank -> "BLANKSPACE"; any other text unchanged.
QString deliminatorWord(const QString& delimiter);
// The reverse, exact and case-sensitive; any other text unchanged.
QString deliminatorFromWord(const QString& word);

// A String value as the profile stores it: without CR and LF, since the format has no escaping and a
// line break would start a new key line.
QString stringValueText(const QString& text);

// The value line of an entry for the variables' current values.
QString entryValueText(const ProfileEntry& entry, const mainframe::MainframeVariables& variables);
// A Date variable as the target of a profile look-up: the value line is a blank and the eight
// digits yyyymmdd; any other text leaves the date unchanged.
struct YyyymmddDate {
    vb::DateSerial& value;
};
bool convertSetting(const QString& text, YyyymmddDate target);

// A whole number that may not fall below `lowest`: a value under it is refused like one that does
// not fit 16 bits, and the variable keeps its value.
struct BoundedInteger {
    int16_t& value;
    int16_t lowest;
};
bool convertSetting(const QString& text, BoundedInteger target);

// The keys of the entries of kind PriceFolder, and the folders they hold in `variables`.
QStringList priceFolderKeys();
QStringList priceFolders(const mainframe::MainframeVariables& variables);

// The whole profile: key line and value line of every entry, 1530 lines.
QStringList profileLines(const mainframe::MainframeVariables& variables);

} // namespace profile
