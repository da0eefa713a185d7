// The market viewer's figures over small hand-made series, worked out by hand.
#include "viewers/market_viewer/market_viewer_figures.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A series of n records with the given closes (high = close + 1, low = close - 1, volume 1000).
struct Series {
    // Records are written from index 1, so index 0 keeps the series' default value.
    ScanPriceSeries s;
    ScanWorkSeries work;
    MarketBreadthSummary summary;
    // The highest record index set so far. It is passed to the calculation as the record count,
    // and it only grows, so overwriting an earlier record keeps the count.
    int n = 0;

    void set(int i, double close, double volume = 1000) {
        s.close[static_cast<size_t>(i)] = close;
        s.high[static_cast<size_t>(i)] = close + 1;
        s.low[static_cast<size_t>(i)] = close - 1;
        s.open[static_cast<size_t>(i)] = close;
        s.volume[static_cast<size_t>(i)] = volume;
        // Setting record 5 in a series of 261 leaves n at 261, which lets a test change one record
        // without shortening the series.
        n = std::max(n, i);
    }
    void fill(int count, double close, double volume = 1000) {
        for (int i = 1; i <= count; ++i)
            set(i, close, volume);
    }
    // Null pointers turn both callbacks into no-ops. The summary is a member, so every call adds
    // to the same breadth counters.
    MarketViewerFigures figures(QStringList* messages = nullptr, int* notEnough = nullptr) {
        return computeMarketViewerFigures(
            s, n, work, summary,
            [messages](const QString& m) {
                if (messages) *messages << m;
            },
            [notEnough] {
                if (notEnough) ++*notEnough;
            });
    }
};

TEST(MarketViewerFigures, OneRecordFile) {
    Series f;
    // With no previous close and no average, both the change and the volume class fall back to
    // comparing against 0.
    f.set(1, 25, 0.5);
    QStringList messages;
    int notEnough = 0;
    const MarketViewerFigures r = f.figures(&messages, &notEnough);
    EXPECT_EQ(r.previousClose, 0);
    EXPECT_EQ(r.percentChange, 0);
    EXPECT_EQ(r.pointChange, 0);
    EXPECT_EQ(r.averageVolume, 0);
    EXPECT_EQ(r.plusMinusAverageVolume, 0);
    EXPECT_EQ(r.weekHigh52, 25);
    EXPECT_EQ(r.weekLow52, 25);
    EXPECT_EQ(r.srsi, 0);
    EXPECT_EQ(r.wildersPart, 0);
    // A series this short reports the volatility shortfall through both callbacks once.
    EXPECT_EQ(notEnough, 1);
    EXPECT_EQ(messages.last(), "Not enough data periodes to calculate Wilders Volatility");
    // Its close is above the 0 before it, and its volume above the average 0.
    EXPECT_EQ(f.summary.Advancer, 1);
    EXPECT_EQ(f.summary.AdvancerAboveAverageVol, 1);
    EXPECT_EQ(f.summary.BullishFactor, 100);
    EXPECT_EQ(f.summary.BearishFactor, 0);
}

TEST(MarketViewerFigures, ChangesUseTheLatestCloseAsBase) {
    Series f;
    f.set(1, 100);
    f.set(2, 110);
    MarketViewerFigures r = f.figures();
    EXPECT_EQ(r.percentChange, 9.09); // 10 / (110 / 100)
    EXPECT_EQ(r.pointChange, 10);
    EXPECT_EQ(r.previousClose, 100);

    // A latest close of 0 leaves the percent change at 0 instead of dividing by it. The point
    // change is still computed (0 - 4 = -4) and the record still counts as a decliner.
    Series zero;
    zero.set(1, 4);
    zero.set(2, 0);
    r = zero.figures();
    EXPECT_EQ(r.percentChange, 0);
    EXPECT_EQ(r.pointChange, -4);
    EXPECT_EQ(zero.summary.Decliner, 1);
}

TEST(MarketViewerFigures, AverageVolumeNeedsFiftyRecords) {
    Series f;
    // Here volume i is given to record i, so 50 records average 1..50.
    for (int i = 1; i <= 49; ++i)
        f.set(i, 10, i);
    MarketViewerFigures r = f.figures();
    EXPECT_EQ(r.averageVolume, 0);
    EXPECT_EQ(r.plusMinusAverageVolume, 0);

    f.set(50, 10, 50);
    r = f.figures();
    EXPECT_EQ(r.averageVolume, 25.5);           // mean of 1..50
    EXPECT_EQ(r.plusMinusAverageVolume, 96.08); // 50 / 25.5 * 100 - 100 = 96.0784...
    // Volumes 2..50 and 26: the average is 1300 / 50 = 26, equal to the latest volume, which then
    // counts in neither volume class.
    f.set(51, 11, 26);
    r = f.figures();
    EXPECT_EQ(r.averageVolume, 26);
    EXPECT_EQ(r.plusMinusAverageVolume, 0);
    // The three calls so far each added one record to the same summary: 49 flat closes and 50 flat
    // closes were no movers, and the close at 51 rose from 10 to 11.
    EXPECT_EQ(f.summary.NoMover, 2);
    EXPECT_EQ(f.summary.Advancer, 1);
    EXPECT_EQ(f.summary.AdvancerAboveAverageVol + f.summary.AdvancerBelowAverageVol, 0);
}

TEST(MarketViewerFigures, SixMonthGainComparesWithTheRecord130Before) {
    Series f;
    f.fill(130, 50);
    // Raising record 130 changes nothing, because with only 130 records there is no record 130
    // before the latest.
    f.set(130, 80);
    EXPECT_EQ(f.figures().sixMonthGain, 0);
    f.set(131, 75);
    EXPECT_EQ(f.figures().sixMonthGain, 50); // record 131 against record 1: (75 - 50) / 0.5
}

TEST(MarketViewerFigures, WeekRangeTakesTheClosesOfTheLast261Records) {
    Series f;
    f.fill(261, 10);
    f.set(1, 99); // the high of record 1 lies inside the window of 261
    f.set(5, 2);
    // These are written directly rather than through set, so only the high and low differ while
    // the close stays 10.
    f.s.high[100] = 500; // highs and lows are not looked at
    f.s.low[100] = -5;
    MarketViewerFigures r = f.figures();
    EXPECT_EQ(r.weekHigh52, 99);
    EXPECT_EQ(r.weekLow52, 2);
    // The window is now records 2 to 262. The 99 drops out, and the 2 at record 5 stays.
    f.set(262, 10); // now record 1 falls out
    r = f.figures();
    EXPECT_EQ(r.weekHigh52, 10);
    EXPECT_EQ(r.weekLow52, 2);
}

TEST(MarketViewerFigures, SmoothedRsiHandWorked) {
    ScanWorkSeries w;
    // Index 0 and everything past 15 stay 0.
    std::vector<double> close(32001, 0.0);
    for (int i = 1; i <= 15; ++i)
        close[static_cast<size_t>(i)] = 10;
    close[15] = 4;
    // This computes through index 15, and the expectations below show results starting at index
    // 14.
    SmoothedRSICalculation(w.smoothedRsi, w.smoothedClose, close, 14, 15, {});
    // S(14) = (10 + 20 + 20 + 10) / 6 = 10 rises from the uncomputed S(13) = 0: 100.
    EXPECT_EQ(w.smoothedRsi[14], 100);
    // S(15) = (4 + 20 + 20 + 10) / 6 = 9: up 10 (S14 over S13), down 1: 10 / 11 * 100 = 90.9.
    EXPECT_EQ(w.smoothedClose[15], 9);
    EXPECT_EQ(w.smoothedRsi[15], 91);
    // Indexes before the first computed one are left at 0.
    EXPECT_EQ(w.smoothedRsi[13], 0);
}

TEST(MarketViewerFigures, SmoothedRsiOfShortAndFlatFiles) {
    Series shortFile;
    shortFile.fill(13, 10);
    EXPECT_EQ(shortFile.figures().srsi, 0);
    // The first computed smoothed close rises from the uncomputed 0 before it, so flat series of
    // 14 to 27 records still give 100. At 28 records a flat series gives 0.
    for (int n = 14; n <= 27; ++n) {
        Series f;
        f.fill(n, 10);
        EXPECT_EQ(f.figures().srsi, 100) << n << " records";
    }
    Series flat;
    flat.fill(28, 10);
    EXPECT_EQ(flat.figures().srsi, 0);
}

TEST(MarketViewerFigures, TrueRangeTakesLowMinusPreviousClose) {
    std::vector<double> high(32001, 0.0), low(32001, 0.0), close(32001, 0.0), tr(32001, 0.0), atr(32001, 0.0);
    for (int i = 1; i <= 15; ++i) {
        high[static_cast<size_t>(i)] = 12;
        low[static_cast<size_t>(i)] = 10;
        close[static_cast<size_t>(i)] = 11;
    }
    // Both differences are negative here, so the true range falls back to high minus low, which is
    // 2.
    close[2] = 20; // day 3 opens far below: high - previous close = -8, low - previous close = -10
    high[4] = 30;  // day 4: high - low = 20, high - previous close = 19
    QStringList messages;
    WildersVolatilityCalculation(1, 2, 15, high, low, close, tr, atr, 14, 15,
                                 [&messages](const QString& m) { messages << m; });
    // Record 1 has no previous close, and its range stays 0.
    EXPECT_EQ(tr[1], 0);
    EXPECT_EQ(tr[2], 2);
    EXPECT_EQ(tr[3], 2); // a gap down adds nothing to this range
    EXPECT_EQ(tr[4], 20);
    // This is a plain 14-record mean of the ranges. Records 1 to 4 give 0, 2, 2 and 20, and
    // records 5 to 14 give ten ranges of 2. The next value slides the window to records 2 to 15.
    EXPECT_DOUBLE_EQ(atr[14], (0 + 2 + 2 + 20 + 2 * 10) / 14.0);
    EXPECT_DOUBLE_EQ(atr[15], (2 + 2 + 20 + 2 * 11) / 14.0);
    EXPECT_EQ(atr[13], 0);
    EXPECT_EQ(messages, QStringList({"Wilders Volatility - Calculation Process Started ...",
                                     "Wilders Volatility - Calculation Process Completed"}));
}

TEST(MarketViewerFigures, WildersPartIsTheLatestRangeInPercentOfItsHighest) {
    Series f;
    // 260 records are one short. The part stays 0 and the shortfall callback fires once.
    f.fill(260, 11); // high 12, low 10: true range 2
    int notEnough = 0;
    EXPECT_EQ(f.figures(nullptr, &notEnough).wildersPart, 0);
    EXPECT_EQ(notEnough, 1);

    f.set(261, 11);
    // The ranges are 2 everywhere else, so each 14-record window holding day 200 averages (13 × 2
    // + 30) / 14 = 4. That is the highest average, and the latest range of 2 is half of it.
    f.s.high[200] = 40; // true range 30 on day 200: the average is 4 on days 200 to 213
    notEnough = 0;
    EXPECT_EQ(f.figures(nullptr, &notEnough).wildersPart, 50); // 2 / (4 / 100)
    EXPECT_EQ(notEnough, 0);
}

TEST(MarketViewerFigures, HighestLowestKeepsTheEarliestAndTheStartValue) {
    const double values[] = {3, 7, 7, 1, 1};
    double v = 0;
    int at = -5;
    // Value and index are output parameters. When two equal extremes tie, the earlier index is
    // kept: 7 at 1 rather than 2, and 1 at 3 rather than 4.
    HighestLowestValueSearchVMV(v, at, 0, 4, values, true);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(at, 1);
    HighestLowestValueSearchVMV(v, at, 0, 4, values, false);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(at, 3);
    const double huge[] = {-2e9};
    at = -5;
    // -2e9 never beats the search's start value of -999999999. That start value is returned and
    // the index is left as it was.
    HighestLowestValueSearchVMV(v, at, 0, 0, huge, true);
    EXPECT_EQ(v, -999999999);
    EXPECT_EQ(at, -5);
}

TEST(MarketViewerFigures, MovingAverageClearsAndAveragesFromTheSpanOn) {
    std::vector<double> in(10, 0.0), out(10, 7.0);
    for (int i = 1; i < 10; ++i)
        in[static_cast<size_t>(i)] = i;
    // With span 3 through index 6, indexes before 3 are cleared. out[3] = (1 + 2 + 3) / 3 = 2 and
    // out[6] = (4 + 5 + 6) / 3 = 5.
    MovingAverageSimpleVMV(3, 6, out, in, 1);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 2);
    EXPECT_EQ(out[6], 5);
    EXPECT_EQ(out[7], 7); // beyond the last index: left alone
    // A span of 0 clears the range instead of averaging.
    MovingAverageSimpleVMV(0, 6, out, in, 1);
    EXPECT_EQ(out[6], 0);
}

TEST(MarketViewerFigures, BreadthFactorsAndSummaryText) {
    MarketBreadthSummary s;
    // With all counts at 0 the factors stay 0 instead of dividing by zero.
    BullishBearishFactorCalculation(s.BullishFactor, s.BearishFactor, 0, 0, 0, 0);
    EXPECT_EQ(s.BullishFactor, 0);
    s.Advancer = 4;
    s.Decliner = 2;
    s.BadFileCounter = 1;
    s.AdvancerAboveAverageVol = 3;
    s.DeclinerBelowAverageVol = 1;
    s.AdvancerBelowAverageVol = 1;
    s.DeclinerAboveAverageVol = 1;
    // Four of the six volume-classed records count as bullish: 4 / 6 = 66.7 rounds to 67, and 2 /
    // 6 rounds to 33.
    BullishBearishFactorCalculation(s.BullishFactor, s.BearishFactor, 3, 1, 1, 1);
    EXPECT_EQ(s.BullishFactor, 67);
    EXPECT_EQ(s.BearishFactor, 33);
    // Lines end in CRLF, blank lines separate the groups, and each value follows a colon and two
    // spaces.
    EXPECT_EQ(s.text(), "Advancer :  4\r\nDecliner :  2\r\nNo Mover :  0\r\n\r\nBad File Counter :  1\r\n\r\n"
                        "Advancer Above Average Vol :  3\r\nAdvancer Below Average Vol :  1\r\n"
                        "Decliner Above Average Vol :  1\r\nDecliner Below Average Vol :  1\r\n"
                        "Bullish Factor :  67%\r\nBearish Factor :  33%\r\n");
}

TEST(MarketViewerFigures, AVolatilityPartBeyondAWholeNumberFails) {
    // Ranges that are all negative (lows above highs) make the highest average a tiny negative
    // number against a latest one of -1: the part would be 100,000,000.
    Series f;
    f.fill(300, 11);
    for (int i = 2; i <= 300; ++i) {
        f.s.high[static_cast<size_t>(i)] = i >= 100 && i <= 113 ? 10 - 1e-6 : 9;
        f.s.low[static_cast<size_t>(i)] = 10;
    }
    // An out-of-range part is reported as a thrown FigureError, not returned.
    EXPECT_THROW(f.figures(), FigureError);
}

} // namespace
