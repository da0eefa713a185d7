#pragma once
// The launcher's public services and switches (Form1's BeepOnOff, ErrorBeepOnOff, UM, the dialog,
// folder, file and shell services). They are services of the program: they keep working while the
// launcher window is closed, never load or show it and never repeat its start-up; UM keeps the
// status text for the launcher to show when it opens again. They live here, below every module,
// because the analysis, tools, viewers and utilities all call them.
#include "common/central_calculation.h"
#include "common/common_dialog.h"
#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;

class LauncherServices {
public:
    explicit LauncherServices(CentralCalculation& cc = CentralCalculation::instance()) : cc_(cc) {}
    static LauncherServices& instance();

    // Switches of the launcher (1 = on): the beep of FolderExister, and the failure beeps of
    // CopySingleFile, CommonDialogMainControl, BrowseDelMovFolder and StartWebPage.
    int16_t BeepOnOff = 1;
    int16_t ErrorBeepOnOff = 0;
    // The launcher's common-dialog object.
    CommonDialog dlgCommonDialog1;

    // The launcher's status line (lblUserMessage); kept while the launcher is closed.
    void UM(const QString& MessageString);
    const QString& userMessage() const { return userMessage_; }
    // The launcher window shows the status text through this (empty when it is closed).
    void setUserMessageListener(std::function<void(const QString&)> listener) {
        listener_ = std::move(listener);
    }

    void FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend, const QString& AppendString);
    void FolderExister(const QString& DoesThisFolderExist, bool& RefFolderExistFlag);
    // Creates the one folder named (its parent must exist) / removes it when empty; failures are
    // ignored.
    void MakeDirectory(const QString& RefMakeDirectoryPath);
    void RemoveDirectory(const QString& RefRemoveDirectoryPath);
    // RefDestination is a file path or a folder ending with "/" (or "\"); an existing destination
    // is replaced only when RefFlag is true, and then whole or not at all. True when the copy was made.
    bool CopySingleFile(const QString& RefSource, const QString& RefDestination, bool RefFlag);

    // RefHowToShowForm: a dialog_kind (1 open, 2 save, 3 and 4 select or create). A cancel with
    // RefCancelErrorTrueFalse set, or a failure, shows RefErrorMessage on the status line (beep when
    // ErrorBeepOnOff is 1) and leaves GetFileName as it was. The path text may be a control's text.
    void CommonDialogMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                 const QString& RefErrorMessage, const QString& RefDialogTitle,
                                 const QString& RefStringWelchesEinenMoeglichenPathBeinhalted,
                                 const QString& RefFilter, int RefHowToShowForm, QString& GetFileName);
    // The chosen folder ending with one "/", or "" when nothing was chosen.
    QString BrowseFolder(const QString& RefDialogTitle);
    void BrowseDelMovFolder(const QString& RefStringWelcherEinenMoeglichenPathBeinhalted);
    // Writes the AutoLoadProfileFile: the profile path as its one line. The text box (or text) is
    // set to the path only when it is not empty; both first arguments are emptied afterwards.
    void SelectAutoLoadProfileSaving(QString& RefFileZumWriten, QString& RefStringZumInsFileSchreiben,
                                     QLineEdit* RefControlStringZuweisung);
    void SelectAutoLoadProfileSaving(QString& RefFileZumWriten, QString& RefStringZumInsFileSchreiben,
                                     QString& RefControlStringZuweisung);
    // Opens a web address or document with its program; true when it was opened. A target that
    // was refused or could not be opened sounds the error beep.
    bool StartWebPage(const QString& RefWebPageToStart);
    // Unloads every window of the program, ignoring failures.
    void UnloadAllForms();
    // The beep of an ordinary step or notice (BeepOnOff 1) and of an error or cancel (ErrorBeepOnOff 1).
    void beepIfOn() const;
    void errorBeep() const;

private:
    void writeAutoLoadProfile(QString& file, const QString& profile);

    CentralCalculation& cc_;
    QString userMessage_ = QStringLiteral("Label11");
    std::function<void(const QString&)> listener_;
};

inline LauncherServices& launcherServices() {
    return LauncherServices::instance();
}
