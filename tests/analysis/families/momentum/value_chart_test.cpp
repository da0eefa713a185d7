/*
 * Checks the Value Chart family. Each day's open, high, low and close become distances from a
 * five-day average of the median price, divided by a volatility unit of 0.2 times the five-day
 * average range, or by 1 when that unit is 0. A worked day and plain loops check the values, the
 * days left empty and the sample deviations of the high and low series. Further tests check what
 * the main control draws, and replay the four table rows, none run by the main control, through
 * referenceWalk.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/momentum/value_chart.h"
#include "momentum_fixture.h"
#include <gtest/gtest.h>

using families::ValueChartTradingSystem;

namespace {

// Holds the four output series and the two deviations ValueChartCalculation fills, plus a sample
// deviation computed in the test.
class ValueChart : public MomentumTest {
protected:
    std::vector<double> o = std::vector<double>(families::kSeriesSize),
                        h = std::vector<double>(families::kSeriesSize),
                        l = std::vector<double>(families::kSeriesSize),
                        c = std::vector<double>(families::kSeriesSize);
    double devHigh = 0, devLow = 0;
    void calculate(int16_t draw = 0) {
        families::ValueChartCalculation(*mf, 1, {o, h, l, c}, devHigh, devLow, draw,
                                        mf->ValueChartDisplayScreen);
    }
    // Sample standard deviation over days from..to, built from the sums of the values and of their
    // squares, with n - 1 below.
    static double sampleDeviation(const std::vector<double>& v, int from, int to) {
        double sum = 0, sq = 0;
        const int n = to - from + 1;
        for (int i = from; i <= to; ++i) {
            sum += v[size_t(i)];
            sq += v[size_t(i)] * v[size_t(i)];
        }
        return std::sqrt((sq - sum * sum / n) / (n - 1));
    }
    void run(const char* name) { runRow(families::valueChartTradingSystems, name); }
};

TEST_F(ValueChart, WorkedDayAndItsStatusTexts) {
    // Five equal bars give a median of 10 and a range of 2, so the unit is 2 * 0.2 = 0.4. The open
    // 9.5 becomes (9.5 - 10) / 0.4 = -1.25, the high 2.5, the low -2.5 and the close 1.25.
    setBars(std::vector<Bar>(5, Bar{9.5, 11, 9, 10.5}));
    // The caller's series held something: the days before the first value are emptied.
    for (std::vector<double>* v : {&o, &h, &l, &c})
        std::fill(v->begin(), v->end(), 7.0);
    calculate();
    EXPECT_EQ(o[5], -1.25);
    EXPECT_EQ(h[5], 2.5);
    EXPECT_EQ(l[5], -2.5);
    EXPECT_EQ(c[5], 1.25);
    // Days 0..4 held 7.0 and now read 0: day 5 is the first with five days to average.
    for (int x = 0; x <= 4; ++x)
        for (const std::vector<double>* v : {&o, &h, &l, &c})
            EXPECT_EQ((*v)[size_t(x)], 0) << x;
    EXPECT_EQ(devHigh, 0); // one day: the deviations stay as they were
    EXPECT_EQ(shown, QStringList({"Value Chart calculation, initalisation ...",
                                  "Value Chart calculation, Step 1: Median price calculation ...",
                                  "Value Chart calculation, Step 2: SMA on median price calculation ...",
                                  "Value Chart calculation, Step 3: Day range calculation ...",
                                  "Value Chart calculation, Step 4: SMA on day range ...",
                                  "Value Chart calculation, Step 5: Dynamic volatility unit calculation ...",
                                  "Value Chart calculation, Step 6: Value chart OHLC calculation ...",
                                  "Value Chart calculation, Step 7: Standart deviations calculation ...",
                                  "Value Chart calculation, Step 7: Draw value chart calculation ...",
                                  "Value Chart calculation, completed"}));
}

TEST_F(ValueChart, ValuesAndDeviationsAgreeWithThePlainLoops) {
    std::vector<Bar> bars = wavyBars(40);
    for (int i = 10; i < 15; ++i)
        bars[size_t(i)] = {50, 50, 50, 50}; // five days without range: day 15 has no volatility unit
    setBars(bars);
    calculate();
    for (int x = 5; x <= 40; ++x) {
        double m = 0, r = 0;
        for (int d = x; d >= x - 4; --d) // newest day first, as the shared average adds
            m += (mf->HighK[size_t(d)] + mf->LowK[size_t(d)]) / 2;
        for (int d = x; d >= x - 4; --d)
            r += mf->HighK[size_t(d)] - mf->LowK[size_t(d)];
        m /= 5;
        // The unit is the mean range times 0.2. A unit of 0 divides by 1 instead, which the flat
        // days reach.
        const double u = r / 5 * 0.2;
        const double div = u != 0 ? u : 1;
        EXPECT_EQ(o[size_t(x)], (mf->OpenK[size_t(x)] - m) / div) << x;
        EXPECT_EQ(h[size_t(x)], (mf->HighK[size_t(x)] - m) / div) << x;
        EXPECT_EQ(l[size_t(x)], (mf->LowK[size_t(x)] - m) / div) << x;
        EXPECT_EQ(c[size_t(x)], (mf->CloseK[size_t(x)] - m) / div) << x;
    }
    EXPECT_EQ(h[15], 0); // 50 - 50 without a division
    // The deviations cover days 5..40, the days with values. DOUBLE_EQ allows for rounding between
    // the two ways of summing.
    EXPECT_DOUBLE_EQ(devHigh, sampleDeviation(h, 5, 40));
    EXPECT_DOUBLE_EQ(devLow, sampleDeviation(l, 5, 40));
}

TEST_F(ValueChart, DrawsOnScreenIndicatorAndRunsNoSystems) {
    setBars(wavyBars(40));
    clearScreens();
    // With the default switches nothing runs, not even the status texts.
    mainframe::runFamily(*mf, "ValueChartMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->ValueChartChartIndicatorOnOff = 1;
    mf->VCStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "ValueChartMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenIndicator2)); // whatever ValueChartDisplayScreen names
    // The systems switch on its own runs no row.
    EXPECT_TRUE(systems(results()).isEmpty());
    const QImage withBars = mf->ScreenIndicator.image();
    // Without the bars only the seven level lines; the alert levels change nothing.
    mf->ScreenIndicator.cls();
    mf->PaintHighLowLines = 0;
    mainframe::runFamily(*mf, "ValueChartMainControl");
    const QImage levelsOnly = mf->ScreenIndicator.image();
    EXPECT_NE(levelsOnly, withBars);
    mf->ScreenIndicator.cls();
    mf->ValueChartLongAlertLevel = 7;
    mf->ValueChartShortAlertLevel = -3;
    mainframe::runFamily(*mf, "ValueChartMainControl");
    EXPECT_EQ(mf->ScreenIndicator.image(), levelsOnly);
}

TEST_F(ValueChart, TheFourSystemsRunByNothingTradeTheirLevels) {
    setBars(wavyBars(200));
    calculate();
    // The entry level is the negative of the low series' deviation, one deviation below 0.
    const double level = -devLow;
    for (const ValueChartTradingSystem& row : families::valueChartTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        EXPECT_FALSE(row.dispatched);
        // Rows on the close also leave when it crosses back through the level, while rows on the
        // low leave only at the 0 crossing. Inverted rows take each crossing the other way.
        const std::vector<double>& s = row.parameters.onClose ? c : l;
        const bool inv = row.parameters.inverted;
        const auto above = [&](int x, double v) { return s[size_t(x - 1)] <= v && s[size_t(x)] > v; };
        const auto below = [&](int x, double v) { return s[size_t(x - 1)] >= v && s[size_t(x)] < v; };
        const auto entry = [&](int x) { return inv ? below(x, level) : above(x, level); };
        const auto exit = [&](int x) {
            if (!row.parameters.onClose) return inv ? below(x, 0) : above(x, 0);
            return inv ? below(x, 0) || above(x, level) : above(x, 0) || below(x, level);
        };
        // Close rows carry only a -5 stop loss. Low rows carry a 2 profit stop and a -2 stop loss,
        // listed in the other order when inverted.
        std::vector<ReferenceStop> stops;
        if (row.parameters.onClose)
            stops = {{false, -5}};
        else if (inv)
            stops = {{false, -2}, {true, 2}};
        else
            stops = {{true, 2}, {false, -2}};
        // The walk starts at day 5, the first day with values.
        const ReferenceMarks want = referenceWalk(mf->CloseK, 5, 200, entry, exit, stops);
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_FALSE(want.opens.empty());
    }
    // Four results, one for each row run by name above.
    EXPECT_EQ(systems(results()).size(), 4);
}

} // namespace
