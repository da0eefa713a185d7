/*
 * Drives the auto-login builder window, which has three lists: the builder components, the profile
 * being built, and the paths of loaded profile files. A component is chosen from the first list,
 * added to the profile, and given its value through the string entry box. The profile is saved
 * with writeLoginProfileFile and read back with readLoginProfileFile, while the loaded paths are
 * played through the LoginPlayer and saved with the cleaner's list writer. State changes reach the
 * window through change callbacks and listChangedNow/entryChangedNow, and rejected actions go
 * through refuse() with the error beep setting. Quick-start buttons and one title-wait setting
 * complete the state.
 */
#include "utilities/autologin/pelmora_logger.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/secret_store.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "tools/cleaner/pelmora_cleaner.h"
#include "utilities/autologin/login_profile_file.h"
#include <QFileInfo>
#include <algorithm>

namespace autologin {

// Also the mark of an unassigned quick button: assigning, clearing and playing all compare a
// button with this text.
const QString PelmoraLogger::kEmptyQuickButton =
    QStringLiteral("EMPTY - MARK PROFILE IN PROFILE LIST AND CLICK THIS BUTTON");
const QString PelmoraLogger::kSystemReady = QStringLiteral("System Ready\r\n");
const QString PelmoraLogger::kEmptyProfileNotSaved =
    QStringLiteral("Profile NOT Saved. The Login Profile holds no component - System Ready");
const QString PelmoraLogger::kNoComponentMarked = QStringLiteral(
    "Not Added. Mark the component of the Login Profile that the string is for - System Ready");
const QString PelmoraLogger::kPasswordNotForComponent =
    QStringLiteral("Not Added. The String Entry Box holds a password and the marked component is no password "
                   "- System Ready");
const QString PelmoraLogger::kNoPasswordForPassword =
    QStringLiteral("Not Added. The marked component is a password and the String Entry Box holds no password "
                   "- System Ready");
// Shown below the masked component when the marked password cannot be opened.
const QString PelmoraLogger::kPasswordNotDecrypted = QStringLiteral(
    "Warning: this password could not be decrypted with the key of this program folder; it "
    "will not be typed. Type it anew and click 'Add String To Login Component' - System Ready");
// The only key that settingsLines writes and ReadSettingsVLG reads.
const char* const PelmoraLogger::kSettingKeys[1] = {"TitleWaitTimeOutVLG"};

namespace {
const ListLoadTexts kProfileListTexts{
    QStringLiteral("Reading Profile List ..."),
    QStringLiteral(
        "Reading Profile List loading FAILED, File Or Path Does Not Exist. Create And/Or Enter Correct "
        "File Name To Load - System Ready"),
    QStringLiteral("Reading Profile List, Path Loaded : "),
    QStringLiteral("Reading Profile List Loaded, ZERO Errors"),
    QString(),
    QStringLiteral(
        "Profile List List Loaded With Errors, Check File For Corrupt Letters or Too Many Entries (Not Over "
        "32000 per Liste)")};
const QLatin1String kLineEnd("\r\n");
} // namespace

// The host's callbacks capture this object and `services` by reference, so both must outlive the
// player; its messages, caption and list marks go through this object.
PelmoraLogger::PelmoraLogger(CentralCalculation& cc, LauncherServices& services, WindowTasks& tasks,
                             PlayerClock& clock)
    : player(cc, tasks, clock,
             LoginPlayerHost{[this](const QString& m) { showMessage(m); }, [this] { return caption; },
                             [this](const QString& c) {
                                 // The caption is kept here first, so that the host's caption
                                 // callback reads the new text; the change is reported only when
                                 // the window set captionChanged.
                                 caption = c;
                                 if (captionChanged) captionChanged();
                             },
                             [this](int i) { mark(components, i); },
                             [&services](const QString& target) { return services.StartWebPage(target); },
                             [] { platform::beep(); },
                             [this] {
                                 if (playingChanged) playingChanged();
                             }}),
      cc_(cc), services_(services) {
    // Every button starts unassigned.
    quickButtons.fill(kEmptyQuickButton);
}

QString PelmoraLogger::profileListFile() {
    return platform::programPath(QStringLiteral("\\ProfileLoginList.txt"));
}

QString PelmoraLogger::autoLoadProfileFile() {
    return platform::programPath(QStringLiteral("\\AutoLoadProfileVLG.csv"));
}

// The builder components are filled first, then the saved profile paths are read, and last the
// auto-load profile may change the setting path and the title wait.
void PelmoraLogger::Load() {
    components.clear();
    for (const QString& c : builderComponents())
        components.append(c);
    listChangedNow(components);
    // The shared list reader fills only this window's list; the cleaner's lists stay as they are.
    ReadDateFromFileIntoListBoxMainControl(cc_, profileListFile(), loaded, kProfileListTexts,
                                           [this](const QString& m) { showMessage(m); });
    listChangedNow(loaded);
    LoadAutoLoadProfileVLG();
}

void PelmoraLogger::showMessage(const QString& text) {
    // The text is stored before the callback, so that the window reads the new message.
    message = text;
    if (messageChanged) messageChanged();
}

QString PelmoraLogger::markedText(const TickList& list) const {
    // A current of -1 (after removeMarked) or past the end gives an empty string, which callers
    // take as nothing marked.
    return list.current >= 0 && list.current < list.count() ? list.entries[list.current] : QString();
}

// ---- lists ----

void PelmoraLogger::mark(TickList& list, int index) {
    // An out-of-range index changes nothing, and no click handling runs for it.
    if (index < 0 || index >= list.count()) return;
    list.current = index;
    listChangedNow(list);
    // The click handling is chosen by which of the three lists was passed.
    if (&list == &components)
        ShowComponentHint();
    else if (&list == &profile)
        lstLoginProfileComponents_Click();
    else if (&list == &loaded)
        lstActiveLoadedLoginProfileList_Click();
}

void PelmoraLogger::MoveItemUpInListMainControl(TickList& RefListControlName) {
    TickList& l = RefListControlName;
    const int i = l.current;
    // Nothing moves when the first entry or nothing is marked; with entry 2 marked, entries 2 and
    // 1 swap and entry 1 becomes the marked one.
    if (i < 1 || i >= l.count()) return;
    l.entries.swapItemsAt(i, i - 1);
    mark(l, i - 1);
}

void PelmoraLogger::MoveItemDownInListMainControl(TickList& RefListControlName) {
    TickList& l = RefListControlName;
    const int i = l.current;
    // The last entry cannot move down.
    if (i < 0 || i >= l.count() - 1) return;
    l.entries.swapItemsAt(i, i + 1);
    mark(l, i + 1);
}

void PelmoraLogger::removeMarked(TickList& list) {
    if (list.current < 0 || list.current >= list.count()) return;
    list.removeAt(list.current);
    // Nothing stays marked, so markedText gives an empty string until the next mark.
    list.current = -1;
    listChangedNow(list);
}

void PelmoraLogger::clearList(TickList& list) {
    list.clear();
    listChangedNow(list);
}

// ---- builder ----

void PelmoraLogger::EnableStringEntryBox(bool entryGroup, bool componentButtons) {
    // Both flags are set before the one change notice.
    entryGroupEnabled = entryGroup;
    componentButtonsEnabled = componentButtons;
    entryChangedNow();
}

void PelmoraLogger::ResetStringEntryBox() {
    // The resting state: the box is off and the component buttons are on.
    EnableStringEntryBox(false, true);
}

void PelmoraLogger::ShowComponentHint() {
    // The reset runs first, so that a key component leaves the box disabled.
    ResetStringEntryBox();
    const QString text = markedText(components);
    // A key component leaves the box as it is.
    if (!isValueToken(text)) return;
    // entryFor runs before the box is enabled, so that a change between password and other text
    // empties the box first.
    entryFor(text == QLatin1String(kPasswordToken));
    EnableStringEntryBox(true, false);
    // The hint lines replace the message.
    showMessage(componentHint(text));
}

void PelmoraLogger::AddMarkedBuilderComponent() {
    // The hint runs first, so the box is set for the component. With nothing marked the appended
    // entry is empty, and both refuseEmptyProfile and the file writer pass it over.
    ShowComponentHint();
    profile.append(markedText(components));
    listChangedNow(profile);
}

void PelmoraLogger::lstLoginProfileComponents_Click() {
    ResetStringEntryBox();
    const QString text = markedText(profile);
    bool unopened = false;
    // No value token is the start of another, so at most one matches. A key entry matches none and
    // leaves the box disabled, with only the message shown.
    for (const char* token : kValueTokens) {
        const QLatin1String t(token);
        if (!text.startsWith(t)) continue;
        EnableStringEntryBox(true, false);
        // The kind is set directly, not through entryFor, because the box text is replaced from
        // the entry below rather than kept or cleared.
        entryIsPassword_ = t == QLatin1String(kPasswordToken);
        entryMasked = entryIsPassword_;
        if (entryIsPassword_) {
            // A password is edited in the clear; one that cannot be opened leaves the box empty, so
            // that what is typed replaces it instead of running on from its sealed text.
            const std::optional<QString> clear = openedPassword(text);
            unopened = !clear;
            entryText = clear.value_or(QString());
        } else {
            // "LOGINNAME=bob" puts "bob" into the box.
            entryText = text.mid(t.size());
        }
        entryChangedNow();
        if (focusEntryBox) focusEntryBox();
    }
    // The message goes through maskedComponentText, so that a marked password shows only the mask.
    showMessage(unopened ? maskedComponentText(text) + kLineEnd + kPasswordNotDecrypted
                         : maskedComponentText(text));
}

void PelmoraLogger::setEntryText(const QString& text) {
    // What is typed is of the kind the box is for: a password while a password is chosen.
    entryText = text;
}

void PelmoraLogger::entryFor(bool password) {
    // The box's text is either a password or none: a password is never carried into another
    // component, nor other text into a password, so a change of kind empties the box. Between
    // components of one kind the box keeps its text.
    if (password != entryIsPassword_) entryText.clear();
    entryIsPassword_ = password;
    entryMasked = password;
    entryChangedNow();
}

void PelmoraLogger::cmdAddStringToLoginComponent_Click() {
    const int marked = profile.current;
    if (marked < 0 || marked >= profile.count())
        return refuse(*this, &PelmoraLogger::showMessage, kNoComponentMarked, services_.ErrorBeepOnOff);
    const QString original = profile.entries[marked];
    // What could not be saved and read back is refused here, where it is entered.
    QString password; // the password component that replaces the marked one
    // The first pass only checks, so nothing changes unless every check passes. With an empty box,
    // or a marked key entry, the pass does nothing.
    for (const char* token : kValueTokens) {
        const QLatin1String t(token);
        if (entryText.isEmpty() || !original.startsWith(t)) continue;
        // A password goes only into a password component, and a password component takes nothing else.
        const bool forPassword = t == QLatin1String(kPasswordToken);
        if (forPassword != entryIsPassword_)
            return refuse(*this, &PelmoraLogger::showMessage,
                          entryIsPassword_ ? kPasswordNotForComponent : kNoPasswordForPassword,
                          services_.ErrorBeepOnOff);
        // The whole component, with its token, is checked as storage would check it: "USERSTRING=
        // a\"b" is refused because it has a leading blank and a quote.
        QString error = componentStorageError(t + entryText);
        if (error.isEmpty() && forPassword) {
            // A typed password is held as the file keeps it: one that begins with the mark is sealed now.
            password = enteredPasswordComponent(entryText);
            if (password.isEmpty())
                error = QStringLiteral("The password could not be encrypted (key file ") +
                        platform::secretKeyFile() + QStringLiteral(")");
        }
        if (!error.isEmpty())
            return refuse(*this, &PelmoraLogger::showMessage,
                          QStringLiteral("Not Added. ") + error + QStringLiteral(" - System Ready"),
                          services_.ErrorBeepOnOff);
    }
    // Each insert goes before the marked entry and moves `at` on, so that afterwards `at` points
    // at the original entry.
    int at = marked; // where the marked entry stands while entries are inserted before it
    auto insert = [&](const QString& text) {
        profile.entries.insert(at, text);
        // A tick flag is inserted with each entry, so that ticks stay as long as entries.
        profile.ticks.insert(profile.ticks.begin() + at, false);
        ++at;
    };
    // With an empty box the marked entry is replaced by the entry marked in the components list,
    // or by an empty one when nothing is marked there.
    if (entryText.isEmpty()) insert(markedText(components));
    for (const char* token : kValueTokens) {
        const QLatin1String t(token);
        if (entryText.isEmpty() || !original.startsWith(t)) continue;
        insert(t == QLatin1String(kPasswordToken) ? password : t + entryText);
    }
    // Trace: for [A, "LOGINNAME=old", B] with entry 1 marked and "bob" in the box, "LOGINNAME=bob"
    // goes in at 1 and `at` becomes 2, so removing entry 2 drops the old entry.
    profile.removeAt(at);
    // Afterwards nothing is marked and the component buttons are on again, while the box keeps its
    // text.
    profile.current = -1;
    listChangedNow(profile);
    componentButtonsEnabled = true;
    entryChangedNow();
}

void PelmoraLogger::cmdClearEntryBox_Click() {
    // The box stays for the kind of value it was for.
    entryText.clear();
    entryChangedNow();
}

void PelmoraLogger::cmdCopyString_Click() {
    platform::setClipboardText(entryText);
    showMessage(QStringLiteral("Copy to Clipboard done - System Ready"));
}

void PelmoraLogger::cmdSaveLoginProfile_Click() {
    // No file is asked for when there is nothing to save.
    if (refuseEmptyProfile()) return;
    QString path;
    services_.CommonDialogMainControl(
        services_.dlgCommonDialog1, true,
        QStringLiteral("Select or Create A File To Save Login Profile and Click Open"),
        QStringLiteral("Select and Load Login Profile File"), lastSavedPath, QString(), 2, path);
    // An empty path means the dialog was cancelled or failed.
    if (path.isEmpty())
        return refuse(*this, &PelmoraLogger::showMessage, QStringLiteral("Nothing Selected or Other Error"),
                      services_.ErrorBeepOnOff);
    // The path is remembered as the starting point of the next save dialog.
    lastSavedPath = path;
    entryChangedNow();
    WriteLoginProfileFile(path);
}

bool PelmoraLogger::refuseEmptyProfile() {
    // A file without a component would play nothing: it is not written.
    if (std::any_of(profile.entries.cbegin(), profile.entries.cend(),
                    [](const QString& entry) { return !entry.isEmpty(); }))
        return false;
    refuse(*this, &PelmoraLogger::showMessage, kEmptyProfileNotSaved, services_.ErrorBeepOnOff);
    return true;
}

bool PelmoraLogger::WriteLoginProfileFile(const QString& path) {
    // Checked again because this method is also reached without the save dialog.
    if (refuseEmptyProfile()) return false;
    // Each entry is marked in turn and its click handling runs; the last entry stays marked.
    for (int i = 0; i < profile.count(); ++i)
        mark(profile, i);
    const QString error = writeLoginProfileFile(path, profile.entries);
    if (!error.isEmpty()) {
        refuse(*this, &PelmoraLogger::showMessage,
               QStringLiteral("Profile NOT Saved. ") + error + QStringLiteral(" - System Ready"),
               services_.ErrorBeepOnOff);
        return false;
    }
    showMessage(QStringLiteral("Profile Saved. System Ready"));
    return true;
}

void PelmoraLogger::SelectLoginProfileFile(const QString& pathBoxText, SelectMode mode) {
    // "Set" or an empty box starts the dialog in the PelmoraLoggerProfiles folder of the program
    // folder.
    const QString start = pathBoxText == QLatin1String("Set") || pathBoxText.isEmpty()
                              ? platform::programFolder() + QStringLiteral("/PelmoraLoggerProfiles/")
                              : pathBoxText;
    const QString title = QStringLiteral("Select Login Profile and Click Open");
    QString path;
    services_.CommonDialogMainControl(services_.dlgCommonDialog1, true, title, title, start, QString(), 1,
                                      path);
    // A cancelled dialog only beeps.
    if (path.isEmpty()) {
        services_.errorBeep();
        return;
    }
    if (mode == SelectMode::Load)
        LoadLoginProfileIntoList(path, profile);
    else
        AddProfilePathToList(path);
}

bool PelmoraLogger::LoadLoginProfileIntoList(const QString& path, TickList& list) {
    int16_t exists = 0;
    // Only -1 counts as an existing file; any other value beeps, when beeps are on, and returns
    // false.
    cc_.FileExister(path, exists);
    if (exists != -1) {
        services_.beepIfOn();
        return false;
    }
    // Events are let through after each item, so the window stays responsive while a long file is
    // read.
    const LoginProfileRead read = readLoginProfileFile(path, -1, [] { platform::pumpEvents(); });
    if (!read.read) {
        // A missing or unreadable file shows nothing here; only a refusal text is shown.
        if (!read.refusal.isEmpty()) showMessage(read.refusal);
        return false;
    }
    // The list is cleared only after a successful read, so a failed load keeps what it held.
    list.clear();
    for (const QString& item : read.items)
        list.append(item);
    listChangedNow(list);
    // Kept, so that cmdLoadProfiletoBuildLogin_Click can repeat the warning after its own message.
    lastUndecryptable_ = read.undecryptable;
    if (lastUndecryptable_ > 0) showMessage(undecryptableWarning());
    return true;
}

QString PelmoraLogger::undecryptableWarning() const {
    return QStringLiteral("Warning:") + vb::str(lastUndecryptable_) +
           QStringLiteral(
               " password(s) could not be decrypted with the key of this program folder; they will not "
               "be typed - System Ready");
}

void PelmoraLogger::AddProfilePathToList(const QString& path) {
    int16_t exists = 0;
    cc_.FileExister(path, exists);
    if (exists != -1) {
        services_.beepIfOn();
        return;
    }
    // No duplicate check: the same path can be added twice.
    loaded.append(path);
    listChangedNow(loaded);
}

// ---- control panel ----

void PelmoraLogger::cmdLoadProfiletoBuildLogin_Click() {
    // With nothing marked the path is empty, and the load fails like a missing file.
    if (!LoadLoginProfileIntoList(markedText(loaded), profile)) {
        showMessage(QStringLiteral("No Login loaded, Profile file does not exist - System ready"));
        return;
    }
    QString text = QStringLiteral("Login is loaded to builder - System ready");
    // This message replaces the warning that the load showed, so the warning is appended again.
    if (lastUndecryptable_ > 0) text += kLineEnd + undecryptableWarning();
    showMessage(text);
}

void PelmoraLogger::lstActiveLoadedLoginProfileList_Click() {
    // Two line ends leave a blank line between the path and the hint.
    showMessage(markedText(loaded) + kLineEnd + kLineEnd +
                QStringLiteral("Double Click or Press Enter, To Start This Profile"));
}

void PelmoraLogger::playMarkedLoadedProfile() {
    play(markedText(loaded));
}

LoginPlayer::Outcome PelmoraLogger::play(const QString& path) {
    // A setting below 1 is raised to 1. It is copied on each play, so loaded settings take effect
    // on the next play.
    player.titleWaitSeconds = std::max<int>(1, settings.TitleWaitTimeOutVLG);
    return player.PlayLoginProfileFile(path);
}

bool PelmoraLogger::SaveProfileList() {
    // Each entry is marked in turn before the save, as in WriteLoginProfileFile.
    for (int i = 0; i < loaded.count(); ++i)
        mark(loaded, i);
    // The list file's writer quotes a path holding a comma, so that the reader gives it back whole.
    TickList lines;
    // The entries are copied into a fresh TickList for the writer.
    for (const QString& e : loaded.entries)
        lines.append(e);
    // The cleaner's writer sends its progress to cleanerMessage, not to this window's message.
    PelmoraCleaner writer(cc_, services_);
    writer.message = [this](const QString& m) {
        if (cleanerMessage) cleanerMessage(m);
    };
    return writer.SaveListBoxToFile(lines, profileListFile(), QStringLiteral("Saving Profile Login List ..."),
                                    QStringLiteral("Saving Profile Login List - Process Completed"));
}

bool PelmoraLogger::AssignQuickStartButton(int index) {
    QString& button = quickButtons[static_cast<size_t>(index)];
    // A path is assigned only to an unassigned button, and only while a loaded entry is marked; an
    // assigned button stays as it is.
    if (loaded.current < 0 || loaded.current >= loaded.count() || button != kEmptyQuickButton) return false;
    button = loaded.entries[loaded.current];
    if (quickButtonsChanged) quickButtonsChanged();
    return true;
}

void PelmoraLogger::QuickStartButtonClick(int index) {
    // Only this caller checks the index range.
    if (index < 0 || index >= static_cast<int>(quickButtons.size())) return;
    QString& button = quickButtons[static_cast<size_t>(index)];
    // In clear mode an assigned button is emptied; an empty button falls through to assignment.
    if (clearButtonMode && button != kEmptyQuickButton) {
        button = kEmptyQuickButton;
        if (quickButtonsChanged) quickButtonsChanged();
        return;
    }
    // Assignment comes before playing: a click on an empty button with a loaded entry marked
    // assigns it without playing, and the next click plays it.
    if (AssignQuickStartButton(index)) return;
    if (button != kEmptyQuickButton) play(button);
}

void PelmoraLogger::ClearAllQuickButtons() {
    quickButtons.fill(kEmptyQuickButton);
    if (quickButtonsChanged) quickButtonsChanged();
}

// ---- settings ----

QStringList PelmoraLogger::settingsLines() const {
    // Two lines: the key, then the value.
    return {QString::fromLatin1(kSettingKeys[0]), vb::str(settings.TitleWaitTimeOutVLG)};
}

bool PelmoraLogger::WriteSettingsVLG(const QString& path) const {
    return platform::writeLinesAtomic(path, settingsLines());
}

void PelmoraLogger::ReadSettingsVLG(const QString& path) {
    int16_t wait = settings.TitleWaitTimeOutVLG;
    cc_.ReadSettingsFromFile(QString::fromLatin1(kSettingKeys[0]), wait, path);
    // A wait of no time at all would end every title item at once.
    if (wait >= 1) settings.TitleWaitTimeOutVLG = wait;
}

void PelmoraLogger::LoadDefaultSettingsVLG() {
    settings = LoggerSettings{};
}

QString PelmoraLogger::chooseSettingFile(const char* errorMessage, const char* title, const char* filter,
                                         int mode) {
    // The dialogs start in the folder of the active setting profile, or the program folder.
    const QString start = settingProfilePath == QLatin1String("Set") ? QString() : settingProfilePath;
    QString path;
    services_.CommonDialogMainControl(services_.dlgCommonDialog1, true, QString::fromLatin1(errorMessage),
                                      QString::fromLatin1(title), start, QString::fromLatin1(filter), mode,
                                      path);
    return path;
}

void PelmoraLogger::cmdSaveSettingsVLG_Click() {
    showMessage(QStringLiteral("Save Settings To File For pelmoraLogger"));
    const QString path =
        chooseSettingFile("Settings Not Saved", "Save Setting Profile for pelmoraLogger Module",
                          "Select Setting Save File|*.csv", 2);
    // A cancelled dialog leaves the message as it was and shows no refusal.
    if (path.isEmpty()) return;
    if (!WriteSettingsVLG(path))
        return refuse(*this, &PelmoraLogger::showMessage, QStringLiteral("Settings Not Saved"),
                      services_.ErrorBeepOnOff);
    showMessage(QStringLiteral("Settings SAVED To File for pelmoraLogger"));
}

void PelmoraLogger::cmdLoadSettingsVLG_Click() {
    showMessage(QStringLiteral("Load Settings From File For pelmoraLogger"));
    const QString path =
        chooseSettingFile("No Settings Loaded", "Load Setting Profile for pelmoraLogger Module",
                          "Select Setting Profile File|*.csv", 1);
    if (path.isEmpty()) return;
    ReadSettingsVLG(path);
    showMessage(QStringLiteral("Settings Loaded for pelmoraLogger - System Ready"));
}

void PelmoraLogger::cmdSelectActiveProfileVLG_Click() {
    QString path = chooseSettingFile("No Auto Load Profile Selected",
                                     "Select Auto Load Profile for pelmoraLogger Module",
                                     "Select Auto Load Profile|*.csv", 1);
    if (path.isEmpty())
        return refuse(*this, &PelmoraLogger::showMessage, QStringLiteral("No Auto Load Profile Selected"),
                      services_.ErrorBeepOnOff);
    // `chosen` keeps the selected path for the message, whatever SelectAutoLoadProfileSaving does
    // with the variables it is given.
    const QString chosen = path;
    settingProfilePath = chosen;
    QString file = autoLoadProfileFile();
    QString shown = settingProfilePath;
    services_.SelectAutoLoadProfileSaving(file, path, shown);
    showMessage(QStringLiteral("Auto Load Profile Selected and Saved :") + chosen);
}

void PelmoraLogger::LoadAutoLoadProfileVLG() {
    // Read only when the user chose an active profile; nothing is created at load.
    const QString file = autoLoadProfileFile();
    if (!QFileInfo::exists(file)) return;
    // The active profile's path is the last item of the auto-load file.
    const QString profilePath = lastItemOfFile(file);
    // Nothing changes when that path is empty or its file is gone.
    if (profilePath.isEmpty() || !QFileInfo::exists(profilePath)) return;
    settingProfilePath = profilePath;
    ReadSettingsVLG(profilePath);
}

} // namespace autologin
