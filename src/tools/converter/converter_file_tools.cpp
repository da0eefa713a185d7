// The converter's file tools: copy of the symbol list's files, symbol list from a folder, the two
// deleting tools, the line counter, the input sample, and the window's selection buttons.
#include "common/deletion_guard.h"
#include "common/refusal.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "tools/converter/converter_engine.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
QString unattendedFoldersFile() {
    return platform::programPath(QStringLiteral("\\ConverterUnattendedDeleteFolders.txt"));
}

// A folder of the deleting tools in the one form two names of it share (links and ".." resolved);
// a "\" separates only in the Windows form.
QString deleteFolderKey(const QString& folder) {
    const QString local = deletion::localPath(folder);
    if (local.isEmpty()) return {};
    const QString canonical = deletion::canonicalPath(local);
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(local).absoluteFilePath()) : canonical;
}

// The files of an opened folder that emptying it deletes: every entry but a folder or a link to
// one, in the order of their names. A name that is no valid UTF-8 would name another file: it is
// left out, in `undecodable`.
QStringList filesOf(const deletion::Folder& folder, QStringList* undecodable = nullptr) {
    QStringList names;
    for (const deletion::Entry& e : folder.entries()) {
        if (e.isFolder() || e.leadsToFolder()) continue;
        if (!e.undecodable)
            names << e.name;
        else if (undecodable)
            *undecodable << e.name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int r = a.compare(b, Qt::CaseInsensitive);
        return r != 0 ? r < 0 : a < b;
    });
    return names;
}
QString joinedPath(const QString& folder, const QString& name) {
    const QString f = deletion::localPath(folder);
    return (f.endsWith('/') ? f : f + '/') + name;
}

QString keptUndecodableText(const QString& folder, const QString& name) {
    return QStringLiteral("File Kept, Its Name Is Not Valid UTF-8 : ") + joinedPath(folder, name);
}

// The files a deleting tool could not remove: each named as it is met, their count at the end, on
// the status line and in the message log.
class StayedFiles {
public:
    // `why`: the reason, when one is known beyond the file's own refusal.
    void add(const QString& path, LauncherServices& services, CentralCalculation& cc,
             const QString& why = {}) {
        const QString text = why.isEmpty() ? QStringLiteral("File Could Not Be Deleted : ") + path
                                           : QStringLiteral("File Could Not Be Deleted, ") + why +
                                                 QStringLiteral(" : ") + path;
        services.UM(text);
        cc.CCMessage(text, 0, 0);
        if (count_ == 0) first_ = path;
        count_ += 1;
    }
    void report(const QString& folder, LauncherServices& services, CentralCalculation& cc) const {
        if (count_ == 0) return;
        const QString text = QStringLiteral("Not All Files Deleted In ") + folder + QStringLiteral(" :") +
                             vb::str(count_) + QStringLiteral(" File(s) Stayed, The First : ") + first_;
        cc.CCMessage(text, 0, 0);
        refuse(services, text, services.ErrorBeepOnOff);
    }

private:
    double count_ = 0;
    QString first_;
};

QString deletedForGoodText(double files) {
    return QStringLiteral("The Desktop's Trash Could Not Be Used,") + vb::str(files) +
           QStringLiteral(" File(s) Were Deleted For Good");
}
} // namespace

// ---- copy of the symbol list's files ----

void ConverterEngine::cmdCopyFilesFromSymboleListExcute_Click() {
    ConverterSymbolList* list = converterSymbolList();
    if (!list || list->count() == 0) return;
    if (settings.SourcePathForCopyFilesFromSymoleList == kSpecify ||
        settings.TargetPathForCopyFilesFromSymoleList == kSpecify) {
        services.beepIfOn();
        return;
    }
    const BusyScope busy(*this);
    copyToolEnabled = false;
    if (view_) view_->enabledStatesChanged();
    const QString start = QStringLiteral("Copy Files Form Symbol List ...");
    services.UM(start);
    showStatus(start);
    DeleteAllFilesInFolder(settings.CopyFilesFromSymboleListClearDestBeforCopy,
                           settings.TargetPathForCopyFilesFromSymoleList,
                           QStringLiteral("Deleting All Files In ") +
                               settings.TargetPathForCopyFilesFromSymoleList + QStringLiteral(" Folder"));
    const int n = list->count();
    for (int i = 0; i < n; ++i) {
        if (list->selected(i)) {
            list->setCurrentIndex(i);
            const QString fileName = list->text(i) + settings.InputFileExtension;
            if (platform::containsPathSyntax(fileName)) {
                refuse(services, QStringLiteral("Not A Plain File Name, Not Copied : ") + fileName,
                       services.ErrorBeepOnOff);
            } else {
                services.CopySingleFile(settings.SourcePathForCopyFilesFromSymoleList + fileName,
                                        settings.TargetPathForCopyFilesFromSymoleList, true);
            }
        }
        const QString progress = progressText("Copy Files From Symbol List, Done : ", i + 1, n, 0);
        services.UM(progress);
        showStatus(progress);
        platform::pumpEvents();
    }
    copyToolEnabled = true;
    if (view_) view_->enabledStatesChanged();
    if (settings.CopyFilesFromSymboleListAutoStart != 0) Cancel();
}

// ---- symbol list from the files of a folder ----

void ConverterEngine::CreateSymbolListFromFolder() {
    FileListBox& box = flbCreateSymboleListFromFilesInFolder;
    const QString listFile = txtPathFileForSymboleListFromFilesInFolder;
    if (box.listCount() == 0 || listFile == kSpecify)
        return refuse(*this, &ConverterEngine::showStatus,
                      QStringLiteral("Nothing in Folder, Select Folder WITH Files to Create List"),
                      services.BeepOnOff);
    showStatus(QStringLiteral("Creating Symbol List From Files In Folder ..."));
    QStringList lines;
    const int n = box.listCount();
    for (int k = 1; k <= n; ++k) {
        platform::pumpEvents();
        box.setListIndex(k - 1);
        lines << nameOf(box.fileName());
        showStatus(progressText("List Created, Done : ", k, n, 0));
    }
    if (!platform::writeLinesAtomic(listFile, lines))
        refuse(services,
               platform::writeFailureText(QStringLiteral("Could Not Write to Result File : ") + listFile,
                                          listFile),
               services.ErrorBeepOnOff);
    box.setListIndex(0);
    showStatus(QStringLiteral("Creating Symbol List From Files In Folder, Completed System Ready"));
}

// ---- deleting tools ----

QString ConverterEngine::deleteRefusal(const QString& folder, deletion::Folder& opened) const {
    opened = deletion::Folder();
    const QString key = deleteFolderKey(folder);
    if (key.isEmpty() || QDir(key).isRoot())
        return QStringLiteral("Refused To Delete: ") + folder +
               QStringLiteral(" Is A Drive Or File-System Root");
    const QString why = deletion::checkFolder(folder, opened);
    if (!why.isEmpty()) return QStringLiteral("Refused To Delete: ") + folder + QLatin1Char(' ') + why;
    if (settings.InputDataFolderCON != kSpecify) {
        // The input folder by path, and by identity wherever it is mounted.
        const deletion::Folder input(settings.InputDataFolderCON);
        if (key == deleteFolderKey(settings.InputDataFolderCON) ||
            (opened.isOpen() && input.isOpen() && opened.identity() == input.identity())) {
            opened = deletion::Folder();
            return QStringLiteral("Refused To Delete: ") + folder +
                   QStringLiteral(" Is The Converter Input Folder");
        }
    }
    return {};
}

QString ConverterEngine::deleteRefusal(const QString& folder) const {
    deletion::Folder opened;
    return deleteRefusal(folder, opened);
}

QStringList ConverterEngine::unattendedDeleteFolders() const {
    QStringList lines;
    if (!platform::readLines(unattendedFoldersFile(), lines, platform::kListFileLimit)) return {};
    lines.removeAll(QString());
    return lines;
}

void ConverterEngine::rememberUnattendedFolder(const QString& folder) {
    QStringList folders = unattendedDeleteFolders();
    const QString key = deleteFolderKey(folder);
    // One folder is one line: a line break in its name would confirm folders never confirmed.
    if (folders.contains(key) || deletion::holdsControlCharacters(key)) return;
    folders << key;
    platform::writeLinesAtomic(unattendedFoldersFile(), folders);
}

bool ConverterEngine::DeleteAllFilesInFolder(int16_t RefOnOff, const QString& RefFolderToDelete,
                                             const QString& RefUserMessage) {
    if (RefOnOff == 0) return false;
    bool exists = false;
    services.FolderExister(deletion::localPath(RefFolderToDelete), exists);
    if (!exists) {
        services.UM(QStringLiteral("This Folder Was NOT Found : ") + RefFolderToDelete +
                    QStringLiteral(" To Delete. Check Settings"));
        return false;
    }
    // The kept folders as they are now, then the folder opened once: the check, the listing and
    // the removals are all made on what was opened.
    deletion::takeKeptFoldersAgain();
    deletion::Folder opened;
    const QString refusal = deleteRefusal(RefFolderToDelete, opened);
    if (!refusal.isEmpty()) {
        refuse(
            [&](const QString& text) {
                services.UM(text);
                cc.CCMessage(text, 0, 0);
            },
            refusal, services.ErrorBeepOnOff);
        return false;
    }
    QStringList undecodable;
    const QStringList files = filesOf(opened, &undecodable);
    for (const QString& name : undecodable) {
        const QString text = keptUndecodableText(RefFolderToDelete, name);
        services.UM(text);
        cc.CCMessage(text, 0, 0);
    }
    if (files.isEmpty()) {
        services.errorBeep();
        return false;
    }
    if (unattended) {
        if (!unattendedDeleteFolders().contains(deleteFolderKey(RefFolderToDelete))) {
            const QString why =
                QStringLiteral("Unattended Run: Nothing Deleted In ") + RefFolderToDelete +
                QStringLiteral(", This Folder Was Not Confirmed For Unattended Runs In The Converter");
            services.UM(why);
            cc.CCMessage(why, 0, 0);
            return false;
        }
    } else {
        const QString question = vb::str(files.size()).trimmed() +
                                 QStringLiteral(" Files Will Be Deleted In ") + RefFolderToDelete +
                                 QStringLiteral(" . Delete Them?\r\n(Yes also lets unattended runs after a "
                                                "download empty this folder.)");
        if (dialogs().messageBox(question, MsgButtons::YesNo, MsgIcon::Question,
                                 QStringLiteral("pelmoraConverter")) != MsgAnswer::Yes) {
            services.UM(QStringLiteral("No Files Deleted In ") + RefFolderToDelete);
            return false;
        }
        rememberUnattendedFolder(RefFolderToDelete);
    }
    services.UM(RefUserMessage);
    // A file that cannot go does not keep the others: each is named, and the count of those left
    // beside the new output is told once at the end.
    double forGood = 0;
    StayedFiles stayed;
    for (const QString& name : files) {
        QString why;
        const deletion::Removal removal =
            deletion::removeInside(opened, name, trashFile, deletion::Takes::AnyButFolder, &why);
        if (removal == deletion::Removal::Removed) forGood += 1;
        if (removal == deletion::Removal::Failed || removal == deletion::Removal::Refused)
            stayed.add(joinedPath(RefFolderToDelete, name), services, cc, why);
    }
    if (forGood > 0) {
        services.UM(deletedForGoodText(forGood));
        cc.CCMessage(deletedForGoodText(forGood), 0, 0);
    }
    stayed.report(RefFolderToDelete, services, cc);
    return true;
}

platform::FileRead
ConverterEngine::QuickCheckHowMuchDataLines(const QString& RefDrivePathFileNameExtenstionToCheck,
                                            double& RefZcnt) {
    RefZcnt = 0;
    // Counted a block at a time, so that a file takes no more memory than a block; a FIFO or a
    // device is no file with lines.
    QFile file;
    const platform::FileRead opened =
        platform::openForReading(RefDrivePathFileNameExtenstionToCheck, file,
                                 platform::priceFileLimit(ConverterRecordStore::kMaxRecords));
    if (!opened) return opened;
    QByteArray block(1 << 20, Qt::Uninitialized);
    double lines = 0;
    char last = '\n';
    bool crBefore = false; // a CR ended the last block: an LF right after it ends the same line
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n <= 0) break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = block[i];
            if (c == '\n') {
                if (!crBefore) ++lines;
            } else if (c == '\r') {
                ++lines;
            }
            crBefore = c == '\r';
        }
        last = block[n - 1];
    }
    if (last != '\n' && last != '\r') ++lines;
    RefZcnt = lines;
    return opened;
}

void ConverterEngine::SelectDeleteToolFolder() {
    const QString folder =
        services.BrowseFolder(QStringLiteral("Select Folder With Stock Data Files, To Create The List"));
    if (folder.isEmpty()) return;
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = folder;
    flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(folder);
    if (view_) view_->applySettingsToControls();
    refreshView();
}

void ConverterEngine::DeleteFilesByPeriodCount() {
    FileListBox& box = flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes;
    if (settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes == kSpecify)
        return refuse(services, QStringLiteral("No Folder Selected, Select Folder WITH Files Delete"),
                      services.BeepOnOff);
    if (box.listCount() == 0)
        return refuse(services, QStringLiteral("Nothing in Folder, Select Folder WITH Files to Create List"),
                      services.BeepOnOff);
    const double fewest = settings.DeleteFilesWithLESSthanPeriodesPeriodesValue;
    const double most = settings.DeleteFilesWithMOREthanPeriodesPeriodesValue;
    if (fewest > most)
        return refuse(services,
                      QStringLiteral("Refused To Delete: The Minimum Number Of Lines Is Above The Maximum"),
                      services.ErrorBeepOnOff);
    // The list reads every "\" as a separator: a folder whose name holds one is not the folder
    // listed. Opened once: the check and the removals are made on what was opened, against the
    // kept folders as they are now.
    deletion::takeKeptFoldersAgain();
    deletion::Folder opened;
    const QString refusal = deletion::holdsBackslashInAName(box.path())
                                ? QStringLiteral("Refused To Delete: ") + box.path() +
                                      QStringLiteral(" Holds A Backslash In A Name")
                                : deleteRefusal(box.folder(), opened);
    if (!refusal.isEmpty()) return refuse(services, refusal, services.ErrorBeepOnOff);
    // A name that is no valid UTF-8 reads as another file's name: such a file is neither counted
    // nor deleted, and neither is a file its name reads as.
    QStringList undecodable;
    filesOf(opened, &undecodable);
    const int n = box.listCount();
    const QStringList listed = box.names();
    std::vector<bool> doomed(static_cast<size_t>(n));
    std::vector<bool> kept(static_cast<size_t>(n));
    int doomedCount = 0;
    for (int k = 0; k < n; ++k) {
        if (k < listed.size() && undecodable.contains(listed[k])) {
            kept[static_cast<size_t>(k)] = true;
            continue;
        }
        double lines = 0;
        // A file too large to be a price file is not counted, and kept.
        const platform::FileRead counted = QuickCheckHowMuchDataLines(box.filePath(k), lines);
        if (counted.tooLarge()) services.UM(counted.refusal + QStringLiteral(" It Is Not Deleted."));
        doomed[static_cast<size_t>(k)] = !counted.tooLarge() && (lines < fewest || lines > most);
        doomedCount += doomed[static_cast<size_t>(k)] ? 1 : 0;
    }
    if (doomedCount > 0) {
        const QString question = vb::str(doomedCount).trimmed() + QStringLiteral(" Of ") +
                                 vb::str(n).trimmed() + QStringLiteral(" Files Will Be Deleted In ") +
                                 box.folder() + QStringLiteral(" . Delete Them?");
        if (dialogs().messageBox(question, MsgButtons::YesNo, MsgIcon::Question,
                                 QStringLiteral("pelmoraConverter")) != MsgAnswer::Yes) {
            services.UM(QStringLiteral("No Files Deleted In ") + box.folder());
            return;
        }
    }
    services.UM(QStringLiteral("Deleting Symboles From Folder Which Do Not Meet Perioden Criteria"));
    const QStringList names = box.names();
    double deleted = 0, passed = 0, forGood = 0;
    StayedFiles stayed;
    for (int k = 1; k <= n; ++k) {
        box.select(k - 1);
        if (kept[static_cast<size_t>(k - 1)]) {
            services.UM(keptUndecodableText(box.folder(), names[k - 1]));
        } else if (doomed[static_cast<size_t>(k - 1)]) {
            QString why;
            const deletion::Removal removal =
                deletion::removeInside(opened, names[k - 1], trashFile, deletion::Takes::AnyButFolder, &why);
            if (removal == deletion::Removal::Removed) forGood += 1;
            if (removal == deletion::Removal::Trashed || removal == deletion::Removal::Removed) {
                ++deleted;
                lblFilesDeleted = QStringLiteral("Files Deleted : ") + vb::str(deleted);
            } else if (removal == deletion::Removal::Missing) {
                services.errorBeep();
            } else {
                stayed.add(joinedPath(box.folder(), names[k - 1]), services, cc, why);
            }
        } else {
            ++passed;
            lblFilesPassed = QStringLiteral("Files Passed : ") + vb::str(passed);
        }
        refreshView();
        platform::pumpEvents();
        services.UM(progressText("File Delete From Folder Which Do Not Match Criteria, Done : ", k, n, 0));
    }
    box.refresh();
    refreshView();
    if (forGood > 0) services.UM(deletedForGoodText(forGood));
    services.UM(
        QStringLiteral("Deleting Symboles From Folder Which Do Not Meet Perioden Criteria, Completed"));
    stayed.report(box.folder(), services, cc);
}

void ConverterEngine::ReadInputSampleFile() {
    const QString text = QStringLiteral("Select Source File And Click Open For Setup Reference");
    QString chosen;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, text, text, QString(), QString(), 1,
                                     chosen);
    // Only the first lines are shown: the file is read no further than they can reach.
    QFile file;
    QStringList lines;
    if (!chosen.isEmpty() && platform::openForReading(chosen, file, platform::kAnySize))
        lines = platform::splitLines(file.read(3 * 1026));
    if (chosen.isEmpty() || !file.isOpen() || file.error() != QFileDevice::NoError)
        return refuse(*this, &ConverterEngine::showStatus,
                      QStringLiteral("No File Selected For Setup Reference, Or Other File File Error"),
                      services.BeepOnOff);
    QString sample;
    for (const QString& line : lines.mid(0, 3))
        sample += line + QStringLiteral("\r\n");
    txtInputSampleFile = sample;
    refreshView();
}

// ---- selection buttons ----

namespace {
// A folder picker whose chosen folder becomes the setting; false when cancelled.
bool pickFolderInto(LauncherServices& services, const char* title, QString& setting) {
    const QString folder = services.BrowseFolder(QString::fromLatin1(title));
    if (folder.isEmpty()) return false;
    setting = folder;
    return true;
}
} // namespace

void ConverterEngine::cmdSetInputHistoricFilterData_Click() {
    if (!pickFolderInto(services, "Select Input Data Folder", settings.InputDataFolderCON)) return;
    flbInputConverter.setPath(settings.InputDataFolderCON);
    if (view_) view_->applySettingsToControls();
    refreshView();
}

void ConverterEngine::cmdSetOutputHistoricFilterData_Click() {
    if (pickFolderInto(services, "Select Output Data Folder", settings.OutputDataFolder) && view_)
        view_->applySettingsToControls();
}

void ConverterEngine::cmdSelectSourceFolderForCopyFilesToFolder_Click() {
    if (pickFolderInto(services, "Select Folder With Source Files To Copy",
                       settings.SourcePathForCopyFilesFromSymoleList) &&
        view_)
        view_->applySettingsToControls();
}

void ConverterEngine::cmdSelectTargetFolderForCopyFilesToFolder_Click() {
    if (pickFolderInto(services, "Select Folder To Copy Files To",
                       settings.TargetPathForCopyFilesFromSymoleList) &&
        view_)
        view_->applySettingsToControls();
}

void ConverterEngine::cmdSelectPathCreateSymboleListFormFilesInFolder_Click() {
    const QString folder =
        services.BrowseFolder(QStringLiteral("Select Folder With Stock Data Files, To Create The List"));
    if (folder.isEmpty()) return;
    flbCreateSymboleListFromFilesInFolder.setPath(folder);
    flbCreateSymboleListToolTip =
        QStringLiteral("Files in Folder ") + vb::str(flbCreateSymboleListFromFilesInFolder.listCount());
    refreshView();
}

namespace {
// A "Select Or Create" file dialog: a save dialog, so that a new file can be named.
QString chooseFile(LauncherServices& services, const char* message, const char* title, const QString& start) {
    QString chosen;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, QString::fromLatin1(message),
                                     QString::fromLatin1(title), start, QString(), 2, chosen);
    if (chosen.isEmpty()) refuse(services, QStringLiteral("No File Selected"), services.BeepOnOff);
    return chosen;
}
} // namespace

void ConverterEngine::cmdSelectSingleDataFileName_Click() {
    const QString chosen =
        chooseFile(services, "Select or Create New File For Single Data File and Click Open",
                   "Select Or Create File Single Data File", settings.SinglePathFileExtensionString);
    if (chosen.isEmpty()) return;
    settings.SinglePathFileExtensionString = chosen;
    if (view_) view_->applySettingsToControls();
}

void ConverterEngine::cmdSelectPathFileForCreateSymboleListFromFilesInFolder_Click() {
    const QString chosen =
        chooseFile(services, "Select or Create New File For Symbol List and Click Open",
                   "Select Or Create File For Symbol List", txtPathFileForSymboleListFromFilesInFolder);
    if (chosen.isEmpty()) return;
    txtPathFileForSymboleListFromFilesInFolder = chosen;
    refreshView();
}
