/*
 * Runs symbol downloads for the launcher and reports their outcome. downloadAllSelectedSymbols and
 * downloadSingleSymbol refuse to start while another download is running or while no quote server
 * is usable. Otherwise they hold a DownloadScope and keep the download controls disabled around
 * DownloadSymbol. DownloadSymbol first checks the historic file, which may move the start date or
 * skip the symbol. It then builds the address, fetches with retries, stores and rewrites the raw
 * file, reports a gap and appends to the history, recording one outcome per symbol. These results
 * feed the summary line and the central messages; the quick success list is kept separately.
 */
#include "launcher/download_run.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "launcher/historic_update.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_operation.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_startup.h"
#include "launcher/price_file.h"
#include "launcher/quote_request.h"
#include "launcher/symbol_list.h"
#include "platform/files.h"
#include "platform/system.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
using vb::dateNumber;
// Splits the number by integer division: 12345678 gives year 1234, month 123456 % 100 = 56 and day
// 78.
vb::DateSerial dateOfNumber(int yyyymmdd) {
    return vb::dateSerial(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}
QString twoDigits(int value) {
    // Pads to two digits: 7 gives "07", while 12 stays "12".
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}
} // namespace

bool DownloadRunResult::anyCompleted() const {
    return std::any_of(symbols.begin(), symbols.end(),
                       [](const SymbolResult& r) { return r.outcome == SymbolOutcome::Completed; });
}

bool DownloadRunResult::allFailed() const {
    // A run with no symbols does not count as all failed, so a run with nothing ticked does not
    // report that no symbol was updated.
    return !symbols.empty() && std::all_of(symbols.begin(), symbols.end(), [](const SymbolResult& r) {
        return r.outcome == SymbolOutcome::Failed;
    });
}

namespace {
QStringList symbolsWith(const std::vector<SymbolResult>& symbols, SymbolOutcome outcome) {
    QStringList out;
    for (const SymbolResult& r : symbols)
        if (r.outcome == outcome) out << r.symbol;
    return out;
}
} // namespace

QStringList DownloadRunResult::failed() const {
    return symbolsWith(symbols, SymbolOutcome::Failed);
}

QStringList DownloadRunResult::stoppedInHand() const {
    return symbolsWith(symbols, SymbolOutcome::Stopped);
}

// An end day of 0 counts as day 1, giving a yyyymmdd number that compares directly with stored
// dates: year Y, month 3, day 0 gives Y * 10000 + 301.
int endDateNumber(const LauncherSettings& s) {
    const int day = s.EndDay == 0 ? 1 : s.EndDay;
    return s.EndYear * 10000 + s.EndMonth * 100 + day;
}

QString DownloadRun::serverProblem() {
    // Without a server to ask, every symbol would fail; its history file would be made all the same.
    const QString problem = quoteServerProblem(s_);
    // The active server is shown whether or not a problem was found.
    window_.showActiveServer();
    if (!problem.isEmpty()) refuse(ctx_.services, problem, ctx_.services.ErrorBeepOnOff);
    return problem;
}

DownloadRunResult DownloadRun::downloadAllSelectedSymbols(SymbolList& list) {
    LauncherServices& services = ctx_.services;
    DownloadRunResult result;
    // The refusal happens before anything is shown or changed; a non-empty notStarted makes the
    // after-download chain do nothing.
    if (refuseWhileDownloading(services)) {
        result.notStarted = downloadBusyText();
        return result;
    }
    services.UM(QStringLiteral("Process Started: Downloading All Selected Symbols ..."));
    result.notStarted = serverProblem();
    if (!result.notStarted.isEmpty()) return result;
    // The scope is held until the function returns, across all the event pumping in the loop
    // below.
    const DownloadScope running;
    window_.EnableDownloadControls(false);
    // count is fixed at the start, while list.count() is checked again for each entry because the
    // list can change while events are pumped.
    const int count = list.count();
    for (int i = 0; i < count; ++i) {
        // The list stays usable while the run waits for answers: an entry unticked (or a list
        // loaded anew) meanwhile counts as it stands when its turn comes.
        if (i < list.count() && list.ticked(i)) {
            list.setCurrentIndex(i);
            window_.showCurrentSymbol(i);
            const QString symbol = list.text(i);
            result.symbols.push_back(DownloadSymbol(symbol));
            // The progress bar is updated only when progressPercent gives a value for this
            // position.
            if (const std::optional<double> p = progressPercent(i, count))
                ctx_.window.showProgress(progressCaption(*p), *p);
        }
        // Events are pumped after every entry, ticked or not, so user input, including a stop
        // request, is handled between symbols.
        platform::pumpEvents();
        if (stopped && stopped()) {
            result.stopped = true;
            // Only entries after the current one that are ticked and lie within both the old and
            // the current length are listed as not tried; the current symbol already has its own
            // result.
            for (int j = i + 1; j < std::min(count, list.count()); ++j)
                if (list.ticked(j)) result.notTried << list.text(j);
            break;
        }
    }
    // A stopped run did not reach the end of the list: the bar does not say it did.
    if (const std::optional<double> p = progressPercent(count, count); p && !result.stopped)
        ctx_.window.showProgress(progressCaption(*p), *p);
    window_.EnableDownloadControls(true);
    const QLatin1String separator(", ");
    // The summary starts as Stopped or Completed and then gains one section each for failed,
    // stopped and untried symbols, each also sent as a central message.
    QString done = result.stopped
                       ? QStringLiteral("Downloading All Selected Symbols, Process Stopped - System Ready")
                       : QStringLiteral("Downloading All Selected Symbols, Process Completed - System Ready");
    const QStringList failed = result.failed();
    if (!failed.isEmpty()) {
        done += QStringLiteral(". Failed Symbols : ") + failed.join(separator);
        ctx_.cc.CCMessage(QStringLiteral("Download failed for : ") + failed.join(separator), 0, 0);
    }
    if (const QStringList inHand = result.stoppedInHand(); !inHand.isEmpty()) {
        done += QStringLiteral(". Stopped Symbol : ") + inHand.join(separator);
        ctx_.cc.CCMessage(QStringLiteral("Download stopped for : ") + inHand.join(separator), 0, 0);
    }
    if (!result.notTried.isEmpty()) {
        done += QStringLiteral(". Symbols Not Tried : ") + result.notTried.join(separator);
        ctx_.cc.CCMessage(QStringLiteral("Download stopped, not tried : ") + result.notTried.join(separator),
                          0, 0);
    }
    services.UM(done);
    return result;
}

SymbolResult DownloadRun::downloadSingleSymbol(const QString& symbol) {
    LauncherServices& services = ctx_.services;
    SymbolResult refused;
    refused.symbol = symbol;
    if (refuseWhileDownloading(services)) {
        refused.reason = downloadBusyText();
        return refused;
    }
    services.UM(QStringLiteral("Process Started: Downloading Single Symbol ..."));
    refused.reason = serverProblem();
    if (!refused.reason.isEmpty()) return refused;
    const DownloadScope running;
    window_.EnableDownloadControls(false);
    // Unlike the list run, a single symbol is downloaded even if it is not ticked, and its result
    // is returned whatever the outcome.
    SymbolResult result = DownloadSymbol(symbol);
    window_.EnableDownloadControls(true);
    services.UM(result.outcome == SymbolOutcome::Stopped
                    ? QStringLiteral("Downloading Single Symbol, Process Stopped - System Ready")
                    : QStringLiteral("Downloading Single Symbols, Process Completed - System Ready"));
    return result;
}

SymbolResult DownloadRun::DownloadSymbol(const QString& symbol) {
    LauncherServices& services = ctx_.services;
    SymbolResult result;
    result.symbol = symbol;
    // fail fills result and returns it by value, so each early exit reads as return fail(reason)
    // with the outcome set to Failed.
    const auto fail = [&](const QString& reason) {
        result.outcome = SymbolOutcome::Failed;
        result.reason = reason;
        return result;
    };
    window_.showSocketInfo();
    // The addresses may have been changed while the run waited: no history file is made for a
    // symbol that no server can be asked for.
    const QString problem = quoteServerProblem(s_);
    if (!problem.isEmpty()) {
        refuse(services, problem, services.ErrorBeepOnOff);
        return fail(problem);
    }
    // True means the symbol is skipped, with result already set to UpToDate, OutOfUse or Failed by
    // the check.
    if (CheckHistoricDataForUpdate(symbol, result)) return result;

    const QuoteAddress address = BuildDownloadUrl(symbol, s_);
    window_.showActiveServer();
    if (!address.ok()) {
        refuse(services, address.failure, services.ErrorBeepOnOff);
        return fail(address.failure);
    }
    const QuoteResponse response = transfer_.DownloadWithRetries(address.address, symbol, s_, ctx_);
    if (response.stopped) {
        // The empty history made for this request goes with it: the symbol had none before.
        if (!createdHistoric_.isEmpty()) {
            const QFileInfo made(createdHistoric_);
            // The file is removed only while it is still a plain empty file, so a file that has
            // gained data, or that has been replaced by a link or a folder, stays.
            if (made.isFile() && !made.isSymLink() && made.size() == 0) QFile::remove(createdHistoric_);
        }
        result.outcome = SymbolOutcome::Stopped;
        result.reason = response.failure;
        return result;
    }
    if (!response.ok) return fail(response.failure);
    // Without a stored raw file, the rewrite would work on an older download of the symbol.
    if (!WriteOriginalDownload(s_.OriginalDownLoadPath, symbol, s_.FileExtension, response.text, ctx_))
        return fail(QStringLiteral("raw download not stored"));

    bool failed = false;
    // The rewrite reports failure through the out-parameter rather than a return value.
    TrimDownloadedData(s_.OriginalDownLoadPath, symbol, s_.FileExtension, failed, s_, ctx_);
    if (failed) return fail(QStringLiteral("table not rewritten"));
    // The gap is checked on the rewritten file, the one whose days are about to be appended.
    reportGap(symbol, downloadFilePath(s_.ModifedOriginalDownloadPath, symbol, s_.FileExtension));

    const HistoricAppend appended = AppendModifiedToHistoric(symbol, s_, ctx_);
    if (!appended.ok) return fail(QStringLiteral("historic data not updated"));
    result.appended = appended.appended;
    result.outcome = SymbolOutcome::Completed;
    services.UM(QStringLiteral("Downloading Data for : ") + symbol + QStringLiteral(", Completed"));
    return result;
}

void DownloadRun::reportGap(const QString& symbol, const QString& modifiedPath) {
    // Runs only when CheckHistoricDataForUpdate requested a start right after existing history; a
    // new history has no such start to compare against.
    if (!requestedStartAfterHistory_ || modifiedPath.isEmpty()) return;
    const std::optional<int> first = firstPriceFileDate(modifiedPath);
    if (!first || *first <= *requestedStartAfterHistory_) return;
    // Days without trading (weekends) before the first day are no gap; a missing weekday is.
    bool missingWeekday = false;
    // Walks each day from the requested start up to the day before the first one received. For
    // example, a request from a Friday with Monday as the first day received finds the Friday
    // missing and reports a gap, while a request from a Saturday finds only weekend days and
    // reports none.
    for (vb::DateSerial d = dateOfNumber(*requestedStartAfterHistory_); d < dateOfNumber(*first); d += 1) {
        const int weekday = vb::weekday(d);
        if (weekday != 1 && weekday != 7) missingWeekday = true;
    }
    if (!missingWeekday) return;
    const QString message = QStringLiteral("Gap In Data For ") + symbol +
                            QStringLiteral(": Requested From ") +
                            QString::number(*requestedStartAfterHistory_) +
                            QStringLiteral(", First Day Received ") + QString::number(*first);
    ctx_.services.UM(message);
    ctx_.cc.CCMessage(message, 0, 0);
    ctx_.services.beepIfOn();
}

bool DownloadRun::CheckHistoricDataForUpdate(const QString& symbol, SymbolResult& result) {
    LauncherServices& services = ctx_.services;
    // Both values are reset for each symbol, so the previous symbol's requested start or created
    // file cannot affect this one.
    requestedStartAfterHistory_.reset();
    createdHistoric_.clear();
    // With the historic update switched off, the start date in the settings is used as it stands.
    if (s_.UpDateHistoricDataFolderOnOff == 0) return false;
    const HistoricFileState state =
        ReadLastHistoricDate(s_.HistoricDataFolder, symbol, s_.FileExtension, ctx_);
    const auto skip = [&](SymbolOutcome outcome, const QString& reason) {
        result.outcome = outcome;
        result.reason = reason;
        return true;
    };
    if (state.unreadable) {
        // Its last day cannot be known: requesting anything could store days twice or leave a gap.
        const QString message =
            QStringLiteral("Historic Data Has No Readable Last Date, Symbol Skipped : ") + state.path;
        refuse(services, message, services.ErrorBeepOnOff);
        return skip(SymbolOutcome::Failed, message);
    }
    if (CheckHistoricUpToDate(state.lastDate, symbol))
        return skip(SymbolOutcome::UpToDate, QStringLiteral("up to date"));
    // hasDays needs an existing, non-empty file with a readable last date; anything else starts a
    // new history below.
    const bool hasDays = state.exists && state.length > 0 && state.lastDate;
    if (hasDays) {
        // The request starts the day after the last stored day, and the settings' start fields are
        // overwritten so that the address built later uses it.
        const vb::DateSerial start = dateOfNumber(*state.lastDate) + 1;
        s_.StartDay = static_cast<int16_t>(vb::day(start));
        s_.StartMonth = static_cast<int16_t>(vb::month(start));
        s_.StartYear = static_cast<int16_t>(vb::year(start));
        requestedStartAfterHistory_ = dateNumber(start);
        if (s_.FilterOutOfUseSymboles == 1) {
            if (s_.EndDay == 0) {
                s_.EndDay = 1;
                window_.showEndDay();
            }
            // An end date that names no real day (31 April) gives no out-of-use test.
            if (vb::isValidDate(s_.EndYear, s_.EndMonth, s_.EndDay)) {
                const vb::DateSerial end = vb::dateSerial(s_.EndYear, s_.EndMonth, s_.EndDay);
                // end - start counts days. With a period setting of 30, a start 30 or more days
                // before the end date marks the symbol as out of use.
                if (end - start >= s_.OutOfUseSymbolesPeriodes) {
                    refuse(
                        services,
                        QStringLiteral(
                            "Skiped, No Date For More Then 30 Periodes. Check Symbol; Probably Out Of Use"),
                        services.BeepOnOff);
                    window_.showStartDate();
                    return skip(SymbolOutcome::OutOfUse, QStringLiteral("out of use"));
                }
            }
        }
    } else {
        // A missing or empty history starts anew, HistoricPeriodeLenght days back - but only in the
        // historic folder the user set: no file is made anywhere else.
        bool folderExists = false;
        // FolderExister is asked only when the state has a path; an empty path leaves folderExists
        // false, so the symbol fails.
        if (!state.path.isEmpty()) services.FolderExister(s_.HistoricDataFolder, folderExists);
        if (!folderExists) {
            const QString message =
                s_.HistoricDataFolder + QStringLiteral(" Does Not Exist. Create And/Or Enter "
                                                       "Correct Value");
            refuse(services, message, services.ErrorBeepOnOff);
            return skip(SymbolOutcome::Failed, message);
        }
        ctx_.cc.FileCreater(state.path);
        // Only a file that did not exist before is remembered, so a stopped request removes just
        // what this run created and keeps an empty file that was already there.
        if (!state.exists) createdHistoric_ = state.path;
        // The start is set to HistoricPeriodeLenght days before today_.
        s_.setStartDateFromPeriodLength(today_);
    }
    window_.showStartDate();
    return false;
}

bool DownloadRun::CheckHistoricUpToDate(std::optional<int> lastDate, const QString& symbol) {
    // An end day of 0 is written back as 1 in the settings themselves, not only used for this
    // comparison.
    if (s_.EndDay == 0) s_.EndDay = 1;
    // The symbol is up to date when the end date is at or before the last stored date; with no
    // last date it always goes ahead.
    if (!lastDate || endDateNumber(s_) > *lastDate) return false;
    ctx_.services.UM(
        QStringLiteral(
            "Last Date In Historic Data Base is Up To Date or Better. No Reason To Proceed With Symbol ") +
        symbol);
    return true;
}

void DownloadRun::ResetQuickSuccessList() {
    ctx_.cc.FileCreater(quickUpdateListPath());
    ctx_.services.UM(QStringLiteral("Quick Succesfull Download List as been Reseted"));
}

void DownloadRun::UpdateQuickSuccessList(const QString& symbol) {
    if (s_.QuickSucessDownloadListOnOff == 0) return;
    LauncherServices& services = ctx_.services;
    services.UM(QStringLiteral("Quick Successfull Download List T2 Lunch ..."));
    // At most 10000 symbol/date pairs are read, so a rewrite keeps only those first records.
    constexpr int kMaxRecords = 10000;
    const QString path = quickUpdateListPath();
    QStringList symbols;
    QStringList dates;
    QByteArray bytes;
    if (const platform::FileRead read = platform::readFileBytes(path, bytes, platform::kListFileLimit);
        read) {
        SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        std::string_view first;
        std::string_view second;
        while (symbols.size() < kMaxRecords && reader.next(first)) {
            // A symbol without a following item gets an empty date, so an odd number of items
            // still gives one pair per symbol.
            if (!reader.next(second)) second = {};
            symbols << reader.text(first);
            dates << reader.text(second);
        }
    }
    // The date written is the end date as yyyymmdd: end month 3 and day 5 give the suffix 0305
    // after the year.
    const QString dateText = QString::number(s_.EndYear) + twoDigits(s_.EndMonth) + twoDigits(s_.EndDay);
    const auto record = [](QString sym, QString date) {
        QString line = sym + QLatin1Char(',') + date;
        // Spaces are removed from the whole record, including any inside the symbol.
        line.remove(QLatin1Char(' '));
        return line;
    };
    // Only the first record with a matching symbol gets the new date, and the whole list is then
    // rewritten atomically; with no match, a new record is appended.
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        if (symbols[i] != symbol) continue;
        dates[i] = dateText;
        QStringList lines;
        for (qsizetype j = 0; j < symbols.size(); ++j)
            lines << record(symbols[j], dates[j]);
        if (!platform::writeLinesAtomic(path, lines))
            refuse(services, platform::writeFailureText(QStringLiteral("Could Not Write : ") + path, path),
                   services.ErrorBeepOnOff);
        // The rewrite returns here, so the finish message appears only after an append.
        return;
    }
    services.FileOpenForAppend(path, record(symbol, dateText));
    services.UM(QStringLiteral("Quick Successfull Download List T2 Finish"));
}
