/*
 * Implements the launcher services held by the single LauncherServices object: the status text,
 * beeps, folder checks, file copying, dialogs, profile writing and opening documents. Most
 * failures go through refuse with the launcher object and its ErrorBeepOnOff switch. UM stores
 * each status text and passes it on to whatever listener a window has set. File writes go through
 * appendLineOrReport and rewriteLinesOrReport. A copy builds its new file in a ReplacementFile,
 * which takes the destination's place only on commit.
 */
#include "common/launcher_services.h"
#include "common/file_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "common/shell_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

// A function-local static is built on the first call and is the same object from then on. The
// language makes that first construction happen once, even with several threads.
LauncherServices& LauncherServices::instance() {
    static LauncherServices services;
    return services;
}

void LauncherServices::errorBeep() const {
    if (ErrorBeepOnOff == 1) platform::beep();
}

void LauncherServices::beepIfOn() const {
    if (BeepOnOff == 1) platform::beep();
}

// The text is stored before the listener runs, so a window that opens later still reads it through
// userMessage(). With no listener set, the text is only stored.
void LauncherServices::UM(const QString& MessageString) {
    userMessage_ = MessageString;
    if (listener_) listener_(userMessage_);
}

void LauncherServices::FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend,
                                         const QString& AppendString) {
    appendLineOrReport(DrivePathFileNameToOpenForAppend, AppendString);
}

void LauncherServices::FolderExister(const QString& DoesThisFolderExist, bool& RefFolderExistFlag) {
    // The flag is cleared first, so a false result never depends on the caller's earlier value.
    RefFolderExistFlag = false;
    UM("Does " + DoesThisFolderExist + " Exist Check ...");
    // An empty path counts as missing without asking the file system. A file of that name also
    // counts as missing; only a folder passes.
    if (!DoesThisFolderExist.isEmpty() && QFileInfo(DoesThisFolderExist).isDir()) {
        RefFolderExistFlag = true;
        UM(DoesThisFolderExist + " exists");
        return;
    }
    // Only a missing folder beeps, and only when BeepOnOff is 1.
    beepIfOn();
}

void LauncherServices::MakeDirectory(const QString& RefMakeDirectoryPath) {
    // QDir::mkdir creates one level only, and its result is not kept. An empty path does nothing.
    if (!RefMakeDirectoryPath.isEmpty()) QDir().mkdir(RefMakeDirectoryPath);
}

void LauncherServices::RemoveDirectory(const QString& RefRemoveDirectoryPath) {
    // rmdir removes only an empty folder. An empty path does nothing.
    if (!RefRemoveDirectoryPath.isEmpty()) QDir().rmdir(RefRemoveDirectoryPath);
}

namespace {
// Copies through a temporary file beside the destination and a rename, so an existing
// destination is replaced whole or stays as it was; a link at the destination is replaced, never
// written through.
bool copyFile(const QString& source, QString destination, bool replace) {
    const QFileInfo from(source);
    if (!from.isFile()) return false;
    // For example, destination "out/" with source "x/a.txt" becomes "out/a.txt". A trailing
    // backslash is replaced by "/" the same way.
    if (destination.endsWith('/') || destination.endsWith('\\'))
        destination = destination.left(destination.size() - 1) + "/" + from.fileName();
    const QFileInfo to(destination);
    // Refuses an empty path, a parent folder that does not exist, or a real folder. A link to a
    // folder passes and is replaced.
    if (destination.isEmpty() || !to.absoluteDir().exists() || (to.isDir() && !to.isSymLink())) return false;
    // A link counts as present even when its target is missing, so replacing a dangling link needs
    // replace set to true.
    if ((to.exists() || to.isSymLink()) && !replace) return false;
    // Copied a block at a time, whatever its size; a FIFO or a device is no file to copy.
    QFile in;
    if (!platform::openForReading(source, in, platform::kAnySize)) return false;
    platform::ReplacementFile out(destination);
    if (!out.open()) return false;
    while (!in.atEnd()) {
        // Reads up to 1 << 20 bytes (1 MiB) per pass, so memory use stays bounded whatever the
        // file's size.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) break;
        if (!out.write(chunk)) break;
    }
    // Commit is reached only when the source was read to its end without error and every chunk was
    // written; any earlier exit returns false before it.
    if (in.error() != QFileDevice::NoError || !in.atEnd()) return false;
    return out.commit();
}
} // namespace

bool LauncherServices::CopySingleFile(const QString& RefSource, const QString& RefDestination, bool RefFlag) {
    int16_t exists = 0;
    cc_.FileExister(RefSource, exists);
    // copyFile returns false without saying why, so every kind of failure ends in this one
    // message.
    if (copyFile(RefSource, RefDestination, RefFlag)) return true;
    refuse(*this, QStringLiteral("Could Not Copy File, Copy Error"), ErrorBeepOnOff);
    return false;
}

void LauncherServices::CommonDialogMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                               const QString& RefErrorMessage, const QString& RefDialogTitle,
                                               const QString& RefStringWelchesEinenMoeglichenPathBeinhalted,
                                               const QString& RefFilter, int RefHowToShowForm,
                                               QString& GetFileName) {
    RefdlgName.CancelError = RefCancelErrorTrueFalse;
    RefdlgName.DialogTitle = RefDialogTitle;
    // The path text, which may be a control's content, is turned into the folder the dialog opens
    // in.
    RefdlgName.InitDir = initialFolderForPath(RefStringWelchesEinenMoeglichenPathBeinhalted);
    RefdlgName.Filter = RefFilter;
    bool ok = true;
    // SelectOrCreate passes true to ShowSelectOrCreate and SelectOrName passes false. Any other
    // kind shows no dialog: ok stays true and GetFileName takes whatever FileName the dialog
    // object already holds.
    if (RefHowToShowForm == dialog_kind::Open)
        ok = RefdlgName.ShowOpen();
    else if (RefHowToShowForm == dialog_kind::Save)
        ok = RefdlgName.ShowSave();
    else if (RefHowToShowForm == dialog_kind::SelectOrCreate || RefHowToShowForm == dialog_kind::SelectOrName)
        ok = RefdlgName.ShowSelectOrCreate(RefHowToShowForm == dialog_kind::SelectOrCreate);
    // refuse returns void, so this ends the method before GetFileName is touched.
    if (!ok) return refuse(*this, RefErrorMessage, ErrorBeepOnOff);
    GetFileName = RefdlgName.FileName;
}

QString LauncherServices::BrowseFolder(const QString& RefDialogTitle) {
    const std::optional<QString> chosen = dialogs().pickFolder(RefDialogTitle, QString());
    if (!chosen) return {};
    QString folder = *chosen;
    // The text is cut at the first NUL character, if there is one. A choice that is empty after
    // that counts as nothing chosen.
    const qsizetype nul = folder.indexOf(QChar(0));
    if (nul >= 0) folder.truncate(nul);
    if (folder.isEmpty()) return {};
    // For example, "C:/data" becomes "C:/data/", while "C:/data\" is kept as it is.
    if (!folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
    return folder;
}

void LauncherServices::BrowseDelMovFolder(const QString& RefStringWelcherEinenMoeglichenPathBeinhalted) {
    const QString text =
        QStringLiteral("Browse, Delete, Move Files. Use right mouse click on files for more options.");
    QString chosen;
    // Kind 1 opens the file dialog. The message serves both as the title and as the cancel text.
    CommonDialogMainControl(dlgCommonDialog1, true, text, text, RefStringWelcherEinenMoeglichenPathBeinhalted,
                            QString(), 1, chosen);
    // A chosen file ends the call. An empty result leads to the "Ups..." refusal.
    if (!chosen.isEmpty()) return;
    refuse(*this, QStringLiteral("Ups..."), ErrorBeepOnOff);
}

void LauncherServices::writeAutoLoadProfile(QString& file, const QString& profile) {
    // The file is rewritten whole with the single line that autoLoadProfileLine makes. A write
    // failure is reported by rewriteLinesOrReport, not returned to the caller.
    rewriteLinesOrReport(file, {autoLoadProfileLine(profile)});
}

void LauncherServices::SelectAutoLoadProfileSaving(QString& RefFileZumWriten,
                                                   QString& RefStringZumInsFileSchreiben,
                                                   QLineEdit* RefControlStringZuweisung) {
    writeAutoLoadProfile(RefFileZumWriten, RefStringZumInsFileSchreiben);
    // A null text box is skipped, and an empty one stays empty.
    if (RefControlStringZuweisung && !RefControlStringZuweisung->text().isEmpty())
        RefControlStringZuweisung->setText(RefStringZumInsFileSchreiben);
    // Both arguments are cleared even when the write failed.
    RefFileZumWriten.clear();
    RefStringZumInsFileSchreiben.clear();
}

void LauncherServices::SelectAutoLoadProfileSaving(QString& RefFileZumWriten,
                                                   QString& RefStringZumInsFileSchreiben,
                                                   QString& RefControlStringZuweisung) {
    writeAutoLoadProfile(RefFileZumWriten, RefStringZumInsFileSchreiben);
    if (!RefControlStringZuweisung.isEmpty()) RefControlStringZuweisung = RefStringZumInsFileSchreiben;
    RefFileZumWriten.clear();
    RefStringZumInsFileSchreiben.clear();
}

bool LauncherServices::StartWebPage(const QString& RefWebPageToStart) {
    // The target is handed to ShellExecuteWrapper with the "Open" verb. On a false result,
    // errorBeep sounds only when ErrorBeepOnOff is 1.
    if (ShellExecuteWrapper(RefWebPageToStart, QStringLiteral("Open"), QString(), QString(), 0)) return true;
    errorBeep();
    return false;
}

void LauncherServices::UnloadAllForms() {
    // Only calls Forms::unloadAll. The status text stays in userMessage_, because this object is
    // not a window.
    Forms::unloadAll();
}
