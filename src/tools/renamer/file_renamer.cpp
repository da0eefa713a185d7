/*
 * Copies each file named in the input list into the output list's folder under a renamed name, and
 * reads and writes the renamer's seven settings as a key and value profile. Run checks the
 * settings and lists before touching any file, gathers the sources' canonical paths, then walks
 * the names in list order, skipping filtered names, refusing targets that resolve to a source and
 * counting failed copies. Progress and status go to the caller's callbacks after each file, and a
 * stop request ends the run after the file in hand. profileLines and ReadSettingsVFR both index
 * kKeys, so the key order and spelling stay matched between writing and reading.
 */
#include "tools/renamer/file_renamer.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFileInfo>
#include <set>

// Profile key names, indexed the same way by profileLines and ReadSettingsVFR; renaming a key
// stops it matching the key lines of profiles already written.
const char* const FileRenamer::kKeys[7] = {"InputRenameFilePath",
                                           "OutputRenameFilePath",
                                           "InputSearchVFR",
                                           "OutputReplaceVFR",
                                           "DoNotCopyIfContainFilterOnOff",
                                           "DoNotCopyIfContainValue",
                                           "AutoStartFileRenamerOnStartUp"};

QString renamedFileName(const QString& name, const QString& search, const QString& replace) {
    // QString::replace works in place, hence the copy below. Example: name "a_old_old.csv", search
    // "old", replace "new" gives "a_new_new.csv".
    if (search.isEmpty()) return name;
    QString out = name;
    return out.replace(search, replace, Qt::CaseSensitive);
}

bool DoNotCopyIfContainCheck(int16_t filterOnOff, const QString& value, const QString& fileName) {
    // Only a switch of exactly 1 turns the filter on; 2 or -1 count as off. Example: value "tmp"
    // and name "x_tmp.txt" give true, so Run skips that file without counting it as failed.
    return filterOnOff == 1 && fileName.contains(value, Qt::CaseSensitive);
}

bool FileRenamer::showFolder(FileListBox& list, const QString& folder) {
    bool exists = false;
    // FolderExister answers through `exists`; for an absent folder the list keeps whatever it
    // showed before.
    services_.FolderExister(folder, exists);
    if (exists) list.setPath(folder);
    return exists;
}

QString FileRenamer::Run(const std::function<void(const QString& message)>& status,
                         const std::function<void(const Progress&)>& step, bool& closeAfter,
                         const std::function<bool()>& stopped) {
    // Cleared first so every early return, a stop and a run with failures leave the window open.
    closeAfter = false;
    auto say = [&](const QString& text) {
        if (status) status(text);
        return text;
    };
    const auto refused = [&](const QString& text, int16_t beepSwitch) {
        refuse(status, text, beepSwitch);
        return text;
    };
    // "Specify" is the settings' default text, so an input folder never chosen is refused before
    // any list is read.
    if (settings.InputRenameFilePath == QLatin1String("Specify"))
        return refused(QStringLiteral("No Folder Selected, Select Folder With Files to Rename"),
                       services_.BeepOnOff);
    // Without a chosen output folder the copies would land in whatever folder the list shows.
    if (settings.OutputRenameFilePath == QLatin1String("Specify") || output.path().isEmpty())
        return refused(QStringLiteral("No Output Folder Selected, Select Folder For Renamed Files"),
                       services_.BeepOnOff);
    // A new name is a bare name inside the output folder, never a path elsewhere.
    if (settings.OutputReplaceVFR.contains('/') || settings.OutputReplaceVFR.contains('\\') ||
        settings.OutputReplaceVFR.contains(QLatin1String("..")))
        return refused(
            QStringLiteral("Replace Text Holds A Path Separator Or .., Enter A Plain Replace Text"),
            services_.ErrorBeepOnOff);
    if (input.listCount() == 0)
        return refused(QStringLiteral("Nothing in Folder, Select Folder With Files to Rename"),
                       services_.BeepOnOff);
    say(QStringLiteral("Renaming Files, Process Started ..."));
    // The names are taken once; files that appear in the folder during the run are not copied.
    const QStringList names = input.names();
    const double n = names.size();
    // The sources as the file system names them: a copy never lands on one of them, whatever
    // folder or link its target path goes through.
    std::set<QString> sources;
    for (const QString& name : names)
        sources.insert(QFileInfo(input.folder() + QLatin1Char('/') + name).canonicalFilePath());
    int failed = 0;
    QString last;
    for (int i = 1; i <= names.size(); ++i) {
        input.select(i - 1);
        const QString& name = names[i - 1];
        const QString source = input.folder() + QLatin1Char('/') + name;
        const QString target = output.folder() + QLatin1Char('/') +
                               renamedFileName(name, settings.InputSearchVFR, settings.OutputReplaceVFR);
        if (!DoNotCopyIfContainCheck(settings.DoNotCopyIfContainFilterOnOff, settings.DoNotCopyIfContainValue,
                                     name)) {
            // A target that does not exist yet resolves to an empty path and is copied; an
            // existing target is refused only when it resolves to a source, for example an output
            // folder linking back to the input folder with a name left unchanged.
            const QString landing = QFileInfo(target).canonicalFilePath();
            if (!landing.isEmpty() && sources.count(landing)) {
                refuse(services_, QStringLiteral("Not Copied, The Target Is A Source File : ") + target,
                       services_.ErrorBeepOnOff);
                // A failure is counted and the run goes on with the next file.
                ++failed;
            } else if (!services_.CopySingleFile(source, target, true)) {
                ++failed;
            }
        }
        platform::pumpEvents();
        // Rounded half to even from i over n hundredths: with 3 files the steps are 33.33 to 33,
        // 66.67 to 67, then 100.
        const double p = vb::roundHalfEven(i / (n / 100));
        const Progress progress{static_cast<int>(p),
                                QStringLiteral("File Renamed, Done : ") + vb::str(p) + "%"};
        last = say(progress.message);
        if (step) step(progress);
        // A stop returns the last progress message; failures so far are not reported and
        // closeAfter stays false.
        if (stopped && stopped()) {
            output.refresh();
            return last;
        }
    }
    output.refresh();
    if (failed > 0)
        return refused(QStringLiteral("File Renamed Process Completed With Errors, Files Not Copied : ") +
                           vb::str(failed),
                       services_.ErrorBeepOnOff);
    // Any nonzero auto switch closes the window, while the filter switch needs exactly 1.
    closeAfter = settings.AutoStartFileRenamerOnStartUp != 0;
    return say(QStringLiteral("File Renamed Process Completed"));
}

namespace {
// A value line never holds a line end, so a value cannot add keys to the profile.
QString valueLine(const QString& text) {
    QString v = text;
    return v.remove('\r').remove('\n');
}
} // namespace

QStringList FileRenamer::profileLines() const {
    const FileRenamerSettings& s = settings;
    // The switches are written as numbers through vb::str and need no line-end cleaning; only the
    // text values do.
    const QString values[7] = {valueLine(s.InputRenameFilePath),
                               valueLine(s.OutputRenameFilePath),
                               valueLine(s.InputSearchVFR),
                               valueLine(s.OutputReplaceVFR),
                               vb::str(s.DoNotCopyIfContainFilterOnOff),
                               valueLine(s.DoNotCopyIfContainValue),
                               vb::str(s.AutoStartFileRenamerOnStartUp)};
    QStringList lines;
    for (int i = 0; i < 7; ++i)
        lines << QString::fromLatin1(kKeys[i]) << values[i];
    return lines;
}

bool FileRenamer::WriteSettingsVFR(const QString& path) const {
    // The result is writeLinesAtomic's answer for the same lines profileLines gives.
    return platform::writeLinesAtomic(path, profileLines());
}

void FileRenamer::ReadSettingsVFR(const QString& path) {
    FileRenamerSettings& s = settings;
    // Each setting is looked up by its own key, so the order of these calls does not matter to the
    // values read.
    cc_.ReadSettingsFromFile(QString::fromLatin1(kKeys[0]), s.InputRenameFilePath, path);
    cc_.ReadSettingsFromFile(QString::fromLatin1(kKeys[1]), s.OutputRenameFilePath, path);
    cc_.ReadSettingsFromFile(QString::fromLatin1(kKeys[2]), s.InputSearchVFR, path);
    cc_.ReadSettingsFromFile(QString::fromLatin1(kKeys[3]), s.OutputReplaceVFR, path);
    cc_.ReadSettingsFromFile(QString::fromLatin1(kKeys[4]), s.DoNotCopyIfContainFilterOnOff, path);
    cc_.ReadSettingsFromFile(QString::fromLatin1(kKeys[5]), s.DoNotCopyIfContainValue, path);
    cc_.ReadSettingsFromFile(QString::fromLatin1(kKeys[6]), s.AutoStartFileRenamerOnStartUp, path);
}
