// The converter run: the folder and symbol-list modes, the per-file steps, Cancel, and the
// window's load.
#include "tools/converter/converter_engine.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {
// The launcher's symbol list is kept in a function-local static, so the setter and getter share
// one slot; it starts null and the converter never owns or deletes the list it points to.
ConverterSymbolList*& symbolListSlot() {
    static ConverterSymbolList* list = nullptr;
    return list;
}
} // namespace

void setConverterSymbolList(ConverterSymbolList* list) {
    symbolListSlot() = list;
}

ConverterSymbolList* converterSymbolList() {
    return symbolListSlot();
}

ConverterEngine::ConverterEngine(ConverterSettings& s, CentralCalculation& c, LauncherServices& l)
    : settings(s), cc(c), services(l) {}

// Built on the first call from the program-wide settings, calculation and launcher services, and
// kept until the program ends, so a run outlives its window.
ConverterEngine& ConverterEngine::instance() {
    static ConverterEngine engine(converterSettings(), centralCalculation(), launcherServices());
    return engine;
}

// The text is stored first, so status() already returns it when the listener or the view reacts;
// both receivers are optional.
void ConverterEngine::showStatus(const QString& text) {
    status_ = text;
    if (statusListener) statusListener(text);
    if (view_) view_->statusChanged(text);
}

void ConverterEngine::refreshView() {
    if (view_) view_->toolTextsChanged();
}

// The date is cut to a whole day and one is taken off: a serial of 45000.6 gives 44999, the day
// before. Defaults are loaded before the auto-load profile, so the profile's values win.
void ConverterEngine::formLoad(vb::DateSerial today) {
    ConverterCancelFlag = 0;
    settings.TodayDateValidationValue = std::floor(today) - 1;
    LoadConverterDefaults();
    LoadConverterAutoLoadProfile();
}

void ConverterEngine::LoadConverterDefaults() {
    settings.setDefaults();
    ApplyConverterSettingsToControls();
}

// A file list takes a folder only when that folder exists; otherwise it keeps the folder it showed
// before.
void ConverterEngine::ApplyConverterSettingsToControls() {
    bool exists = false;
    services.FolderExister(settings.InputDataFolderCON, exists);
    if (exists) flbInputConverter.setPath(settings.InputDataFolderCON);
    services.FolderExister(settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes, exists);
    if (exists)
        flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(
            settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes);
    if (view_) view_->applySettingsToControls();
    refreshView();
}

// k / (n / 100) is k as a percentage of n: k = 1, n = 8 gives 12.5, which half-even rounding to 0
// decimals makes 12. The callers pass k from 1 to n inside their loops, so n is at least 1.
QString ConverterEngine::progressText(const char* head, double k, double n, int decimals) const {
    return QString::fromLatin1(head) + vb::str(vb::roundHalfEven(k / (n / 100), decimals)) +
           QStringLiteral("%");
}

// The removal is case-sensitive and takes every occurrence: with ".csv", "ABC.csv" gives "ABC" and
// "A.csv.csv" gives "A". An empty extension leaves the name as it is.
QString ConverterEngine::nameOf(const QString& fileName) const {
    QString name = fileName;
    if (!settings.InputFileExtension.isEmpty()) name.remove(settings.InputFileExtension, Qt::CaseSensitive);
    return name;
}

// Pending events are handled first, so a Cancel clicked during a loop is seen. The flag is
// consumed here, so only one check reports each stop.
bool ConverterEngine::cancelRequested() {
    platform::pumpEvents();
    if (ConverterCancelFlag != -1) return false;
    ConverterCancelFlag = 0;
    return true;
}

// The window closes at once only when no BusyScope is alive; otherwise the last scope's destructor
// closes it. The folder and symbol-list runs also call this when they end, so a finished run
// closes the window.
void ConverterEngine::Cancel() {
    ConverterCancelFlag = -1;
    closeRequested_ = true;
    closeWhenIdle();
}

// The request is cleared before closing, so a second idle check cannot close the window twice.
void ConverterEngine::closeWhenIdle() {
    if (busy_ != 0 || !closeRequested_) return;
    closeRequested_ = false;
    if (view_) view_->closeWindow();
}

// busyChanged(false) is sent only when the outermost scope ends, matching the constructor's true
// on the first.
ConverterEngine::BusyScope::~BusyScope() {
    if (--engine.busy_ == 0 && engine.view_) engine.view_->busyChanged(false);
    engine.closeWhenIdle();
}

// Backslashes become slashes before anything else. canonicalFilePath is empty for a path that does
// not exist, so a missing folder falls back to its cleaned absolute path: "in\\..\\out" compares
// as "<current>/out".
QString converterFolderKey(QString folder) {
    folder.replace('\\', '/');
    if (folder.isEmpty()) return {};
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void ConverterEngine::cmdConvert_Click() {
    // The scope lasts the whole click, so a Cancel during the run closes the window only after
    // this handler returns.
    const BusyScope busy(*this);
    // A stop asked for before this run (the Cancel that closed the window after the last run)
    // is not meant for it.
    ConverterCancelFlag = 0;
    // Convert stays disabled for the whole run, and enableAgain runs on every return path, the
    // refusals included.
    convertEnabled = false;
    if (view_) view_->enabledStatesChanged();
    const auto enableAgain = [this] {
        convertEnabled = true;
        if (view_) view_->enabledStatesChanged();
    };
    // Single-file mode needs a chosen file; both the placeholder and an empty path are refused
    // before anything is deleted or read.
    if (settings.PutDataInOneFile == 1 && (settings.SinglePathFileExtensionString == kSpecify ||
                                           settings.SinglePathFileExtensionString.isEmpty())) {
        refuse(services, QStringLiteral("Specify A Single Data File"), services.ErrorBeepOnOff);
        enableAgain();
        return;
    }
    // Writing into the folder being read would overwrite (or, with the clean-up, delete) the very
    // files the run is about to convert.
    if (settings.PutDataInOneFile == 0 && settings.InputDataFolderCON != kSpecify &&
        converterFolderKey(settings.InputDataFolderCON) == converterFolderKey(settings.OutputDataFolder)) {
        showStatus(QStringLiteral(
            "Output Folder Is The Input Folder, Conversion Refused. Select Another Output Folder"));
        refuse(services, QStringLiteral("Output Folder Is The Input Folder, Conversion Refused"),
               services.ErrorBeepOnOff);
        enableAgain();
        return;
    }
    // The single file is built afresh by this run, but the old one is replaced only when the run
    // has ended, so that a run killed half-way leaves it whole.
    singleFileRun_ = settings.PutDataInOneFile == 1;
    singleFileLines_.clear();
    if (settings.UseActiveSymboleListForConversion == 0)
        ConvertFolderFiles();
    else
        ConvertSymbolListFiles();
    // This runs even when the loop was stopped by Cancel, so the lines gathered up to the stop are
    // still written.
    flushSingleFile();
    singleFileRun_ = false;
    enableAgain();
}

void ConverterEngine::ConvertFolderFiles() {
    // An empty list returns silently, before the folder check and before the output folder can be
    // emptied.
    if (flbInputConverter.listCount() == 0) return;
    bool exists = false;
    services.FolderExister(settings.InputDataFolderCON, exists);
    if (!exists) {
        showStatus(QStringLiteral("This Folder Was NOT Found : ") + settings.InputDataFolderCON +
                   QStringLiteral(" To Delete. Check Settings"));
        return;
    }
    showStatus(QStringLiteral("Data converter process in progress ..."));
    // The list is pointed at the folder again before the count is taken, so n and the loop read
    // the same listing.
    flbInputConverter.setPath(settings.InputDataFolderCON);
    DeleteAllFilesInFolder(settings.DeleteAllFilesInConverterOutputFolder, settings.OutputDataFolder,
                           QStringLiteral("Deleting All Files in Destination Folder "));
    refreshView();
    const int n = flbInputConverter.listCount();
    // k counts from 1 so the progress shows k of n done. The paths are joined by plain
    // concatenation, so the folder settings must end with a separator.
    for (int k = 1; k <= n; ++k) {
        if (cancelRequested()) return;
        flbInputConverter.setListIndex(k - 1);
        const QString name = nameOf(flbInputConverter.fileName());
        ConvertOneFile(settings.InputDataFolderCON + name + settings.InputFileExtension,
                       settings.OutputDataFolder + name + settings.ConverterOutputFileExtension, name);
        showStatus(progressText("Conversion, Done : ", k, n, 2));
    }
    flbInputConverter.setListIndex(0);
    // The stop flag stays at -1 after this; the next Convert clears it. The window cannot close
    // here yet, because the click's BusyScope is still alive.
    Cancel();
    showStatus(QStringLiteral("Data converter process, completed"));
}

void ConverterEngine::ConvertSymbolListFiles() {
    ConverterSymbolList* list = converterSymbolList();
    if (!list || list->count() == 0) return;
    showStatus(QStringLiteral("Data convertion ..."));
    DeleteAllFilesInFolder(settings.DeleteAllFilesInConverterOutputFolder, settings.OutputDataFolder,
                           QStringLiteral("Deleting All Files in Destination Folder "));
    const int n = list->count();
    // Unticked entries are skipped but still advance the progress, which counts every entry of the
    // list. The current entry moves before the tick is tested, so it passes over unticked entries
    // too.
    for (int k = 1; k <= n; ++k) {
        if (cancelRequested()) return;
        list->setCurrentIndex(k - 1);
        if (!list->selected(k - 1)) continue;
        const QString name = nameOf(list->text(k - 1));
        ConvertOneFile(settings.InputDataFolderCON + name + settings.InputFileExtension,
                       settings.OutputDataFolder + name + settings.ConverterOutputFileExtension, name);
        showStatus(progressText("Conversion, Done : ", k, n, 2));
    }
    list->setCurrentIndex(0);
    Cancel();
}

namespace {
// No price record comes near this length; a longer line holds no price data.
constexpr qint64 kMaxInputLineBytes = 1024;
// Every line gives the loader at least one item and a record takes at most one item a field, so
// the loader has stopped at its record limit before it would need a line beyond these.
constexpr qint64 kMaxInputLines = qint64{kInputFieldCount} * (ConverterRecordStore::kMaxRecords + 1);
// The most an input file holds: its record limit of lines no longer than a price record's.
constexpr platform::ReadLimit kInputFileLimit = platform::priceFileLimit(ConverterRecordStore::kMaxRecords);
} // namespace

// A file that fails to open is TooLarge or Unreadable, never Read. The read stops without error
// after kMaxInputLines lines and keeps each line's own ending.
QByteArray ConverterEngine::readInput(const QString& inputPath, InputRead& result) {
    QFile file;
    if (const platform::FileRead opened = platform::openForReading(inputPath, file, kInputFileLimit);
        !opened) {
        result = opened.tooLarge() ? InputRead::TooLarge : InputRead::Unreadable;
        return {};
    }
    result = InputRead::Read;
    QByteArray text;
    for (qint64 lines = 0; lines < kMaxInputLines && !file.atEnd(); ++lines) {
        // Room for the line, its CR LF, and one byte more to tell a line that is too long.
        const QByteArray line = file.readLine(kMaxInputLineBytes + 3);
        // An empty read before the end is a read error, not an empty line, since a real line
        // returns at least its ending.
        if (line.isEmpty() && !file.atEnd()) {
            result = InputRead::Unreadable;
            return {};
        }
        qsizetype body = line.size();
        // LF and then CR are taken off, so only the body counts: a body of 1024 bytes ending in CR
        // LF passes, while a chunk with a body of 1025 or more bytes is refused.
        if (body > 0 && line[body - 1] == '\n') --body;
        if (body > 0 && line[body - 1] == '\r') --body;
        if (body > kMaxInputLineBytes) {
            result = InputRead::LineTooLong;
            return {};
        }
        text += line;
    }
    return text;
}

void ConverterEngine::ConvertOneFile(const QString& inputPath, const QString& outputPath,
                                     const QString& name) {
    // The previous file's records must never be written under this file's name.
    store.clear();
    // Messages of the loader and the checks go to this window's status line; file-write failures
    // go to the launcher's line.
    const ConverterStatus status = [this](const QString& t) { showStatus(t); };
    // The name is checked alone and with each extension, so that neither built path can leave its
    // folder.
    if (platform::containsPathSyntax(name) ||
        platform::containsPathSyntax(name + settings.ConverterOutputFileExtension) ||
        platform::containsPathSyntax(name + settings.InputFileExtension))
        return refuse(status, QStringLiteral("Not A Plain File Name, File Skiped : ") + name,
                      services.ErrorBeepOnOff);
    int16_t exists = 0;
    cc.FileExister(inputPath, exists);
    if (exists == 0)
        return refuse(status, QStringLiteral("Input File Not Found, File Skiped : ") + inputPath,
                      services.ErrorBeepOnOff);
    InputRead read = InputRead::Read;
    // The input file is never rewritten: search and replace and the delimiter rule work on its text.
    QByteArray text = readInput(inputPath, read);
    if (read == InputRead::Unreadable)
        return refuse(status, QStringLiteral("Could Not Read Input File, File Skiped : ") + inputPath,
                      services.ErrorBeepOnOff);
    if (read == InputRead::TooLarge)
        return refuse(status,
                      platform::tooLargeText(inputPath, kInputFileLimit) + QStringLiteral(" File Skiped"),
                      services.ErrorBeepOnOff);
    if (read == InputRead::LineTooLong)
        return refuse(status, QStringLiteral("Line Longer Than A Price Record, File Skiped : ") + inputPath,
                      services.ErrorBeepOnOff);
    // Search and replace runs before the delimiter rule, so its patterns see the file's own
    // delimiters.
    text = searchAndReplace(text, settings.InputSRSearch, settings.InputSRReplace);
    text = applyInputDelimiter(text, settings.InputDataTabDeliminator);

    showStatus(QStringLiteral("File Loader : ") + inputPath);
    showStatus(QStringLiteral("File Loader - Start Loading ") + inputPath + QStringLiteral(" ..."));
    const LoadResult loaded = loadRecords(text, name, settings, store, status);
    if (loaded.outcome != LoadOutcome::Loaded) {
        const QString abort = QStringLiteral("Abort convertion process for this file ") + loaded.ticker;
        switch (loaded.outcome) {
        case LoadOutcome::TooManyRecords:
            refuse(status, QStringLiteral("Data Error. More Than 32000 Records, ") + abort,
                   services.ErrorBeepOnOff);
            break;
        case LoadOutcome::BadDate:
            refuse(status,
                   QStringLiteral("Data Error. Date Not Valid In Record") + vb::str(loaded.record) +
                       QStringLiteral(", ") + abort,
                   services.ErrorBeepOnOff);
            break;
        default:
            refuse(status, QStringLiteral("Data Error. ") + abort, services.ErrorBeepOnOff);
        }
        // A failed load leaves no records behind, so nothing partial can be written or added to
        // the single file.
        store.clear();
        return;
    }
    // These checks return the 1-based number of the first bad record, or 0 when all pass; hence
    // bad - 1 indexes the store.
    if (const int empty = firstEmptyTickerOrInterval(store, settings); empty != 0) {
        refuse(status,
               QStringLiteral("Data Error. Empty Ticker Or Interval In Record") + vb::str(empty) +
                   QStringLiteral(", Abort convertion process for this file ") + name,
               services.ErrorBeepOnOff);
        store.clear();
        return;
    }
    if (const int bad = firstUnwritableRecord(store, settings); bad != 0) {
        refuse(status,
               QStringLiteral(
                   "Data Error. Comma, Quote, Line Break Or Outer Blank In Ticker Or Interval Of Record") +
                   vb::str(bad) + QStringLiteral(", Abort convertion process for this file ") +
                   platform::singleLineText(store.records[static_cast<size_t>(bad - 1)].ticker),
               services.ErrorBeepOnOff);
        store.clear();
        return;
    }
    // A filtered-out file writes nothing and adds no lines to the single file.
    if (applyInputFilters(store, settings, status)) {
        showStatus(QStringLiteral("Filter Active, File Skiped !"));
        return;
    }
    splitDetection(store, settings, name, status);
    if (settings.PutDataInOneFile == 1) {
        // Encoded once for the whole file, so that it holds one text form.
        singleFileLines_ += outputLines(store, settings, name, status);
        return;
    }
    writeOutput(outputPath, outputText(store, settings, name, status));
}

// The file is written whole or not at all; a failure is reported on the launcher's line and
// returns false.
bool ConverterEngine::writeOutput(const QString& outputPath, const QByteArray& bytes) {
    if (platform::writeFileAtomic(outputPath, bytes)) return true;
    refuse(services,
           platform::writeFailureText(QStringLiteral("Could Not Write to Result File : ") + outputPath,
                                      outputPath),
           services.ErrorBeepOnOff);
    return false;
}

void ConverterEngine::flushSingleFile() {
    // The flag is cleared first, so a second call within a run does nothing.
    if (!singleFileRun_) return;
    singleFileRun_ = false;
    const QString& path = settings.SinglePathFileExtensionString;
    if (!singleFileLines_.isEmpty()) {
        writeOutput(path, platform::encodeFileLines(singleFileLines_));
    } else {
        // A run without lines leaves no single file, as one that deleted it first would.
        int16_t exists = 0;
        cc.FileExister(path, exists);
        if (exists != 0) QFile::remove(path);
    }
    singleFileLines_.clear();
}

void ConverterEngine::FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend,
                                        const QString& RefAppendString) {
    // Only a failed append is reported; on success nothing is shown.
    if (platform::appendLine(DrivePathFileNameToOpenForAppend, RefAppendString)) return;
    refuse(services, QStringLiteral("Could Not Write to Result File : ") + DrivePathFileNameToOpenForAppend,
           services.ErrorBeepOnOff);
}
