#pragma once
// The fundamentals download: one web page per ticked symbol of the list, fetched from the
// fundamentals service (its address is kept with the quote servers' and is empty until the user
// sets it) over the downloader's transfer, and stored unchanged as one file per symbol.
#include "launcher/download_run.h"
#include "launcher/quote_request.h"
#include <QString>
#include <functional>

struct LauncherContext;
struct LauncherSettings;
struct LauncherState;

// The folder of the fundamentals pages, inside the program folder, ending with a separator.
QString fundamentalsFolder();

// BuildFundamentalsUrl: the service address, its page path "/p/", the symbol's first character,
// "/", the symbol in lower case and ".html"; blanks removed, both parts percent-encoded. No address
// for an empty or non-http service address, one with a query, or a symbol without characters.
QuoteAddress BuildFundamentalsUrl(const QString& serviceAddress, const QString& symbol);

// DownloadFundamentals: address, request with retries, file of one symbol. Completed when the page
// was stored; Failed (the reason is on the status line) or Stopped (its request was stopped in hand)
// when nothing was, and an earlier page of the symbol is then kept.
SymbolOutcome DownloadFundamentals(const QString& symbol, LauncherSettings& settings, LauncherContext& ctx);

// The run of the "Download Fundamentals" button over the ticked symbols in list order;
// `enableControls` disables the download controls for the run and enables them again after it;
// `stopped`, asked after each symbol, ends the run there when true (its window is closing): the
// run's last status names the stop, the symbol whose request was stopped and the ticked symbols never
// tried. The number of ticked symbols whose page failed (a stopped or untried one is no failure);
// -1, with nothing changed, when another download runs.
int RunFundamentalsDownload(LauncherSettings& settings, LauncherState& state, LauncherContext& ctx,
                            const std::function<void(bool)>& enableControls,
                            const std::function<bool()>& stopped = {});
