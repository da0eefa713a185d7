/*
 * Reads one price file into the reader's reusable series and turns it into one row of the market
 * viewer grid. ReadPriceFileSummary first checks that the file exists and is not empty. It then
 * reads all its bytes under a size limit, and readRecords parses them item by item into the series
 * at indexes 1 to ScanRecordCounter. Next it takes the date from the last record and computes the
 * figures on a copy of the breadth summary, which it keeps only if the whole computation succeeds.
 * writeMarketViewerRow then lays the result into the grid's 19 cells, and the small helpers give
 * alternating row colours and the progress bar's value and caption.
 */
#include "viewers/market_viewer/market_viewer_scan.h"
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QFileInfo>

// Built once on first call; title i names grid column i as filled by writeMarketViewerRow, so a
// change in order here must also be made there.
const QStringList& marketViewerTitles() {
    static const QStringList titles = {"Symbol",
                                       "Date",
                                       "Open",
                                       "High",
                                       "Low",
                                       "Close",
                                       "Previouse Close",
                                       "% Change",
                                       "Point Change",
                                       "Volume",
                                       "Average Volume",
                                       "+- Average Volume",
                                       "52 - Week High",
                                       "52 - Week Low",
                                       "Six Month Price Gain Loss In %",
                                       "SRSI 14 Periodes",
                                       "Wilders Volatility 52 Weeks % Part",
                                       "Rank",
                                       "File Length"};
    return titles;
}

namespace {

// The folder value is a prefix; folders written the Windows way still name a folder here.
QString joinedPath(const QString& folder, const QString& name, const QString& extension) {
    // Works on a copy so the caller's folder text is untouched; no separator is added, so the
    // folder must already end with one (for example "C:\data\" + "IBM" + ".csv" gives
    // "C:/data/IBM.csv").
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return f + name + extension;
}

// The date of the latest record from its yyyymmdd number: year, month and day texts joined with "/".
bool dateOfRecord(double yyyymmdd, double& date) {
    // Digits 0-3 are taken as the year, 4-5 as the month and 6-7 as the day; a number with fewer
    // than eight digits yields short pieces, and if dateValue then rejects the text the file is
    // counted as bad.
    const QString digits = vb::cstr(yyyymmdd);
    const QString text =
        digits.mid(0, 4) + QLatin1Char('/') + digits.mid(4, 2) + QLatin1Char('/') + digits.mid(6, 2);
    bool ok = false;
    date = vb::dateValue(text, &ok);
    return ok;
}

// A value that is neither below nor above zero, NaN included, gets colour 0.
int signColour(double v) {
    if (v < 0) return 12;
    if (v > 0) return 2;
    return 0;
}

} // namespace

bool PriceFileSummaryReader::readRecords(const QByteArray& bytes) {
    // The reader views the bytes without copying them, so `bytes` must stay alive for the whole
    // loop.
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // Reading resumes at the position pastPriceFileHeader returns, given a test that is true when
    // an item reads as a number.
    reader.resumeAt(pastPriceFileHeader(reader, [](std::string_view item) {
        double date = 0;
        return numberFromItem(item, date);
    }));
    // Each record is nine items; only items 2 to 7 (date, open, high, low, close, volume) are
    // converted, and the rest are read and dropped.
    std::string_view item[9];
    // Indexes up to kScanSeriesUpperBound are written, so each series array must hold at least
    // that many entries plus one.
    double* date = series.date.data();
    double* open = series.open.data();
    double* high = series.high.data();
    double* low = series.low.data();
    double* close = series.close.data();
    double* volume = series.volume.data();
    while (!reader.atEnd()) {
        // The counter is raised before storing, so records land at indexes 1..n, index 0 is never
        // written here, and after the loop the counter is the record count.
        ++ScanRecordCounter;
        if (ScanRecordCounter > kScanSeriesUpperBound) return false;
        // A record cut short at the end of the data fails the whole read, not just that record.
        for (std::string_view& it : item)
            if (!reader.next(it)) return false;
        double d, o, h, l, c, v;
        if (!numberFromItem(item[2], d) || !numberFromItem(item[3], o) || !numberFromItem(item[4], h) ||
            !numberFromItem(item[5], l) || !numberFromItem(item[6], c) || !numberFromItem(item[7], v))
            return false;
        // A zero volume is stored as 1, so no record in the series carries volume 0.
        if (v == 0) v = 1;
        const int i = ScanRecordCounter;
        date[i] = d;
        open[i] = o;
        high[i] = h;
        low[i] = l;
        close[i] = c;
        volume[i] = v;
    }
    return true;
}

PriceFileSummary PriceFileSummaryReader::ReadPriceFileSummary(const QString& folder, const QString& fileName,
                                                              const QString& extension,
                                                              MarketBreadthSummary& summary) {
    PriceFileSummary out;
    const QString path = joinedPath(folder, fileName, extension);
    LauncherServices& launcher = launcherServices();
    // Reports the text through the message line, with the error-beep switch for read errors and
    // the plain beep switch for a missing or empty file. It then marks the result bad, adds 1 to
    // BadFileCounter and returns whatever `out` holds so far, such as fileLength.
    const auto bad = [&](const QString& text, bool errorSwitch) {
        refuse([this](const QString& shown) { say(shown); }, text,
               errorSwitch ? launcher.ErrorBeepOnOff : launcher.BeepOnOff);
        out.badFile = true;
        centralCalculation().ADD(summary.BadFileCounter, 1);
        return out;
    };

    int16_t exists = 0;
    centralCalculation().FileExister(path, exists);
    if (exists == 0)
        return bad(
            path + QLatin1String(" Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"),
            false);
    out.fileLength = static_cast<double>(QFileInfo(path).size());
    if (out.fileLength == 0)
        return bad(QStringLiteral("File Exists, but no Data in it, Check Symbol"), false);

    // readRecords continues from the counter, so without this reset a second file would be stored
    // after the first file's records.
    ScanRecordCounter = 0;
    say(QLatin1String("Reading Historic Data ") + path);
    const QString dataError = QLatin1String("Server File Data Error In File : ") + path;
    QByteArray bytes;
    const platform::FileRead read =
        platform::readFileBytes(path, bytes, platform::priceFileLimit(kScanSeriesUpperBound));
    if (read.tooLarge()) return bad(read.refusal, true);
    if (!read || !readRecords(bytes) || ScanRecordCounter < 1) return bad(dataError, true);
    // The date shown is that of the last record read, at index ScanRecordCounter.
    if (!dateOfRecord(series.date[static_cast<size_t>(ScanRecordCounter)], out.date))
        return bad(dataError, true);

    // The breadth counters change only when every figure could be held: a file that fails here
    // gets no row and counts as a bad file alone.
    MarketBreadthSummary counted = summary;
    try {
        // Any FigureError is caught below, and `counted` is then dropped with the rest of the
        // failed attempt.
        out.figures = computeMarketViewerFigures(series, ScanRecordCounter, work, counted, message,
                                                 [&launcher] { launcher.errorBeep(); });
    } catch (const FigureError&) {
        return bad(dataError, true);
    }
    summary = counted;
    return out;
}

void writeMarketViewerRow(FlexGrid& grid, int row, const QString& fileName, const PriceFileSummary& s,
                          int backColour) {
    const MarketViewerFigures& f = s.figures;
    // Cells follow marketViewerTitles column by column; cells that are not sign-coloured get fore
    // colour 0.
    GridCellWriter(grid, row, 0, fileName, 0, backColour);
    GridCellWriter(grid, row, 1, vb::dateText(s.date), 0, backColour);
    GridCellWriter(grid, row, 2, f.open, 0, backColour);
    GridCellWriter(grid, row, 3, f.high, 0, backColour);
    GridCellWriter(grid, row, 4, f.low, 0, backColour);
    GridCellWriter(grid, row, 5, f.close, 0, backColour);
    GridCellWriter(grid, row, 6, f.previousClose, 0, backColour);
    GridCellWriter(grid, row, 7, f.percentChange, signColour(f.percentChange), backColour);
    GridCellWriter(grid, row, 8, f.pointChange, signColour(f.pointChange), backColour);
    GridCellWriter(grid, row, 9, f.volume, 0, backColour);
    GridCellWriter(grid, row, 10, f.averageVolume, 0, backColour);
    GridCellWriter(grid, row, 11, f.plusMinusAverageVolume, signColour(f.plusMinusAverageVolume), backColour);
    GridCellWriter(grid, row, 12, f.weekHigh52, 0, backColour);
    GridCellWriter(grid, row, 13, f.weekLow52, 0, backColour);
    GridCellWriter(grid, row, 14, f.sixMonthGain, signColour(f.sixMonthGain), backColour);
    GridCellWriter(grid, row, 15, f.srsi, 0, backColour);
    GridCellWriter(grid, row, 16, f.wildersPart, 0, backColour);
    // Column 17 (kMarketViewerRankColumn) always starts with the text "Not Ranked".
    GridCellWriter(grid, row, 17, QStringLiteral("Not Ranked"), 0, backColour);
    GridCellWriter(grid, row, 18, s.fileLength, 0, backColour);
}

// Called once per row with the same toggle, it gives A, B, A, B... when the toggle starts true.
void AlternateRowBackColour(bool& toggle, int colourA, int colourB, int& colour) {
    if (toggle) {
        toggle = false;
        colour = colourA;
    } else {
        toggle = true;
        colour = colourB;
    }
}

// Equal to index * 100 / count, so index 25 of count 200 gives 25 / 2 = 12.5; a zero count returns
// 0 instead of dividing by zero.
double loadDataProgressPercent(double index, double count) {
    if (count == 0) return 0;
    return index / (count / 100);
}

QString loadDataProgressCaption(double percent) {
    // The percent is rounded half-even to two places before formatting, so 12.5 shows as "Progress
    // : 12.5%".
    return QLatin1String("Progress : ") + vb::cstr(vb::roundHalfEven(percent, 2)) + QLatin1Char('%');
}
