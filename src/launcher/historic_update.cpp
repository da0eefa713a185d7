/*
 * Reads and writes a symbol's price files line by line. Each non-empty line is one day, whose
 * third item is its yyyymmdd date. ReadLastHistoricDate finds the last stored day.
 * TrimDownloadedData copies the raw download into the modified-download folder and hands the copy
 * to the server's rewriter. AppendModifiedToHistoric then reads that rewritten copy and appends
 * only the days newer than the historic file's last day. Every whole-file read here is bounded by
 * the launcher's price-file size limit.
 */
#include "launcher/historic_update.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "launcher/last_download_view.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_settings.h"
#include "launcher/price_file.h"
#include "launcher/quote_rewriters.h"
#include "launcher/symbol_list.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Cap on the lines of a modified file taken for appending; the first 32000 are kept and the rest
// are dropped without a message.
constexpr int kMaxModifiedLines = 32000;

// The lines of a text file with their CR and LF dropped; empty lines are left out.
std::vector<QByteArray> nonEmptyLines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    // Splitting on LF and then removing every CR handles both LF and CR LF endings. A line holding
    // only blanks counts as empty, but a kept line keeps its blanks.
    for (const QByteArray& raw : bytes.split('\n')) {
        QByteArray line = raw;
        line.replace('\r', QByteArray());
        if (!line.trimmed().isEmpty()) lines.push_back(line);
    }
    return lines;
}

platform::FileRead readWholeFile(const QString& path, QByteArray& bytes) {
    return platform::readFileBytes(path, bytes, kLauncherPriceFileLimit);
}

// The last day of a historic file that holds data; none when its last line has no readable date.
std::optional<int> lastStoredDate(const QByteArray& bytes) {
    // Only the last non-empty line is examined: a file whose final line has no date yields none,
    // even when earlier lines hold dates.
    const std::vector<QByteArray> lines = nonEmptyLines(bytes);
    if (lines.empty()) return std::nullopt;
    return priceLineDate(lines.back());
}
} // namespace

// Reads three items; a line with fewer than three gives none. The third item must be a whole
// number from 1000101 to 99991231, split as year = date / 10000, month = date / 100 % 100 and day
// = date % 100, and must name a real calendar day. The lower bound 1000101 splits into year 100,
// month 1, day 1. A month of 13 or a day of 0 fails.
std::optional<int> priceLineDate(const QByteArray& line) {
    SequentialItemReader reader(std::string_view(line.constData(), static_cast<size_t>(line.size())));
    std::string_view item;
    for (int i = 0; i < 3; ++i)
        if (!reader.next(item)) return std::nullopt;
    double value = 0;
    if (item.empty() || !numberFromItem(item, value) || value != std::floor(value)) return std::nullopt;
    if (value < 1000101 || value > 99991231) return std::nullopt;
    const int date = static_cast<int>(value);
    if (!vb::isValidDate(date / 10000, date / 100 % 100, date % 100)) return std::nullopt;
    return date;
}

HistoricFileState ReadLastHistoricDate(const QString& folder, const QString& symbol, const QString& extension,
                                       LauncherContext& ctx) {
    LauncherServices& services = ctx.services;
    HistoricFileState state;
    QString why;
    // An empty path, meaning downloadFilePath refused the parts, skips the existence check. exists
    // then stays 0, and the message names the plain concatenation instead.
    state.path = downloadFilePath(folder, symbol, extension, &why);
    int16_t exists = 0;
    if (!state.path.isEmpty()) ctx.cc.FileExister(state.path, exists);
    state.exists = exists != 0;
    if (!state.exists) {
        refuse(services,
               (state.path.isEmpty() ? folder + symbol + extension : state.path) +
                   QStringLiteral(" Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"),
               services.BeepOnOff);
        return state;
    }
    state.length = QFileInfo(state.path).size();
    // A zero-length file returns here, so lastDate stays none and unreadable stays false: it is
    // reported as empty, not as unreadable.
    if (state.length == 0) {
        refuse(services, QStringLiteral("File Exists, but no Data in it, Check Symbol"), services.BeepOnOff);
        return state;
    }
    services.UM(QStringLiteral("Reading Historic Data ") + state.path);
    QByteArray bytes;
    // A failed or too-large read also leaves lastDate empty, so it is marked unreadable just like
    // a last line without a date.
    if (readWholeFile(state.path, bytes)) state.lastDate = lastStoredDate(bytes);
    state.unreadable = !state.lastDate.has_value();
    return state;
}

void TrimDownloadedData(const QString& folder, const QString& symbol, const QString& extension, bool& failed,
                        const LauncherSettings& settings, LauncherContext& ctx) {
    LauncherServices& services = ctx.services;
    // Reset first, so the caller's earlier value never carries over. The missing-raw-file and
    // missing-folder cases below set it without any status message of their own.
    failed = false;
    const QString raw = downloadFilePath(folder, symbol, extension);
    int16_t rawExists = 0;
    if (!raw.isEmpty()) ctx.cc.FileExister(raw, rawExists);
    if (rawExists == 0) {
        failed = true;
        return;
    }
    bool folderExists = false;
    services.FolderExister(settings.ModifedOriginalDownloadPath, folderExists);
    if (!folderExists) {
        failed = true;
        return;
    }
    QString why;
    const QString modified = downloadFilePath(settings.ModifedOriginalDownloadPath, symbol, extension, &why);
    if (modified.isEmpty()) {
        refuse(services, why, services.ErrorBeepOnOff);
        failed = true;
        return;
    }
    // A failed copy would leave the previous download in the modified folder: rewriting and
    // appending that again would store old days twice.
    if (!services.CopySingleFile(raw, modified, true)) {
        failed = true;
        return;
    }
    // The rewriter works on the copy and sets failed itself; the raw download is not passed to it.
    TrimQuoteTableFile(modified, failed, symbol, settings.aDownLoadServer, settings, ctx);
}

HistoricAppend AppendModifiedToHistoric(const QString& symbol, const LauncherSettings& settings,
                                        LauncherContext& ctx) {
    HistoricAppend result;
    // With the switch off, the result is ok with zero counts, and nothing is read or written.
    if (settings.UpDateHistoricDataFolderOnOff == 0) return result;
    LauncherServices& services = ctx.services;
    // Shows the message with the error beep, marks ok false and returns the result as it stands.
    const auto fail = [&](const QString& message) {
        refuse(services, message, services.ErrorBeepOnOff);
        result.ok = false;
        return result;
    };
    QString why;
    const QString historic =
        downloadFilePath(settings.HistoricDataFolder, symbol, settings.FileExtension, &why);
    const QString modified =
        downloadFilePath(settings.ModifedOriginalDownloadPath, symbol, settings.FileExtension, &why);
    if (historic.isEmpty() || modified.isEmpty()) return fail(why);
    int16_t exists = 0;
    ctx.cc.FileExister(historic, exists);
    // A missing historic file is created first, so the read below finds it empty and every day of
    // the download counts as new.
    if (exists == 0) ctx.cc.FileCreater(historic);

    QByteArray modifiedBytes;
    if (const platform::FileRead read = readWholeFile(modified, modifiedBytes); !read)
        return fail(read.tooLarge() ? read.refusal
                                    : QStringLiteral("Could Not Read Modified Data : ") + modified);
    std::vector<QByteArray> lines = nonEmptyLines(modifiedBytes);
    if (lines.size() > static_cast<size_t>(kMaxModifiedLines)) lines.resize(kMaxModifiedLines);
    struct Day {
        int date;
        QByteArray line;
    };
    std::vector<Day> days;
    days.reserve(lines.size());
    // A single line without a date rejects the whole download before the historic file is read, so
    // nothing is ever partly appended.
    for (const QByteArray& line : lines) {
        const std::optional<int> date = priceLineDate(line);
        if (!date)
            return fail(QStringLiteral("Modified Data Holds A Line Without Date, Nothing Appended : ") +
                        modified);
        days.push_back({*date, line});
    }

    QByteArray historicBytes;
    if (const platform::FileRead read = readWholeFile(historic, historicBytes); !read)
        return fail(read.tooLarge() ? read.refusal
                                    : QStringLiteral("Could Not Read Historic Data : ") + historic);
    std::optional<int> last;
    // An empty historic file has no last date, and all its days are new. A non-empty one whose
    // last line has no date stops the append.
    if (!nonEmptyLines(historicBytes).empty()) {
        last = lastStoredDate(historicBytes);
        if (!last)
            return fail(
                QStringLiteral("Last Day Of Historic Data Has No Readable Date, Nothing Appended : ") +
                historic);
    }
    // Only days after the last stored one, oldest first and each date once: a download that
    // overlaps the history (a server that ignores the start date, a repeated run) adds nothing twice.
    std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.date < b.date; });
    QStringList newLines;
    // newest starts at the last stored date (0 for an empty file) and rises with each kept day.
    // The stable sort keeps equal dates in file order, so the first line of a date is kept and any
    // repeat counts as already stored. For a last stored day L and downloaded days L, D, D, E with
    // L < D < E, two are counted as stored, and D and E are appended.
    int newest = last.value_or(0);
    for (const Day& day : days) {
        if (day.date <= newest) {
            ++result.alreadyStored;
            continue;
        }
        newest = day.date;
        newLines << platform::fromFileBytes(day.line);
    }
    // appendPriceLines is called only when there is something to add; an empty addition still
    // reports ok.
    if (!newLines.isEmpty() && !appendPriceLines(historic, newLines))
        return fail(QStringLiteral("Could Not Append To Historic Data : ") + historic);
    result.appended = static_cast<int>(newLines.size());
    if (result.alreadyStored > 0)
        ctx.cc.CCMessage(QStringLiteral("Days already stored, not appended again for ") +
                             symbolUpper(symbol) + QStringLiteral(" :") + vb::str(result.alreadyStored),
                         0, 0);

    QString shown;
    // shown stays empty when both view options are off or the file cannot be read.
    ReadFileForDisplay(settings.ShowHistoric, settings.ShowSequenz, historic, shown);
    ShowLastDownloadData(settings.ShowHistoric, settings.ShowSequenz, shown, symbolUpper(symbol),
                         QStringLiteral("Historical Data for : "), ctx);
    return result;
}

// Scans every line and keeps the smallest date, so an unsorted file still gives its oldest day.
// Lines without a date are skipped here, whereas AppendModifiedToHistoric refuses them.
std::optional<int> firstPriceFileDate(const QString& path) {
    QByteArray bytes;
    if (!readWholeFile(path, bytes)) return std::nullopt;
    std::optional<int> first;
    for (const QByteArray& line : nonEmptyLines(bytes)) {
        const std::optional<int> date = priceLineDate(line);
        if (date && (!first || *date < *first)) first = date;
    }
    return first;
}
