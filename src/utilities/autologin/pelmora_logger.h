#pragma once
// The auto-login window's logic: the builder of login profiles (components list, login profile
// list, string entry group, message box, profile files), the control panel (the loaded profile
// list kept in "ProfileLoginList.txt", ten quick-start buttons, playing) and the window's one
// setting, the time-out of a title wait. The window frmPelmoraLogger is a view of it.
#include "tools/cleaner/cleaner_lists.h"
#include "utilities/autologin/login_player.h"
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class CentralCalculation;
class LauncherServices;

namespace autologin {

struct LoggerSettings {
    int16_t TitleWaitTimeOutVLG = 120; // seconds, 1 or more
};

class PelmoraLogger {
public:
    PelmoraLogger(CentralCalculation& cc, LauncherServices& services, WindowTasks& tasks, PlayerClock& clock);

    static const QString kEmptyQuickButton;
    static const QString kSystemReady;
    static const QString kEmptyProfileNotSaved;
    // Refusals of "Add String To Login Component".
    static const QString kNoComponentMarked;
    static const QString kPasswordNotForComponent;
    static const QString kNoPasswordForPassword;
    // Shown below a marked password that cannot be opened with the key of this program folder.
    static const QString kPasswordNotDecrypted;

    TickList components; // lstLoginBuilderComponents
    TickList profile;    // lstLoginProfileComponents (passwords as a profile holds them: show them masked)
    TickList loaded;     // lstActiveLoadedLoginProfileList
    QString message = kSystemReady; // lblUserMessageVLG, never holding a password
    QString caption = QStringLiteral("pelmoraLogger");
    // The string entry group. The box is for a password (and masked) or for any other value (and
    // shown as text), as the value component chosen last: its text is always of that one kind.
    QString entryText = QStringLiteral("If Needed, Specify");
    bool entryMasked = false;
    bool entryGroupEnabled = false;
    bool componentButtonsEnabled = true;
    QString lastSavedPath; // txtLoginPathFileName
    std::array<QString, 10> quickButtons;
    bool clearButtonMode = false;
    QString settingProfilePath = QStringLiteral("Set"); // txtSettingProfileVLG
    LoggerSettings settings;
    LoginPlayer player;

    // ---- what the window shows (each may be empty) ----
    std::function<void()> messageChanged;
    std::function<void()> captionChanged;
    std::function<void()> entryChanged;
    std::function<void()> focusEntryBox;
    std::function<void(const TickList&)> listChanged;
    std::function<void()> quickButtonsChanged;
    std::function<void()> playingChanged;
    // The folder cleaner's message box, which the profile list's save reports to.
    std::function<void(const QString&)> cleanerMessage;

    // The window's load: the components list, the loaded profile list and the active setting profile.
    void Load();
    void showMessage(const QString& text);

    // ---- lists ----
    // Marks an entry and runs the list's click handling, as a user's click would.
    void mark(TickList& list, int index);
    void MoveItemUpInListMainControl(TickList& RefListControlName);
    void MoveItemDownInListMainControl(TickList& RefListControlName);
    void removeMarked(TickList& list);
    void clearList(TickList& list);

    // ---- builder ----
    void ResetStringEntryBox();
    void EnableStringEntryBox(bool entryGroup, bool componentButtons);
    void ShowComponentHint();
    void AddMarkedBuilderComponent();
    void lstLoginProfileComponents_Click();
    void setEntryText(const QString& text); // the user's typing in the entry box
    void cmdAddStringToLoginComponent_Click();
    void cmdClearEntryBox_Click();
    void cmdCopyString_Click();
    void cmdSaveLoginProfile_Click();
    bool WriteLoginProfileFile(const QString& path);
    enum class SelectMode { Load, Add };
    void SelectLoginProfileFile(const QString& pathBoxText, SelectMode mode);
    // True when the file existed and was read into the list.
    bool LoadLoginProfileIntoList(const QString& path, TickList& list);
    void AddProfilePathToList(const QString& path);

    // ---- control panel ----
    void cmdLoadProfiletoBuildLogin_Click();
    void lstActiveLoadedLoginProfileList_Click();
    void playMarkedLoadedProfile(); // double click or Enter
    LoginPlayer::Outcome play(const QString& path);
    bool SaveProfileList();
    void QuickStartButtonClick(int index);
    bool AssignQuickStartButton(int index);
    void ClearAllQuickButtons();
    static QString profileListFile();

    // ---- settings ----
    void cmdSaveSettingsVLG_Click();
    void cmdLoadSettingsVLG_Click();
    void LoadDefaultSettingsVLG();
    void cmdSelectActiveProfileVLG_Click();
    QStringList settingsLines() const;
    bool WriteSettingsVLG(const QString& path) const;
    void ReadSettingsVLG(const QString& path);
    static QString autoLoadProfileFile();
    static const char* const kSettingKeys[1];

private:
    void listChangedNow(const TickList& list) {
        if (listChanged) listChanged(list);
    }
    void entryChangedNow() {
        if (entryChanged) entryChanged();
    }
    QString markedText(const TickList& list) const;
    // A value component of the given kind was chosen: the box is for it from now on.
    void entryFor(bool password);
    // True, with the message and the error beep, when the login profile holds no component.
    bool refuseEmptyProfile();
    void LoadAutoLoadProfileVLG();
    QString chooseSettingFile(const char* errorMessage, const char* title, const char* filter, int mode);
    QString undecryptableWarning() const;

    CentralCalculation& cc_;
    LauncherServices& services_;
    int lastUndecryptable_ = 0;
    bool entryIsPassword_ = false; // the box is for a password, and its text is one
};

} // namespace autologin
