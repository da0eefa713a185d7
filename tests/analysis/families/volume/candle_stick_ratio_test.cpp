#include "analysis/control/main_control.h"
#include "analysis/families/volume/candle_stick_ratio.h"
#include "index_studies_fixture.h"
#include "kernel_versions.h"
#include <gtest/gtest.h>

namespace {

using families::CandleRatio;

// Bars with their daily ratios worked out by hand: up, down, body, total stick, opposite day.
struct CandleCase {
    Bar bar;
    double up, down, body, total, opposite;
};
const CandleCase kCases[] = {
    {{10, 10, 10, 10}, 0, 0, 0, 0, 0},           // day 1: never computed
    {{10, 10, 10, 10}, 0, 0, 0, 0, 0},           // day 2: never computed
    {{10, 12, 8, 11}, 50, 50, 25, 75, 50},       // rising: the shadow below the open
    {{11, 11.5, 9, 9.5}, 20, 80, 60, 40, 20},    // falling: the shadow above the open
    {{10, 10, 10, 10}, 0, 0, 0, 100, 0},         // no range at all: the range counts as 1
    {{10, 10, 10, 10.5}, 0, 0, 50, 50, 0},       // high = low, rising close: percent of 1
    {{10.25, 10, 10, 10}, -25, 25, 25, 75, -25}, // high = low, open above: outside 0..100
    {{20, 20.5, 19.5, 20}, 50, 50, 0, 100, 50},  // unchanged day: the upper shadow
};
constexpr int kDays = int(std::size(kCases));

class CandleStickRatio : public IndexStudiesTest {
protected:
    void SetUp() override {
        std::vector<Bar> bars;
        for (const CandleCase& c : kCases)
            bars.push_back(c.bar);
        setBars(bars);
        mf->aFileName = "CSR.csv";
        mf->ChandleStickRatioChartIndicator = 1;
        mf->CSRRatiosMATimeSpan = 3;
        mf->ChandleStickRatioOutputFile = file("csr.txt");
    }
    static std::vector<double> daily(double CandleCase::*ratio) {
        std::vector<double> out{0};
        for (const CandleCase& c : kCases)
            out.push_back(c.*ratio);
        return out;
    }
    static std::vector<double> averageOf(double CandleCase::*ratio, int span) {
        return referenceWma(daily(ratio), kDays, span);
    }
    static constexpr double CandleCase::*kRatios[] = {&CandleCase::up, &CandleCase::down, &CandleCase::body,
                                                      &CandleCase::total, &CandleCase::opposite};
};

TEST_F(CandleStickRatio, AveragesOfTheWorkedDailyRatios) {
    families::ChandleStickRatioChartPart(*mf);
    for (int r = 0; r < 5; ++r) {
        const std::vector<double> expected = averageOf(kRatios[r], 3);
        const std::span<const double> got = families::candleStickRatioAverage(*mf, CandleRatio(r));
        for (int d = 3; d <= kDays; ++d)
            EXPECT_EQ(got[size_t(d)], expected[size_t(d)]) << "ratio " << r << " day " << d;
        // Days 1 and 2 hold the scale points.
        EXPECT_EQ(got[1], 0) << r;
        EXPECT_EQ(got[2], 100) << r;
    }
    // The first average (day 3) takes the uncomputed days 1 and 2 as zeros.
    EXPECT_EQ(families::candleStickRatioAverage(*mf, CandleRatio::Up)[3], 50.0 * 3 / 6);
}

// Many days with every vector version of the daily ratios, whose blocks of days leave a few over
// (worked again in a block ending on the newest day, or one by one where fewer days than a register
// holds have ratios at all): the averages of the ratios worked out day by day in plain arithmetic,
// bit for bit. The bars mix rising and falling days with the worked cases' odd ones and unchanged
// days with uneven shadows; every run starts a day further into them, so that no day keeps a ratio
// an earlier run left.
TEST_F(CandleStickRatio, ManyDaysGiveTheAveragesOfPlainDailyRatiosWithEveryVectorVersion) {
    std::vector<Bar> bars;
    for (int i = 0; i < 340; ++i) {
        const double open = 100 + 7 * std::sin(i / 3.1) + 0.01 * i;
        const double close = i % 11 == 3 ? open : open + 2.3 * std::sin(i / 1.3 + 0.4);
        const double high = std::max(open, close) + 0.7 + 0.5 * std::sin(i / 2.2);
        const double low = std::min(open, close) - 0.9 - 0.4 * std::cos(i / 1.9);
        bars.push_back({open, high, low, close});
        if (i % 7 == 5) bars.back() = kCases[4 + i % 4].bar; // no range, a flat range, an unchanged day
    }
    size_t start = 0;
    test_support::withEveryKernelVersion([&] {
        for (const int days : {3, 4, 5, 9, 10, 11, 12, 13, 19, 40, 43, 301}) {
            const std::vector<Bar> run(bars.begin() + ptrdiff_t(start),
                                       bars.begin() + ptrdiff_t(start) + days);
            start = (start + 1) % 30;
            setBars(run);
            families::ChandleStickRatioCalculation(*mf, 1, 3, 1, 1, 1, 1, 1, mf->ChandleStickRatioOutputFile,
                                                   mf->ChandleStickRatioFileDataDeliminator);
            std::vector<std::vector<double>> daily(5, std::vector<double>(size_t(days) + 1, 0.0));
            for (int d = 3; d <= days; ++d) {
                const Bar& b = run[size_t(d) - 1];
                double range = b.high - b.low;
                if (range == 0) range = 1;
                const double unit = range / 100;
                const double bodySize = std::abs(b.close - b.open);
                const double up = (b.high - b.open) / unit, down = (b.open - b.low) / unit;
                const double ratios[] = {up, down, bodySize / unit, (range - bodySize) / unit,
                                         b.close > b.open ? down : up};
                for (size_t r = 0; r < 5; ++r)
                    daily[r][size_t(d)] = ratios[r];
            }
            for (int r = 0; r < 5; ++r) {
                const std::vector<double> expected = referenceWma(daily[size_t(r)], days, 3);
                const std::span<const double> got = families::candleStickRatioAverage(*mf, CandleRatio(r));
                for (int d = 3; d <= days; ++d)
                    ASSERT_EQ(got[size_t(d)], expected[size_t(d)])
                        << days << " days, ratio " << r << " day " << d;
            }
        }
    });
}

TEST_F(CandleStickRatio, ResultLineAndLabels) {
    QString line = "CSR.csv";
    for (int r = 0; r < 4; ++r)
        line += ";" + vb::str(vb::roundHalfEven(averageOf(kRatios[r], 3)[kDays], 2));
    // The opposite-day average keeps all its digits.
    const double opposite = averageOf(&CandleCase::opposite, 3)[kDays];
    line += ";" + vb::str(opposite);
    EXPECT_NE(vb::str(opposite), vb::str(vb::roundHalfEven(opposite, 2)));
    const char* captions[] = {"Up Chandle Ratio = ", "Down Chandle Ratio = ", "Body Ratio = ",
                              "Total Stick Ratio = ", "Opposite Day Stick Ratio = "};
    const ValueLabel labels[] = {ValueLabel::IndicatorValue1, ValueLabel::IndicatorValue2,
                                 ValueLabel::IndicatorValue3, ValueLabel::IndicatorValue4,
                                 ValueLabel::IndicatorValue5};

    // The same values whether the lines are drawn (every day averaged) or not (the newest day alone).
    for (int16_t draw : {1, 0}) {
        writeAll(file("csr.txt"), "Ticker;MAUpDochtRangeRatio\r\n");
        shown.clear();
        families::ChandleStickRatioCalculation(*mf, 1, 3, draw, draw, draw, draw, draw,
                                               mf->ChandleStickRatioOutputFile,
                                               mf->ChandleStickRatioFileDataDeliminator);
        EXPECT_EQ(fileLines(file("csr.txt")), QStringList({"Ticker;MAUpDochtRangeRatio", line})) << draw;
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(label(labels[r]),
                      captions[r] + vb::str(vb::roundHalfEven(averageOf(kRatios[r], 3)[kDays], 2)) + "%")
                << draw;
            EXPECT_TRUE(visible(labels[r]));
        }
        EXPECT_EQ(shown.first(), "Chandle Stick Ratio calculation ...");
        EXPECT_EQ(shown.last(), "Chandle Stick Ratio calculation, completed");
        EXPECT_EQ(shown.count("Moving Average Weighted calculation ..."), 5) << draw;
        EXPECT_EQ(shown.count("Moving Average Weighted calculation, completed"), 5) << draw;
    }
    // A span of 0 has no weights: each average reports its error with a beep and stays 0, drawn or not.
    for (int16_t draw : {1, 0}) {
        QFile::remove(file("csr.txt"));
        shown.clear();
        families::ChandleStickRatioCalculation(*mf, 1, 0, draw, draw, draw, draw, draw,
                                               mf->ChandleStickRatioOutputFile,
                                               mf->ChandleStickRatioFileDataDeliminator);
        EXPECT_EQ(shown.count("Error in 'Private Sub MovingAverageWeightedCalculation'"), 5) << draw;
        EXPECT_EQ(fileLines(file("csr.txt")), QStringList({"CSR.csv; 0; 0; 0; 0; 0"})) << draw;
    }
    EXPECT_EQ(beeps(), 10u);
}

TEST_F(CandleStickRatio, DrawSwitchesAndShortHistories) {
    struct Case {
        int days;
        double span;
        int16_t drawUp, drawOthers;
        bool drawn;
        const char* line;
        const char* upLabel;
    };
    const Case cases[] = {
        {kDays, 3, 1, 1, true, nullptr, nullptr},
        {kDays, 3, 0, 0, false, nullptr, nullptr},
        {kDays, 3, 2, 0, false, nullptr, nullptr}, // only exactly 1 draws
        {kDays, 3, 1, 0, true, nullptr, nullptr},
        // Fewer days than the span: zeros at the newest day, the lines start after the data.
        {5, 6, 1, 1, false, "CSR.csv; 0; 0; 0; 0; 0", "Up Chandle Ratio =  0%"},
        // Two days: no daily ratio at all; the newest day then shows the scale point 100.
        {2, 2, 1, 1, false, "CSR.csv; 0; 0; 0; 0; 0", "Up Chandle Ratio =  100%"},
    };
    for (const Case& c : cases) {
        QFile::remove(file("csr.txt"));
        clearScreens();
        mf->PeriodenCounter = c.days;
        mf->CSRRatiosMATimeSpan = c.span;
        mf->DrawCSRUpChandleRatioOnOff = c.drawUp;
        mf->DrawCSRDwChandleRatioOnOff = mf->DrawCSRBodyRatioOnOff = mf->DrawCSRTotalStickRatioOnOff =
            mf->DrawCSROppositeDayStickRatioOnOff = c.drawOthers;
        mf->ChandleStickRatioFileDataDeliminator = "SEMICOLONE";
        mainframe::runFamily(*mf, "ChandleStickRatioMainControl");
        EXPECT_EQ(!blank(mf->ScreenIndicator), c.drawn) << c.days << " " << c.drawUp;
        if (c.line) {
            EXPECT_EQ(fileLines(file("csr.txt")), QStringList({c.line})) << c.days;
        }
        if (c.upLabel) {
            EXPECT_EQ(label(ValueLabel::IndicatorValue1), c.upLabel) << c.days;
        }
        EXPECT_TRUE(visible(ValueLabel::IndicatorValue5));
    }
}

TEST_F(CandleStickRatio, SwitchOffNoFileAndBadSpans) {
    mf->ChandleStickRatioChartIndicator = 0;
    mainframe::runFamily(*mf, "ChandleStickRatioMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFile::exists(file("csr.txt")));

    mf->ChandleStickRatioChartIndicator = 1;
    mf->ChandleStickRatioOutputFile = "";
    mainframe::runFamily(*mf, "ChandleStickRatioMainControl");
    EXPECT_TRUE(shown.contains("No Result File specifyed. Select an output file."));
    EXPECT_EQ(shown.last(), "Chandle Stick Ratio calculation, completed");
    EXPECT_EQ(beeps(), 1u);

    // A negative span is refused before anything is computed.
    shown.clear();
    mf->ChandleStickRatioOutputFile = file("csr.txt");
    mf->CSRRatiosMATimeSpan = -2;
    mainframe::runFamily(*mf, "ChandleStickRatioMainControl");
    EXPECT_EQ(
        shown,
        QStringList({"Chandle Stick Ratio calculation: CSRRatiosMATimeSpan-2 is not a usable time span"}));
    EXPECT_FALSE(QFile::exists(file("csr.txt")));

    // A file that cannot be written is reported once and the run is not reported as completed.
    shown.clear();
    mf->CSRRatiosMATimeSpan = 3;
    mf->ChandleStickRatioOutputFile = unwritable();
    mainframe::runFamily(*mf, "ChandleStickRatioMainControl");
    EXPECT_EQ(shown.filter("Could Not Write to Result File").size(), 1);
    EXPECT_FALSE(shown.contains("Chandle Stick Ratio calculation, completed"));
    EXPECT_EQ(beeps(), 3u);
}

} // namespace
