#pragma once
// The price file of one symbol: one day per line, oldest first, nine comma-separated fields
// (symbol, interval "D", date yyyymmdd, open, high, low, close, volume, others), CR LF after every
// line. The downloader keeps three files per symbol, each named folder + symbol + extension: the
// raw download, the modified file (the days of the latest download) and the cumulative historic file.
#include "platform/files.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// One day as the rewriters read it from a quote table.
struct PriceDay {
    int date = 0; // yyyymmdd
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
    double others = 0;
};

// False, with the reason, for a day no reader could use: a date that is no calendar day, a value
// that is not a finite number or whose number-to-text form does not read back as one, a high
// below the low.
bool checkPriceDay(const PriceDay& day, QString& why);

// The symbol as the first field of a line: upper case, without blanks. Empty when the symbol cannot
// be a field (nothing is left, or it holds a comma, a double quote, a control character or a
// character beyond the single-byte set).
QString priceFileSymbol(const QString& symbol);

// A price-file line with every number in the number-to-text form (leading blank when not negative).
QString priceFileLine(const QString& fileSymbol, const PriceDay& day);

// A file extension the downloader joins to a symbol: a dot and 1 to 5 letters or digits.
bool isDownloadFileExtension(const QString& extension);
// folder + symbol + extension, or an empty text (and the reason) when the symbol could leave its
// folder or holds a control character, the extension is not a plain one, or the folder is empty.
QString downloadFilePath(const QString& folder, const QString& symbol, const QString& extension,
                         QString* why = nullptr);

// A text file as the rewriters and the last-download view read it: lines end at CR or CR LF, both
// dropped, and are joined with nothing between them; an LF on its own stays in the text.
QByteArray joinedBytes(const QByteArray& fileBytes);
QString joinedText(const QByteArray& fileBytes);

// The most a price file of the launcher holds, downloaded or historic: the days of a downloaded
// table, each on a line no longer than a price record's.
inline constexpr platform::ReadLimit kLauncherPriceFileLimit = platform::priceFileLimit(32000);

// Appends lines (CR LF after each) to a price file the user keeps: the whole new file is written
// beside the old one and renamed over it, so a failure leaves the old file as it was. A missing
// file is created. The file as it was read, false when it cannot be read or written.
platform::FileRead appendPriceLines(const QString& path, const QStringList& lines);
