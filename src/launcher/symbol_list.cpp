/*
 * Holds the symbol entries and the current index, and loads and saves them through list files.
 * Reading resolves the name to a path and checks that the file exists before clearing the list. It
 * then validates each item, upper-cases it and appends it until kMaxSymbols is reached, and ticks
 * everything at the end. Writing saves the non-empty entries and then reads the file back, so
 * after a save the list is whatever the file now holds. Progress and refusals go to ctx.services.
 */
#include "launcher/symbol_list.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "launcher/launcher_host.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <algorithm>

namespace {
const QString kLoadedWithErrorsOrTooMany =
    QStringLiteral("Symbol List Loaded With Errors, Check File For Corrupt Letters or Too Many Symbols (Not "
                   "Over 32000 per Liste)");
const QString kWriteFailed =
    QStringLiteral("Error in FileCreator. Could not write. Check for open file or other and try again.");

} // namespace

// Shifts a character down by 0x20 when it is a to z, or a code point from 0xE0 to 0xFE other than
// 0xF7. For example, 0xE9 becomes 0xC9; anything else is left as it is.
QString symbolUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = QChar(u - 0x20);
    }
    return upper;
}

bool isBareSymbolName(const QString& symbol) {
    return !platform::containsPathSyntax(symbol);
}

void SymbolList::setTicked(int index, bool ticked) {
    // An index out of range is ignored without any message.
    if (index >= 0 && index < count()) entries_[static_cast<size_t>(index)].ticked = ticked;
}

void SymbolList::setCurrentIndex(int index) {
    // -1 is accepted and means no current entry.
    if (index >= -1 && index < count()) current_ = index;
}

QStringList SymbolList::tickedSymbols() const {
    QStringList symbols;
    for (const SymbolEntry& e : entries_)
        if (e.ticked) symbols << e.text;
    return symbols;
}

void SymbolList::clear() {
    entries_.clear();
    current_ = -1;
}

bool SymbolList::ValidateSymbol(const QString& item, bool& errorsFlag, LauncherContext& ctx) {
    // Each bad item gets its own refusal. errorsFlag is only ever set here, never cleared, so it
    // collects errors for the caller's closing message.
    if (isBareSymbolName(item)) return true;
    errorsFlag = true;
    refuse(ctx.services, QStringLiteral("ERRROR : Check This Symbol, It Has Corrupt Letters : ") + item,
           ctx.services.BeepOnOff);
    return false;
}

QString SymbolList::listFilePath(const QString& name) {
    // An empty path is handled by ReadSymbolList as a missing file and by WriteSymbolList as a
    // failed write.
    if (name.isEmpty() || name == QLatin1String("Specify")) return {};
    if (QDir::isAbsolutePath(name)) return name;
    return platform::programPath(name);
}

void SymbolList::ReadSymbolList(const QString& name, LauncherContext& ctx) {
    ctx.services.UM(QStringLiteral("Reading Symbol List ..."));
    const QString path = listFilePath(name);
    int16_t exists = 0;
    // exists stays 0 for an empty path, so the refusal below covers that case as well. The list is
    // not yet cleared at this point.
    if (!path.isEmpty()) ctx.cc.FileExister(path, exists);
    if (exists == 0)
        return refuse(
            ctx.services,
            QStringLiteral("Reading Symbol List File Name FAILED, File Or Path Does Not Exist. Create "
                           "And/Or Enter Correct File Name To Load - System Ready"),
            ctx.services.BeepOnOff);
    // The list is cleared before the file is read, so any failure from here on leaves it empty.
    clear();
    bool errorsFlag = false;
    double loaded = 0;
    QByteArray bytes;
    if (const platform::FileRead read = platform::readFileBytes(path, bytes, platform::kListFileLimit);
        !read) {
        // A file that is too large reports the read's own refusal text; any other read failure
        // reports the general message.
        ctx.services.UM(read.tooLarge() ? read.refusal : kLoadedWithErrorsOrTooMany);
        return;
    }
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view item;
    while (reader.next(item)) {
        const QString symbol = reader.text(item);
        if (ValidateSymbol(symbol, errorsFlag, ctx)) {
            // The limit is checked before appending. Hitting it stops the load, and the entries
            // already loaded stay, unticked, with no current entry.
            if (count() >= kMaxSymbols) {
                ctx.services.UM(kLoadedWithErrorsOrTooMany);
                return;
            }
            entries_.push_back({symbolUpper(symbol), false});
            ctx.cc.ADD(loaded, 1);
            ctx.services.UM(QStringLiteral("Symbol Number Loaded : ") + vb::str(loaded));
        }
        // Waiting events run after every item, valid or not.
        platform::pumpEvents();
    }
    // selectAll fails only on an empty list, so a file without a single valid item ends with the
    // general error message. On success every entry is ticked and entry 0 becomes current.
    if (!selectAll(ctx)) {
        ctx.services.UM(kLoadedWithErrorsOrTooMany);
        return;
    }
    ctx.services.UM(errorsFlag
                        ? QStringLiteral("Symbol List Loaded With Errors, Check File For Corrupt Letters")
                        : QStringLiteral("Symbol List Loaded With Zero Errors"));
}

bool SymbolList::WriteSymbolList(const QString& name, LauncherContext& ctx) {
    ctx.services.UM(QStringLiteral("Saving Symbol List"));
    const QString path = listFilePath(name);
    QStringList lines;
    for (const SymbolEntry& e : entries_)
        if (!e.text.isEmpty()) lines << symbolUpper(e.text);
    // On failure the entries are left unchanged.
    if (path.isEmpty() || !platform::writeLinesAtomic(path, lines)) {
        dialogs().messageBox(platform::writeFailureText(kWriteFailed, path));
        return false;
    }
    // Reading the file back resets the state: every entry is ticked again and entry 0 becomes
    // current.
    ReadSymbolList(path, ctx);
    return true;
}

void SymbolList::addSymbol(const QString& text) {
    if (text.isEmpty()) return;
    entries_.push_back({symbolUpper(text), false});
    // The added entry, which is at the end, becomes current.
    current_ = count() - 1;
}

bool SymbolList::deleteCurrent() {
    if (current_ < 0 || current_ >= count()) return false;
    entries_.erase(entries_.begin() + current_);
    // After a delete there is no current entry, even when entries are left.
    current_ = -1;
    return true;
}

bool SymbolList::selectAll(LauncherContext& ctx) {
    if (empty()) return false;
    ctx.services.UM(QStringLiteral("Selecting All Symbols in List ..."));
    for (SymbolEntry& e : entries_)
        e.ticked = true;
    current_ = 0;
    ctx.services.UM(QStringLiteral("Selecting All Symbols in List, Completed"));
    return true;
}

bool SymbolList::selectNone(LauncherContext& ctx) {
    if (empty()) return false;
    ctx.services.UM(QStringLiteral("Selecting No Symbols in List"));
    for (SymbolEntry& e : entries_)
        e.ticked = false;
    // Like selectAll, this makes the first entry current.
    current_ = 0;
    return true;
}
