#pragma once
// The historic update of one symbol: the date of the last stored day (which decides the days to
// request), the rewrite of the raw download in the modified-download folder, and the append of the
// new days to the symbol's historic price file.
#include <QByteArray>
#include <QString>
#include <optional>

struct LauncherContext;
struct LauncherSettings;

// The date (yyyymmdd) of a price-file line: its third item, when it names a calendar day.
std::optional<int> priceLineDate(const QByteArray& line);

struct HistoricFileState {
    bool exists = false;         // a file (not a folder) of that path exists
    qint64 length = 0;           // its length in bytes
    std::optional<int> lastDate; // yyyymmdd of its last day; none for a missing or empty file
    bool unreadable = false;     // it holds data, but its last day has no readable date
    QString path;
};

// ReadLastHistoricDate: the state of folder + symbol + extension, with the status messages of a
// missing file, an empty file and the read. The last date is the last line's, whatever the dates
// of the lines before it.
HistoricFileState ReadLastHistoricDate(const QString& folder, const QString& symbol, const QString& extension,
                                       LauncherContext& ctx);

// TrimDownloadedData: copies the raw download (folder + symbol + extension) into the modified-
// download folder and rewrites the copy by the active server's rewriter. `failed` is set when the
// raw file or the modified-download folder is missing, the copy fails (the rewriter then never
// sees an older download) or the rewriter refuses the table.
void TrimDownloadedData(const QString& folder, const QString& symbol, const QString& extension, bool& failed,
                        const LauncherSettings& settings, LauncherContext& ctx);

struct HistoricAppend {
    bool ok = true;
    int appended = 0;      // days added to the historic file
    int alreadyStored = 0; // days of the download not newer than the last stored day
};

// AppendModifiedToHistoric: with UpDateHistoricDataFolderOnOff 1, appends the days of the modified
// file that are newer than the last stored day, oldest first, each date once, to the historic file
// (created when missing; written whole through a temporary file), then shows the historic stage.
// A modified file with a line that is no price-file day, or a historic file whose last day cannot
// be read, appends nothing and is reported: ok is false.
HistoricAppend AppendModifiedToHistoric(const QString& symbol, const LauncherSettings& settings,
                                        LauncherContext& ctx);

// The date of the first (oldest) day of a price file; none when it holds no readable day.
std::optional<int> firstPriceFileDate(const QString& path);
