#pragma once
// Reading one price file for the market viewer and writing its row: the file is read once, item by
// item, into the scan series, and every figure is computed from the series in memory.
#include "viewers/market_viewer/market_viewer_figures.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class FlexGrid;

inline constexpr int kMarketViewerColumns = 19;
inline constexpr int kMarketViewerRankColumn = 17;
inline constexpr int kMarketViewerDesignRows = 18000;
// The grid's titles, columns 0 to 18.
const QStringList& marketViewerTitles();

// What ReadPriceFileSummary gives for one file.
struct PriceFileSummary {
    bool badFile = false;
    double date = 0;       // date serial of the latest record
    double fileLength = 0; // bytes
    MarketViewerFigures figures;
};

// Reads price files into its series, reused from file to file (nothing is allocated per record).
class PriceFileSummaryReader {
public:
    ScanPriceSeries series;
    ScanWorkSeries work;
    int ScanRecordCounter = 0;
    // The market viewer's message line.
    ScanMessage message;

    // Reads folder & fileName & extension. A missing file, an empty file or a file whose data
    // cannot be read is a bad file: no figures, and the Bad File Counter of `summary` grows by 1;
    // nothing but the message line and the beep (by the launcher's switches) tells of it.
    PriceFileSummary ReadPriceFileSummary(const QString& folder, const QString& fileName,
                                          const QString& extension, MarketBreadthSummary& summary);

private:
    bool readRecords(const QByteArray& bytes);
    void say(const QString& text) const {
        if (message) message(text);
    }
};

// The row's 19 cells into grid row `row`, with the back colour; sign-coloured cells get fore 12
// below 0, 0 at 0 and 2 above.
void writeMarketViewerRow(FlexGrid& grid, int row, const QString& fileName, const PriceFileSummary& s,
                          int backColour);

// Swaps between two colours: a true toggle gives colour A and becomes false, a false one gives B.
void AlternateRowBackColour(bool& toggle, int colourA, int colourB, int& colour);

// LoadDataProgress: the bar's value for index of count (0 when count is 0), and the label's caption.
double loadDataProgressPercent(double index, double count);
QString loadDataProgressCaption(double percent);
