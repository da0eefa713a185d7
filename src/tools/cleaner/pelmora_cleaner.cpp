/*
 * Implements PelmoraCleaner, which builds a list of files to delete and then removes the ticked
 * ones. It also keeps the folder, single-file and filter lists, the settings file and a running
 * total of what was deleted. A run goes through cmdExecuteFolderToCleanList_Click. It lists each
 * ticked folder through cleanerFolderFiles, optionally descends through CollectSubFolderEntries,
 * then adds single files, ticks everything and unticks filter entries. It asks the user or reads a
 * saved confirmation, calls deletePass, and adds to the historic log. deleting and targets_ run in
 * parallel: entry i of one is always target i of the other, and every path that changes one
 * changes the other. The listsChanged, countersChanged, progress and cleanUpEnabled callbacks are
 * called only when set.
 */
#include "tools/cleaner/pelmora_cleaner.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace {
// What cleanerConverterSwitches points at until a caller repoints it. Both read 0, so the
// recursion and auto-close tests against 1 fail.
int16_t fallbackCleanAllSubFolders = 0;
int16_t fallbackAutoStart = 0;
// Shown when the way to a file is refused, or when a removal is refused without a reason.
const QString kFolderChangedText =
    QStringLiteral("File Not Deleted, Its Folder Is No Longer The Chosen One Or Is A Link : ");

// Adds '/' only when the folder lacks one. With an empty name it yields the folder ending in
// exactly one '/', which CollectSubFolderEntries uses as a prefix.
QString joinPath(const QString& folder, const QString& name) {
    const QString f = deletion::localPath(folder);
    return f.endsWith('/') ? f + name : f + '/' + name;
}

// Order matters: settingsLines pairs these with its values array and ReadCleanerSettings with its
// switches array, index by index. Index 4 is the text pattern; the others are numbers.
const char* const kSettingKeys[10] = {
    "CleanAllSubFolders",        "ForceAllFilesToDelete", "AutoCloseAfterCleaningProcess", "KissVSCMode",
    "PatternFileListBoxCleaner", "ShowArchiveFilesOnOff", "ShowHiddenFilesOnOff",          "ShowNormalFiles",
    "ShowReadOnlyFilesOnOff",    "ShowSystemFilesOnOff"};

// The file's own write bit, whoever runs the program (the super-user may write any file); a link
// that leads nowhere has none.
bool isReadOnly(const deletion::Entry& e) {
    // Only the owner bit S_IWUSR is tested; group and other write bits are not looked at.
    return !e.leads || !(e.target.st_mode & S_IWUSR);
}

// The size of what the entry leads to; a link leading nowhere counts 0 bytes.
double lengthOf(const deletion::Entry& e) {
    return e.leads ? static_cast<double>(e.target.st_size) : 0;
}

// A path in the form exclusions and candidates are compared in: links resolved where the path
// exists, otherwise made absolute and cleaned.
QString comparablePath(const QString& path) {
    // An empty result from canonicalPath means it could not resolve the path, so the fallback
    // runs.
    const QString canonical = deletion::canonicalPath(path);
    if (!canonical.isEmpty()) return canonical;
    return QDir::cleanPath(QFileInfo(deletion::localPath(path)).absoluteFilePath());
}

// Splits on ';', trims each part and drops empty ones. "*.*" becomes "*" so names without a dot
// match too. Each part is anchored to the whole name and compared without case. For example "
// *.log ; *.*" gives "*.log" and "*", and "a.LOG" matches the first. An empty pattern gives no
// regexes, and cleanerFolderFiles then keeps every name.
std::vector<QRegularExpression> namePatterns(const QString& pattern) {
    std::vector<QRegularExpression> out;
    for (QString p : pattern.split(';')) {
        p = p.trimmed();
        if (p == "*.*") p = "*";
        if (p.isEmpty()) continue;
        out.emplace_back(QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(
                             p, QRegularExpression::UnanchoredWildcardConversion)),
                         QRegularExpression::CaseInsensitiveOption);
    }
    return out;
}

// The order of a listing by name: without regard to case, then with it.
bool byName(const QString& a, const QString& b, Qt::CaseSensitivity cs) {
    // Names equal under cs are ordered case-sensitively. For example "B" and "b" tie without case,
    // then "B" comes first because its code is lower.
    const int r = a.compare(b, cs);
    return r != 0 ? r < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}
} // namespace

CleanerConverterSwitches& cleanerConverterSwitches() {
    // Built on the first call. The reference is non-const, so callers can repoint both switches.
    static CleanerConverterSwitches switches{&fallbackCleanAllSubFolders, &fallbackAutoStart};
    return switches;
}

std::vector<CleanerListedFile> cleanerFolderFiles(const deletion::Folder& folder, const QString& pattern,
                                                  const CleanerSettings& s) {
    // Filters one opened folder's entries by kind, pattern and the show settings, then sorts them
    // by name.
    std::vector<CleanerListedFile> out;
    const std::vector<QRegularExpression> patterns = namePatterns(pattern);
    for (const deletion::Entry& e : folder.entries()) {
        // Files, links to files and links that lead nowhere; no folder and no link to one.
        if (e.isFolder() || e.leadsToFolder()) continue;
        // When there are patterns, a name must match at least one of them.
        if (!patterns.empty() &&
            std::none_of(patterns.begin(), patterns.end(),
                         [&e](const QRegularExpression& p) { return p.match(e.name).hasMatch(); }))
            continue;
        // A name starting with '.' counts as hidden.
        const bool hidden = e.name.startsWith('.');
        if (hidden && s.ShowHiddenFilesOnOff != 1) continue;
        // Read-only files need ShowReadOnlyFilesOnOff at 1, and all others need ShowNormalFiles at
        // 1. A writable ".x" therefore needs both the hidden and the normal setting at 1.
        if (isReadOnly(e) ? s.ShowReadOnlyFilesOnOff != 1 : s.ShowNormalFiles != 1) continue;
        out.push_back({e.name, lengthOf(e), e.undecodable});
    }
    std::sort(out.begin(), out.end(), [](const CleanerListedFile& a, const CleanerListedFile& b) {
        return byName(a.name, b.name, Qt::CaseInsensitive);
    });
    return out;
}

QStringList cleanerFolderFiles(const QString& folder, const QString& pattern, const CleanerSettings& s) {
    QStringList out;
    // An empty folder text gives an empty list without opening anything. Only names are returned,
    // undecodable ones included.
    if (folder.isEmpty()) return out;
    for (const CleanerListedFile& f : cleanerFolderFiles(deletion::Folder(folder), pattern, s))
        out << f.name;
    return out;
}

// removeFile starts as platform::moveToTrashAt; DeleteOneFile passes it to removeInside.
PelmoraCleaner::PelmoraCleaner(CentralCalculation& cc, LauncherServices& services)
    : removeFile(platform::moveToTrashAt), cc_(cc), services_(services) {}

QString PelmoraCleaner::settingsFile() {
    // The backslash-led names are handed to platform::programPath as they are.
    return platform::programPath(QStringLiteral("\\PelmoraCleanerSettings.txt"));
}
QString PelmoraCleaner::historicLogFile() {
    return platform::programPath(QStringLiteral("\\HistoricCleaningLogVC.txt"));
}
QString PelmoraCleaner::confirmationFile() {
    return platform::programPath(QStringLiteral("\\CleaningConfirmedList.txt"));
}

// ---- lists ----

bool PelmoraCleaner::addFolder(const QString& folder) {
    // An empty text is dropped silently. A refused folder shows a message and is not added. An
    // accepted folder becomes the current entry.
    if (folder.isEmpty()) return false;
    const QString refusal = deletion::folderRefusal(folder);
    if (!refusal.isEmpty()) {
        refuse(message, QStringLiteral("Folder Refused, It ") + refusal + QStringLiteral(" : ") + folder,
               services_.ErrorBeepOnOff);
        return false;
    }
    folders.append(folder);
    folders.current = folders.count() - 1;
    if (listsChanged) listsChanged();
    return true;
}

bool PelmoraCleaner::refuseEntry(const QString& text, bool fileEntry) {
    // File entries get the full file check; entries of any other list are refused only for control
    // characters. Returns true when refused, after the message.
    QString why;
    if (fileEntry)
        why = deletion::fileRefusal(text);
    else if (deletion::holdsControlCharacters(text))
        why = QStringLiteral("It Holds A Line Break Or Control Character");
    if (why.isEmpty()) return false;
    refuse(message, QStringLiteral("Entry Refused, ") + why + QStringLiteral(" : ") + text,
           services_.ErrorBeepOnOff);
    return true;
}

bool PelmoraCleaner::addListEntry(TickList& list, const QString& text) {
    // The list's address decides whether the file check applies, so only singleFiles gets it.
    if (text.isEmpty() || refuseEntry(text, &list == &singleFiles)) return false;
    list.append(text);
    list.current = list.count() - 1;
    if (listsChanged) listsChanged();
    return true;
}

void PelmoraCleaner::untickRefusedFiles() {
    bool changed = false;
    // Only ticked entries are checked. listsChanged fires once at the end, and only if a tick was
    // removed.
    for (int i = 0; i < singleFiles.count(); ++i) {
        if (!singleFiles.ticked(i) || !refuseEntry(singleFiles.entries[i], true)) continue;
        singleFiles.setTick(i, false);
        changed = true;
    }
    if (changed && listsChanged) listsChanged();
}

void PelmoraCleaner::SelectOrUnsSelectListBox(TickList& list, bool tick, const QString& start,
                                              const QString& end) {
    say(start);
    // An empty list gets the error and no end text, and current stays as it was.
    if (list.count() == 0) return refuse(message, QStringLiteral("Error in SelectOrUnsSelectListBox"));
    list.tickAll(tick);
    list.current = 0;
    if (listsChanged) listsChanged();
    say(end);
}

bool PelmoraCleaner::SaveListBoxToFile(const TickList& list, const QString& path, const QString& start,
                                       const QString& end) {
    say(start);
    // On failure the end text is not said and false comes back.
    const bool ok = platform::writeLinesAtomic(path, listBoxFileLines(list));
    if (!ok) {
        refuse(message,
               platform::writeFailureText(QStringLiteral("Could Not Write List File : ") + path, path),
               services_.ErrorBeepOnOff);
        return false;
    }
    say(end);
    return true;
}

void PelmoraCleaner::clearActiveList() {
    // Both parallel lists are emptied together. During a run, stopRequested ends deletePass, whose
    // index check against deleting.count() also stops it on the emptied list.
    deleting.clear();
    targets_.clear();
    if (running_) stopRequested = true;
    if (countersChanged) countersChanged();
    if (listsChanged) listsChanged();
}

// ---- run ----

deletion::Walk& PelmoraCleaner::walkFor(const Target& target) {
    // Copies of one opened folder share its descriptor.
    if (!walk_ || walk_->top().descriptor() != target.folder.descriptor() ||
        walk_->top().path() != target.folder.path())
        walk_ = std::make_unique<deletion::Walk>(target.folder);
    // walk_ is reused while the target's folder has the walk top's descriptor and path, and
    // replaced otherwise. Consecutive targets in one folder therefore share one walk.
    return *walk_;
}

void PelmoraCleaner::reportUndecodable(const QString& path) {
    // The file is left out of the deleting list and recorded among the problems.
    refuse(message, QStringLiteral("File Kept, Its Name Is Not Valid UTF-8 : ") + path);
    problems << path;
}

std::optional<deletion::Entry> PelmoraCleaner::existingFile(const Target& target, const QString& path,
                                                            bool& wayRefused) {
    // A link that leads to a regular file also counts. Any other kind of entry, or none, gives
    // nullopt.
    std::optional<deletion::Entry> entry =
        deletion::entryInside(walkFor(target), target.relative, &wayRefused);
    if (entry && entry->leads && S_ISREG(entry->target.st_mode)) return entry;
    // A refused way returns without the log line; the caller reports it itself.
    if (wayRefused) return std::nullopt;
    // Skipped as the file service skips a name that is no file: with a line and a beep in its log.
    cc_.CCMessage(QStringLiteral("Error. File does not exist. File name : ") + path, 1, 0);
    return std::nullopt;
}

void PelmoraCleaner::addToDeleting(const QString& path, double length, const Target& target) {
    deleting.append(path);
    // The copy is marked as a file, whatever the caller passed, and askBeforeDeleting counts it.
    Target t = target;
    t.file = true;
    targets_.push_back(std::move(t));
    say(QStringLiteral("Item Added To Deleting List : ") + path);
    // The size is added to spaceToGain through cc_.ADD.
    cc_.ADD(spaceToGain, length);
    if (countersChanged) countersChanged();
}

void PelmoraCleaner::CollectSubFolderEntries(deletion::Walk& walk, const QString& folder) {
    // Depth first: a folder's entries, then everything below its first sub-folder, then below the
    // next. The sub-folders still to list wait on a stack as their places in the deleting list,
    // where their paths already stand, so the depth of the tree costs neither call frames nor a
    // copy of a path per level. One folder is open at a time: the walk steps down and back up.
    std::vector<int> pending;
    // An index into deleting for the folder being listed; -1 stands for the chosen folder, reached
    // by an empty relative path.
    int at = -1; // the chosen folder itself
    for (;;) {
        const QString shown = at < 0 ? folder : deleting.entries[at] + '/';
        const QString dirs = at < 0 ? QString() : targets_[static_cast<size_t>(at)].relative;
        bool refused = false;
        // A sub-folder that cannot be entered is recorded as a problem, and its contents are never
        // listed.
        if (!walk.enter(dirs, &refused)) {
            problems << shown;
            refuse(message,
                   (refused ? QStringLiteral("Sub-Folder Not Cleaned, It Is Or Shows A Protected Folder : ")
                            : QStringLiteral("Sub-Folder Not Cleaned, It Could Not Be Opened : ")) +
                       shown);
        } else {
            // As the directory listing gives them: folders and files, neither hidden nor system files.
            const QString prefix = joinPath(shown, QString());
            std::vector<deletion::Entry> entries;
            for (deletion::Entry& e : walk.entries()) {
                // Links leading nowhere and entries that are neither folders nor regular files,
                // such as sockets or devices, count as system entries and are skipped.
                const bool system = !e.leads || !(S_ISDIR(e.target.st_mode) || S_ISREG(e.target.st_mode));
                if (e.name.startsWith('.') || system) continue;
                if (e.undecodable)
                    reportUndecodable(prefix + e.name);
                else
                    entries.push_back(std::move(e));
            }
            std::sort(entries.begin(), entries.end(), [](const deletion::Entry& a, const deletion::Entry& b) {
                return byName(a.name, b.name, Qt::CaseSensitive);
            });
            const QString below = dirs.isEmpty() ? QString() : dirs + '/';
            // first marks where this folder's entries start, so that entries[i - first] matches
            // deleting entry i below.
            const int first = deleting.count();
            for (const deletion::Entry& e : entries) {
                deleting.append(prefix + e.name);
                // Only a regular file target is marked as a file. Folders and links to folders
                // stay in the list without being counted by askBeforeDeleting.
                targets_.push_back({walk.top(), below + e.name, e.leads && S_ISREG(e.target.st_mode)});
            }
            // Links are never followed: a link to a folder elsewhere must not take the clean there.
            for (int i = deleting.count() - 1; i >= first; --i)
                if (entries[static_cast<size_t>(i - first)].isFolder()) pending.push_back(i);
        }
        // The walk ends when no sub-folder waits.
        if (pending.empty()) return;
        at = pending.back();
        pending.pop_back();
    }
}

void PelmoraCleaner::SingleFileDeleteCollector() {
    for (int i = 0; i < singleFiles.count(); ++i) {
        // current follows every entry, ticked or not.
        singleFiles.current = i;
        if (!singleFiles.ticked(i)) continue;
        const QString& entry = singleFiles.entries[i];
        // Refused as its folder would be; a relative entry would name a file of whatever folder the
        // program runs in.
        deletion::Folder folder;
        QString name;
        // checkFile fills folder and name when it accepts the entry; a non-empty reason means
        // refusal.
        const QString why = deletion::checkFile(entry, folder, name);
        if (!why.isEmpty()) {
            refuse(message, QStringLiteral("Entry Refused, ") + why + QStringLiteral(" : ") + entry,
                   services_.ErrorBeepOnOff);
            continue;
        }
        const Target target{folder, name, false};
        bool wayRefused = false;
        if (const std::optional<deletion::Entry> e = existingFile(target, entry, wayRefused))
            addToDeleting(entry, lengthOf(*e), target);
    }
}

bool PelmoraCleaner::applyConfirmation() {
    QStringList lines;
    // A missing, unreadable or empty confirmation file confirms nothing, and the unattended run
    // deletes nothing.
    if (!platform::readLines(confirmationFile(), lines, platform::kListFileLimit) || lines.isEmpty())
        return false;
    // The first line decides recursion: only the exact text "1" turns it on.
    recurse_ = lines.first() == QLatin1String("1");
    std::set<QString> confirmedFolders, confirmedFiles;
    for (const QString& l : lines.mid(1)) {
        if (l.startsWith(QLatin1String("F:"))) confirmedFolders.insert(l.mid(2));
        if (l.startsWith(QLatin1String("S:"))) confirmedFiles.insert(l.mid(2));
    }
    // Each entry is ticked exactly when its text was confirmed, so entries added since the last
    // confirmation stay unticked. For example the lines "0" and "F:/tmp/x" tick only the folder
    // /tmp/x, untick every single file and turn recursion off.
    for (int i = 0; i < folders.count(); ++i)
        folders.setTick(i, confirmedFolders.count(folders.entries[i]) > 0);
    for (int i = 0; i < singleFiles.count(); ++i)
        singleFiles.setTick(i, confirmedFiles.count(singleFiles.entries[i]) > 0);
    untickRefusedFiles();
    return true;
}

void PelmoraCleaner::saveConfirmation() const {
    // The first line records recursion, which applyConfirmation reads back.
    QStringList lines{recurse_ ? QStringLiteral("1") : QStringLiteral("0")};
    // An entry is one line: a line break in it would confirm lines the user never confirmed.
    for (int i = 0; i < folders.count(); ++i)
        if (folders.ticked(i) && !deletion::holdsControlCharacters(folders.entries[i]))
            lines << QStringLiteral("F:") + folders.entries[i];
    for (int i = 0; i < singleFiles.count(); ++i)
        if (singleFiles.ticked(i) && deletion::fileRefusal(singleFiles.entries[i]).isEmpty())
            lines << QStringLiteral("S:") + singleFiles.entries[i];
    // A failed write is not reported.
    platform::writeLinesAtomic(confirmationFile(), lines);
}

void PelmoraCleaner::excludeFilterEntries() {
    std::set<QString> excluded;
    // Empty filter entries are skipped; each filter path is compared in the same form as the
    // deleting entries.
    for (const QString& e : filter.entries)
        if (!e.isEmpty()) excluded.insert(comparablePath(e));
    if (excluded.empty()) return;
    // Matches are unticked but stay listed, so the monitor still shows them.
    for (int i = 0; i < deleting.count(); ++i)
        if (excluded.count(comparablePath(deleting.entries[i]))) deleting.setTick(i, false);
}

bool PelmoraCleaner::askBeforeDeleting() {
    double files = 0;
    // Told from what the listing found: a path far below its chosen folder may be too long to
    // be looked up again by its name. The paths share the list's own texts, and the folders are
    // counted as parts of them, so a deep tree's paths are not copied once more.
    std::vector<QString> paths;
    for (int i = 0; i < deleting.count(); ++i) {
        if (!deleting.ticked(i) || !targets_[static_cast<size_t>(i)].file) continue;
        files += 1;
        paths.push_back(deletion::localPath(deleting.entries[i]));
    }
    // Each parent is a view into a string in paths. paths is filled before any view is made and
    // not changed after, so the views stay valid.
    std::set<QStringView> parents;
    for (const QString& path : paths)
        parents.insert(QStringView(path).left(std::max<qsizetype>(path.lastIndexOf('/'), 1)));
    // With no ticked file the run goes on without a question.
    if (files == 0) return true;
    const QString question = QStringLiteral("pelmoraCleaner will delete") + vb::str(files) +
                             QStringLiteral(" file(s) in") + vb::str(static_cast<double>(parents.size())) +
                             QStringLiteral(" folder(s). Delete them now?");
    // Only Yes lets the deletion go ahead.
    return dialogs().messageBox(question, MsgButtons::YesNo, MsgIcon::Question,
                                QStringLiteral("pelmoraCleaner")) == MsgAnswer::Yes;
}

deletion::Removal PelmoraCleaner::DeleteOneFile(int index, QString& problem) {
    problem.clear();
    const QString& path = deleting.entries[index];
    const Target& target = targets_[static_cast<size_t>(index)];
    QString why;
    // Folders are never taken; the file is reached relative to its opened folder through the walk.
    const deletion::Removal removal = deletion::removeInside(walkFor(target), target.relative, removeFile,
                                                             deletion::Takes::AnyButFolder, &why);
    if (removal == deletion::Removal::Refused) {
        problem = path;
        // With no reason given, the refusal is reported as a changed or linked folder.
        refuse(message, why.isEmpty()
                            ? kFolderChangedText + path
                            : QStringLiteral("File Not Deleted, ") + why + QStringLiteral(" : ") + path);
    } else if (removal == deletion::Removal::Failed || removal == deletion::Removal::Missing) {
        problem = path;
        refuse(message, QStringLiteral("Error in file deleting module - File could not be deleted"));
    }
    // Any other result leaves problem empty, and deletePass counts the file as deleted.
    return removal;
}

void PelmoraCleaner::ShowCleaningProgressValue(double index, double last, int& value, QString& text) {
    // A list of one entry has last 0 and shows no progress; value and text stay as passed.
    if (last == 0) return;
    // For index 3 and last 6, v is 3 / 0.06 = 50, so value is 50 and the text ends in 50%.
    const double v = index / (last / 100);
    value = static_cast<int>(std::clamp(v, 0.0, 100.0));
    text = QStringLiteral("Progress : ") + vb::str(vb::roundHalfEven(v)) + QStringLiteral("%");
}

void PelmoraCleaner::deletePass() {
    // last is fixed before the loop, so an entry added during the pass is not visited.
    const int last = deleting.count() - 1;
    double forGood = 0; // removed without the trash
    for (int index = 0; index <= last; ++index) {
        // Events are handled before each entry, so a Cancel click or a cleared list takes effect
        // here.
        platform::pumpEvents();
        // Cancel or "Clear Active List" ends the pass after the file in hand.
        if (stopRequested || index >= deleting.count()) break;
        deleting.current = index;
        // The path is a copy.
        const QString path = deleting.entries[index];
        const Target& target = targets_[static_cast<size_t>(index)];
        bool wayRefused = false;
        const std::optional<deletion::Entry> entry = existingFile(target, path, wayRefused);
        // A refused way is reported only for ticked entries, as a problem.
        if (wayRefused && deleting.ticked(index)) {
            problems << path;
            refuse(message, kFolderChangedText + path);
        } else if (entry && deleting.ticked(index) && !path.isEmpty()) {
            const double length = lengthOf(*entry);
            // Without the force box a read-only file is kept, as the platform's delete would refuse it.
            QString problem;
            // A read-only file is kept as a problem unless ForceAllFilesToDelete is 1.
            if (isReadOnly(*entry) && settings.ForceAllFilesToDelete != 1) {
                problem = path;
                refuse(message, QStringLiteral("Error in file deleting module - File could not be deleted"));
            } else {
                // A file's own write bit does not guard its removal here, so forcing changes no
                // permission: a chmod would reach through a link to a file outside the folders.
                if (DeleteOneFile(index, problem) == deletion::Removal::Removed) forGood += 1;
            }
            // Only a file without a problem adds to the deleted count and the space gained.
            if (!problem.isEmpty()) {
                problems << problem;
            } else {
                say(QStringLiteral("Item Deleted From Deleting List : ") + path);
                cc_.ADD(itemsDeleted, 1);
                cc_.ADD(spaceGained, length);
                if (countersChanged) countersChanged();
            }
        }
        int value = 0;
        QString text;
        ShowCleaningProgressValue(index, last, value, text);
        if (!text.isEmpty()) {
            if (progress) progress(value);
            say(text);
        }
    }
    // Drops the walk and with it its hold on the last folder.
    walk_.reset();
    if (forGood > 0)
        refuse(message, QStringLiteral("The Desktop's Trash Could Not Be Used,") + vb::str(forGood) +
                            QStringLiteral(" File(s) Were Deleted For Good"));
}

PelmoraCleaner::Outcome PelmoraCleaner::cmdExecuteFolderToCleanList_Click(Mode mode) {
    Outcome outcome;
    // A second call during a run returns at once with an untouched Outcome.
    if (running_) return outcome;
    running_ = true;
    stopRequested = false;
    // The temporary folder is made here and removed at the end, whether or not anything ran.
    const QString tempFolder = platform::programPath(QStringLiteral("\\TempCleaning\\"));
    services_.MakeDirectory(tempFolder);
    spaceToGain = itemsDeleted = spaceGained = 0;
    problems.clear();
    deleting.clear();
    targets_.clear();
    say(QStringLiteral("pelmoraCleaner - Process Started ... "));
    if (countersChanged) countersChanged();
    // The kept folders as they are now: a price disk plugged in again or a folder made again is
    // the price folder from here on.
    deletion::takeKeptFoldersAgain();

    bool go = true;
    // Unattended runs clean only what the last interactive run confirmed.
    if (mode == Mode::Unattended) {
        if (!applyConfirmation()) {
            say(QStringLiteral(
                "pelmoraCleaner - Nothing Confirmed For Unattended Cleaning, Nothing Deleted"));
            go = false;
        }
    } else {
        // Interactive runs recurse only when recursion was confirmed this session and the switch
        // reads 1.
        recurse_ = recursionConfirmedThisSession && *cleanerConverterSwitches().CleanAllSubFolders == 1;
    }

    if (go) {
        for (int i = 0; i < folders.count(); ++i) {
            folders.current = i;
            if (!folders.ticked(i)) continue;
            const QString folder = folders.entries[i];
            bool exists = false;
            // A folder that does not exist is skipped without a message.
            services_.FolderExister(deletion::localPath(folder), exists);
            if (!exists) continue;
            // Opened once: the check, the listing and the removals are all made on what was opened.
            deletion::Folder opened;
            const QString refusal = deletion::checkFolder(folder, opened);
            if (!refusal.isEmpty()) {
                refuse(message,
                       QStringLiteral("Folder Refused, It ") + refusal + QStringLiteral(" : ") + folder,
                       services_.ErrorBeepOnOff);
                continue;
            }
            if (!opened.isOpen()) continue;
            for (const CleanerListedFile& f :
                 cleanerFolderFiles(opened, settings.PatternFileListBoxCleaner.trimmed(), settings)) {
                if (f.undecodable)
                    reportUndecodable(joinPath(folder, f.name));
                else
                    addToDeleting(joinPath(folder, f.name), f.length, {opened, f.name, true});
            }
            // Sub-folders are walked from the folder already opened, not from its path again.
            if (recurse_) {
                deletion::Walk walk(opened);
                CollectSubFolderEntries(walk, folder);
            }
        }
        // Single files are collected after all folders, so they follow them in the list.
        SingleFileDeleteCollector();
        // Everything is ticked before the filter runs. The other way round, ticking all would undo
        // the exclusions.
        SelectOrUnsSelectListBox(deleting, true, QStringLiteral("Selecting All Files To Delete In List ..."),
                                 QStringLiteral("Selecting All Files To Delete In List, Completed"));
        excludeFilterEntries();
        if (listsChanged) listsChanged();
        if (mode == Mode::Interactive) {
            if (askBeforeDeleting()) {
                // The yes answer is saved so that later unattended runs clean the same entries.
                saveConfirmation();
            } else {
                say(QStringLiteral("pelmoraCleaner - Process Cancelled, Nothing Deleted"));
                go = false;
            }
        }
    }

    if (go) {
        // The button is off during the pass and turned back on after the log is written.
        if (cleanUpEnabled) cleanUpEnabled(false);
        deletePass();
        outcome.ran = true;
        // The log is read after the pass, and this run's totals are added to it.
        HistoricCleaningRecord record = ReadHistoricCleaningLog();
        // A log removed since the window loaded starts again today.
        if (record.startDate.isEmpty())
            record.startDate = vb::formatDate(vb::today(), QStringLiteral("yyyymmdd"));
        cc_.ADD(record.totalItems, itemsDeleted);
        cc_.ADD(record.totalBytes, spaceGained);
        WriteHistoricCleaningLog(record);
        if (cleanUpEnabled) cleanUpEnabled(true);
        // The window is to close when either the auto-start switch or the auto-close setting is 1.
        outcome.closeWindow = *cleanerConverterSwitches().AutoStartPelmoraCleanerOnOff == 1 ||
                              settings.AutoCloseAfterCleaningProcess == 1;
        say(QStringLiteral("pelmoraCleaner - Process Completed"));
    }
    if (listsChanged) listsChanged();
    // Cleanup runs on every way out: cancelled, unconfirmed or completed.
    services_.RemoveDirectory(tempFolder);
    walk_.reset();
    running_ = false;
    stopRequested = false;
    return outcome;
}

// ---- settings and historic statistic ----

QStringList PelmoraCleaner::settingsLines() const {
    const CleanerSettings& s = settings;
    QString pattern = s.PatternFileListBoxCleaner;
    // Line breaks are removed so the pattern stays on one line of the settings file.
    pattern.remove('\r').remove('\n');
    const QString values[10] = {vb::str(s.CleanAllSubFolders),
                                vb::str(s.ForceAllFilesToDelete),
                                vb::str(s.AutoCloseAfterCleaningProcess),
                                vb::str(s.KissVSCMode),
                                pattern,
                                vb::str(s.ShowArchiveFilesOnOff),
                                vb::str(s.ShowHiddenFilesOnOff),
                                vb::str(s.ShowNormalFiles),
                                vb::str(s.ShowReadOnlyFilesOnOff),
                                vb::str(s.ShowSystemFilesOnOff)};
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QString::fromLatin1(kSettingKeys[i]) << values[i];
    return lines;
}

bool PelmoraCleaner::WriteCleanerSettings(const QString& path) const {
    return platform::writeLinesAtomic(path, settingsLines());
}

void PelmoraCleaner::ReadCleanerSettings(const QString& path) {
    int16_t exists = 0;
    cc_.FileExister(path, exists);
    // Reading goes on only when FileExister reports -1; otherwise the settings stay as they are.
    if (exists != -1) return;
    CleanerSettings& s = settings;
    int16_t* switches[10] = {&s.CleanAllSubFolders,
                             &s.ForceAllFilesToDelete,
                             &s.AutoCloseAfterCleaningProcess,
                             &s.KissVSCMode,
                             nullptr,
                             &s.ShowArchiveFilesOnOff,
                             &s.ShowHiddenFilesOnOff,
                             &s.ShowNormalFiles,
                             &s.ShowReadOnlyFilesOnOff,
                             &s.ShowSystemFilesOnOff};
    for (int i = 0; i < 10; ++i) {
        const QString key = QString::fromLatin1(kSettingKeys[i]);
        // The null slot at index 4 is read as the text pattern; every other key fills a number.
        if (switches[i])
            cc_.ReadSettingsFromFile(key, *switches[i], path);
        else
            cc_.ReadSettingsFromFile(key, s.PatternFileListBoxCleaner, path);
    }
}

void PelmoraCleaner::EnsureHistoricCleaningLog() {
    int16_t exists = 0;
    cc_.FileExister(historicLogFile(), exists);
    // Any value other than -1 counts as no log, and a new one dated today with zero totals is
    // written.
    if (exists != -1) {
        WriteHistoricCleaningLog({vb::formatDate(vb::today(), QStringLiteral("yyyymmdd")), 0, 0});
        say(QStringLiteral("Historic Cleaning Log Installed. System Ready."));
    } else {
        say(QStringLiteral("Historic Cleaning Found. System Ready."));
    }
}

HistoricCleaningRecord PelmoraCleaner::ReadHistoricCleaningLog() const {
    HistoricCleaningRecord record;
    QByteArray bytes;
    if (!platform::readFileBytes(historicLogFile(), bytes, platform::kSettingsFileLimit))
        return record; // only a regular file
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view date, items, total;
    // Three items to a record; the last whole record counts. Totals that are no numbers read as 0.
    while (reader.next(date) && reader.next(items) && reader.next(total)) {
        record.startDate = itemText(date);
        double v = 0;
        record.totalItems = numberFromItem(items, v) ? v : 0;
        record.totalBytes = numberFromItem(total, v) ? v : 0;
    }
    return record;
}

bool PelmoraCleaner::WriteHistoricCleaningLog(const HistoricCleaningRecord& record) const {
    // Three lines, date, items and bytes, so ReadHistoricCleaningLog reads them back as one
    // triple.
    return platform::writeLinesAtomic(
        historicLogFile(), {record.startDate, vb::str(record.totalItems), vb::str(record.totalBytes)});
}
