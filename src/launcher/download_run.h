#pragma once
// The launcher's download run: every ticked symbol of the list, in list order, updated from the
// day after its last stored day; symbols that are up to date or out of use are skipped; a symbol
// that fails is reported and the run goes on with the next.
#include "platform/vbtext.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QuoteTransfer;
class SymbolList;
struct LauncherContext;
struct LauncherSettings;

// What a run needs of the launcher window besides LauncherHost.
class DownloadRunWindow {
public:
    virtual ~DownloadRunWindow() = default;
    // EnableDownloadControls: the run's buttons, folder boxes and list buttons.
    virtual void EnableDownloadControls(bool enabled) = 0;
    virtual void showCurrentSymbol(int index) = 0; // the list shows entry `index` as its current one
    virtual void showStartDate() = 0;              // the start boxes show StartDay, StartMonth, StartYear
    virtual void showEndDay() = 0;                 // the end-day box shows EndDay
    virtual void showActiveServer() = 0;           // the active-server label (SelectActiveServer)
    virtual void showSocketInfo() = 0;             // the monitor box, by GeneralMonitorOnOff
};

// Stopped: the symbol's request was stopped in hand (its window is closing); no failure of the symbol.
enum class SymbolOutcome { Completed, UpToDate, OutOfUse, Failed, Stopped };

struct SymbolResult {
    QString symbol;
    SymbolOutcome outcome = SymbolOutcome::Failed;
    QString reason; // why it failed or was skipped
    int appended = 0;
};

struct DownloadRunResult {
    std::vector<SymbolResult> symbols; // the selected symbols, in list order
    // Why the run ended before its first symbol (another download running, no server to ask);
    // empty for a run that went through the list.
    QString notStarted;
    // The run was stopped before the end of the list; the ticked symbols after the one in hand were
    // never tried.
    bool stopped = false;
    QStringList notTried;
    bool anyCompleted() const;
    // At least one symbol, and every one of them failed: nothing was up to date or updated.
    bool allFailed() const;
    QStringList failed() const;
    QStringList stoppedInHand() const;
};

class DownloadRun {
public:
    DownloadRun(LauncherContext& ctx, DownloadRunWindow& window, LauncherSettings& settings,
                QuoteTransfer& transfer, vb::DateSerial today)
        : ctx_(ctx), window_(window), s_(settings), transfer_(transfer), today_(today) {}

    // Asked after each symbol: true ends the run there (its window is closing).
    std::function<bool()> stopped;

    // The "Download" run over the ticked entries of `list` (without the after-download chain).
    // Refused while another download runs; without a server to ask it ends before the list, with
    // nothing created and its reason on the status line.
    DownloadRunResult downloadAllSelectedSymbols(SymbolList& list);
    // "Download Single Symbol": the symbol as typed; refused and ended as the run above.
    SymbolResult downloadSingleSymbol(const QString& symbol);
    // The pipeline of one symbol.
    SymbolResult DownloadSymbol(const QString& symbol);

    // The update decision: true (skip) for a symbol that is up to date, out of use or whose
    // history cannot be read or kept; sets the start date of the request otherwise.
    bool CheckHistoricDataForUpdate(const QString& symbol, SymbolResult& result);
    // The up-to-date test against the end date; `lastDate` yyyymmdd, none for no stored day.
    bool CheckHistoricUpToDate(std::optional<int> lastDate, const QString& symbol);

    // "Reset Log": empties the quick list of successful downloads.
    void ResetQuickSuccessList();
    // The quick-list writer: the symbol's record gets the end date as yyyymmdd.
    void UpdateQuickSuccessList(const QString& symbol);

private:
    // Why no server can be asked (reported with its beep), or an empty text.
    QString serverProblem();
    void reportGap(const QString& symbol, const QString& modifiedPath);

    LauncherContext& ctx_;
    DownloadRunWindow& window_;
    LauncherSettings& s_;
    QuoteTransfer& transfer_;
    vb::DateSerial today_;
    std::optional<int> requestedStartAfterHistory_; // the start date of an update of stored days
    QString createdHistoric_; // the history file made empty for the symbol in hand, which had none
};

// The end date of the settings as yyyymmdd (EndDay 0 counts as 1).
int endDateNumber(const LauncherSettings& settings);
