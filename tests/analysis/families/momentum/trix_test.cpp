/*
 * Checks the Trix family against plain loops. The line is the daily percent change of a triple
 * exponential average of the closes, the trigger is an exponential average of that line, and the
 * histogram is their difference, with its largest size kept on days 1 and 2. The fixture's
 * reference rebuilds both lines from the closes, and the tests compare them with the series
 * routine bit for bit. They also check the short-file marks, what the main control draws and which
 * systems it runs, and replay each system's crossings through referenceWalk.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/momentum/trix.h"
#include "analysis/run/series_routines.h"
#include "momentum_fixture.h"
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

using families::TrixTradingSystem;

namespace {

// Holds the output series TrixCalculation writes into, plus a reference for both lines built by
// plain loops in the test.
class Trix : public MomentumTest {
protected:
    // Sized like the family's own series, so every day index TrixCalculation writes fits.
    std::vector<double> trix = std::vector<double>(families::kSeriesSize),
                        trigger = std::vector<double>(families::kSeriesSize);
    // Exponential average with alpha 2 / (span + 1) over days 1..n, where day 0 stays 0. While x
    // is at most span, the step starts from day 1's input instead of yesterday's result, so those
    // days blend in[1] and in[x]. For example, span 9 gives alpha 0.2, and day 3 is in[1] + (in[3]
    // - in[1]) * 0.2.
    static std::vector<double> ema(const std::vector<double>& in, int n, double span) {
        std::vector<double> out(size_t(n) + 1, 0.0);
        const double alpha = 2 / (span + 1);
        for (int x = 1; x <= n; ++x) {
            const double base = x <= span ? in[1] : out[size_t(x - 1)];
            out[size_t(x)] = base + (in[size_t(x)] - base) * alpha;
        }
        return out;
    }
    struct Reference {
        std::vector<double> trix, trigger;
    };
    // Triple-smooths the closes, then takes each day's change against the day before as a percent
    // of that day's own triple average. Day 1 and any day whose average is exactly 0 keep 0, so
    // nothing divides by zero. The trigger is the same average taken over that line.
    Reference reference(int n, double span, double triggerSpan) {
        const std::vector<double> e3 = ema(ema(ema(mf->CloseK, n, span), n, span), n, span);
        Reference r{std::vector<double>(size_t(n) + 1, 0.0), {}};
        for (int x = 2; x <= n; ++x)
            if (e3[size_t(x)] != 0)
                r.trix[size_t(x)] = (e3[size_t(x)] - e3[size_t(x - 1)]) / e3[size_t(x)] * 100;
        r.trigger = ema(r.trix, n, triggerSpan);
        return r;
    }
    // Runs one named row of the Trix systems table through the shared fixture.
    void run(const char* name) { runRow(families::trixTradingSystems, name); }
};

TEST_F(Trix, LinesAndHistogramAgreeWithThePlainLoops) {
    setCloses(wavyCloses(80));
    families::TrixCalculation(*mf, 1, mf->CloseK, 9, 5, trix, trigger, 0, 0, 0);
    // Same spans as the call above: 9 for the three averages, 5 for the trigger.
    const Reference r = reference(80, 9, 5);
    const std::span<const double> h = families::trixHistogram(*mf);
    double m = 0;
    for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(trix[size_t(x)], r.trix[size_t(x)]) << x;
        EXPECT_EQ(trigger[size_t(x)], r.trigger[size_t(x)]) << x;
        // The histogram starts at 3 * 9 + 5 = 32. From there it is line minus trigger, while days
        // 3..31 hold 0.
        if (x >= 32) {
            EXPECT_EQ(h[size_t(x)], r.trix[size_t(x)] - r.trigger[size_t(x)]) << x;
            m = std::max(m, std::abs(h[size_t(x)]));
        } else if (x > 2) {
            EXPECT_EQ(h[size_t(x)], 0) << x;
        }
    }
    // Days 1 and 2 hold the largest absolute histogram value over days 32..80 and its negative, as
    // the range marks.
    EXPECT_EQ(h[1], m);
    EXPECT_EQ(h[2], -m);
    // Day 1 has no day before it, so the line starts at 0.
    EXPECT_EQ(trix[1], 0);
}

// The three averages, the line and the trigger made in one walk over the days give the bits of the
// four averages made one after another by the series routine, the line's days between them: spans
// that start no day from day 1 (below 1), some days, or every day (at or past the last day), closes
// that keep the triple average at exactly 0 for a while (the line stays 0 there), closes of -0, one
// and two days, and a day count that is no whole number. The status texts are those of the four
// averages in turn.
TEST_F(Trix, LinesMadeInOneWalkHaveTheBitsOfTheAveragesMadeInTurn) {
    // Replaces the first zeros closes with the given zero, 0.0 or -0.0, capped at the file length.
    const auto withZeros = [](int days, int zeros, double zero) {
        std::vector<double> c = wavyCloses(days);
        std::fill_n(c.begin(), std::min(zeros, days), zero);
        return c;
    };
    const struct {
        const char* what;
        std::vector<double> closes;
        double periods, span, triggerSpan;
    } cases[] = {
        {"the default spans", wavyCloses(300), 300, 9, 5},
        {"equal spans", wavyCloses(300), 300, 5, 5},
        {"spans of 0", wavyCloses(300), 300, 0, 0},
        {"spans below 1 and a fractional trigger span", wavyCloses(300), 300, 0.5, 2.5},
        {"spans past the last day", wavyCloses(300), 300, 400, 350},
        {"spans of the last day", wavyCloses(40), 40, 40, 40},
        {"a triple average of 0 for 30 days", withZeros(120, 30, 0.0), 120, 9, 5},
        {"closes of -0 first", withZeros(120, 10, -0.0), 120, 3, 2},
        {"one day", wavyCloses(1), 1, 9, 5},
        {"two days", wavyCloses(2), 2, 1, 1},
        {"a day count that is no whole number", wavyCloses(301), 300.5, 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setCloses(c.closes);
        mf->PeriodenCounter = c.periods;
        // n bounds the days compared, while the series routine gets floor(periods) as its last
        // day.
        const int n = families::lastDay(c.periods);
        // The plain way: each average over the one before, the line between the third and the trigger.
        const size_t size = families::kSeriesSize;
        std::vector<double> e1(size), e2(size), e3(size), line(size), triggerLine(size);
        const int last = int(std::floor(c.periods));
        ASSERT_EQ(series::exponentialMovingAverage(mf->CloseK, c.span, e1, last), series::SeriesStatus::Ok);
        ASSERT_EQ(series::exponentialMovingAverage(e1, c.span, e2, last), series::SeriesStatus::Ok);
        ASSERT_EQ(series::exponentialMovingAverage(e2, c.span, e3, last), series::SeriesStatus::Ok);
        for (int x = 2; x <= n; ++x)
            if (e3[size_t(x)] != 0)
                line[size_t(x)] = (e3[size_t(x)] - e3[size_t(x - 1)]) / e3[size_t(x)] * 100;
        ASSERT_EQ(series::exponentialMovingAverage(line, c.triggerSpan, triggerLine, last),
                  series::SeriesStatus::Ok);

        // Fills both outputs with 7.0 so that any day the calculation leaves unwritten shows up.
        // Because bit_cast compares raw bits, a -0 against a 0 also fails.
        std::fill(trix.begin(), trix.end(), 7.0);
        std::fill(trigger.begin(), trigger.end(), 7.0);
        shown.clear();
        families::TrixCalculation(*mf, 1, mf->CloseK, c.span, c.triggerSpan, trix, trigger, 0, 0, 0);
        for (int x = 0; x <= n; ++x) {
            ASSERT_EQ(std::bit_cast<uint64_t>(trix[size_t(x)]), std::bit_cast<uint64_t>(line[size_t(x)]))
                << x;
            ASSERT_EQ(std::bit_cast<uint64_t>(trigger[size_t(x)]),
                      std::bit_cast<uint64_t>(triggerLine[size_t(x)]))
                << x;
        }
        // Day n + 1 still holds 7.0, so nothing is written past the last day.
        EXPECT_EQ(trix[size_t(n) + 1], 7.0);
        EXPECT_EQ(trigger[size_t(n) + 1], 7.0);
        QStringList texts{"Trix calculation ..."};
        for (int k = 0; k < 4; ++k)
            texts << "Exponetioneller Moving Average calculation ..."
                  << "Exponetioneller Moving Average calculation, completed";
        texts << "Trix calculation, completed";
        EXPECT_EQ(shown, texts);
    }
}

TEST_F(Trix, RateIsDividedByTheDaysOwnTripleAverage) {
    // With span 1 every smoothing copies its input: the triple average is the close itself.
    setCloses({100, 110});
    families::TrixCalculation(*mf, 1, mf->CloseK, 1, 1, trix, trigger, 0, 0, 0);
    // The change of 10 is divided by the second day's own average, 110, not by the first day's
    // 100: about 9.09 rather than 10.
    EXPECT_EQ(trix[2], 10.0 / 110 * 100);
}

TEST_F(Trix, ShortDataPutsTheSearchStartValuesIntoTheMarks) {
    // Twenty days never reach day 3 * 9 + 5 = 32, so no histogram value replaces the start values
    // of the largest and smallest searches.
    setCloses(wavyCloses(20));
    families::TrixCalculation(*mf, 1, mf->CloseK, 9, 5, trix, trigger, 0, 0, 0);
    EXPECT_EQ(families::trixHistogram(*mf)[1], 999999999);
    EXPECT_EQ(families::trixHistogram(*mf)[2], -999999999);
}

TEST_F(Trix, DefaultsDrawOnlyTheHistogramAndRunNoSystems) {
    setCloses(wavyCloses(60));
    clearScreens();
    // With the defaults only the histogram screen is drawn, and the start and end texts bracket
    // the run.
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    EXPECT_TRUE(systems(results()).isEmpty());
    EXPECT_EQ(shown.first(), "Trix calculation ...");
    EXPECT_EQ(shown.last(), "Trix calculation, completed");
    // The trigger alone brings the zero line with it; the chart switch off computes nothing.
    mf->DrawTrixTriggerOnOff = 1;
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    shown.clear();
    mf->TrixChartIndicatorOnOff = 0;
    clearScreens();
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    // With the systems switch on, the main control runs three rows, one of them the inverted form
    // of another.
    mf->TrixSTSOnOff = 1;
    mainframe::runFamily(*mf, "TrixMainControl");
    EXPECT_EQ(systems(results()),
              QStringList({"TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1",
                           "TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1Inverted",
                           "TrixSTSLong3cTrxBTrgcTrxB0cTrxSTrgcTrxFTS5cTrgFTS5"}));
}

// A system makes its lines without the histogram its rules never read: a chart of the same spans
// later in the pass makes the histogram it draws rather than take the system's lines without one.
TEST_F(Trix, ChartAfterASystemOfItsSpansHasItsWholeHistogram) {
    const int n = 120;
    setCloses(wavyCloses(n));
    const char* name = "TrixSTSLong3cTrxBTrgcTrxB0cTrxSTrgcTrxFTS5cTrgFTS5";
    const families::TrixSystemParameters& p =
        evaluation::findSystem(families::trixTradingSystems, name)->parameters;
    mf->TrixChartIndicatorOnOff = 1;
    mf->DrawTrixHistogramOnOff = 1;
    mf->TrixTimeSpan = p.TimeSpan;
    mf->TrixTriggerTimeSpan = p.TriggerTimeSpan;
    {
        // The pass spans both calls, so the chart runs in the same pass as the system.
        families::FamilyPass pass(*mf);
        run(name);
        families::TrixChartIndicator(*mf);
    }
    const Reference r = reference(n, p.TimeSpan, p.TriggerTimeSpan);
    const std::span<const double> h = families::trixHistogram(*mf);
    // The histogram's first day is 3 * TimeSpan + TriggerTimeSpan, as in the first test, where
    // spans 9 and 5 give day 32.
    const int first = int(3 * p.TimeSpan + p.TriggerTimeSpan);
    double m = 0;
    for (int x = first; x <= n; ++x) {
        ASSERT_EQ(h[size_t(x)], r.trix[size_t(x)] - r.trigger[size_t(x)]) << x;
        m = std::max(m, std::abs(h[size_t(x)]));
    }
    EXPECT_EQ(h[1], m);
    EXPECT_EQ(h[2], -m);
}

TEST_F(Trix, EverySystemTradesItsCrossings) {
    // A steeper rise, so that crossings also happen while the Trix is above 0.
    setCloses(risingWavyCloses(250, 2));
    using E = families::TrixSystemParameters::Entry;
    // Each row's marks are rebuilt from the reference lines with that row's entry, exit and stops,
    // then compared with the marks the row makes.
    for (const TrixTradingSystem& row : families::trixTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        const families::TrixSystemParameters& p = row.parameters;
        const Reference r = reference(250, p.TimeSpan, p.TriggerTimeSpan);
        const auto& t = r.trix;
        const auto& g = r.trigger;
        // The plain crossings count a day on which line equals trigger as the up side. The
        // mirrored ones put that tie on the down side.
        const auto up = [&](int x) {
            return t[size_t(x - 1)] < g[size_t(x - 1)] && t[size_t(x)] >= g[size_t(x)];
        };
        const auto down = [&](int x) {
            return t[size_t(x - 1)] >= g[size_t(x - 1)] && t[size_t(x)] < g[size_t(x)];
        };
        const auto mDown = [&](int x) {
            return t[size_t(x - 1)] > g[size_t(x - 1)] && t[size_t(x)] <= g[size_t(x)];
        };
        const auto mUp = [&](int x) {
            return t[size_t(x - 1)] <= g[size_t(x - 1)] && t[size_t(x)] > g[size_t(x)];
        };
        const auto entry = [&](int x) {
            switch (p.entry) {
            case E::UpCross:
                return up(x);
            case E::UpCrossAtOrAboveZero:
                return up(x) && t[size_t(x)] >= 0;
            case E::MirroredDownCross:
                return mDown(x);
            case E::MirroredDownCrossAtOrAboveZero:
                return mDown(x) && t[size_t(x)] >= 0;
            }
            // Reached only for an entry kind the switch does not list.
            return false;
        };
        const auto exit = [&](int x) { return p.mirroredExit ? mUp(x) : down(x); };
        std::vector<ReferenceStop> stops;
        // A profit stop goes in flagged true and a stop loss flagged false. A 0 means the row has
        // none.
        if (p.profitStop != 0) stops.push_back({true, p.profitStop});
        if (p.stopLoss != 0) stops.push_back({false, p.stopLoss});
        const ReferenceMarks want = referenceWalk(mf->CloseK, p.firstDay, 250, entry, exit, stops);
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        // A row that never opens would let the comparison pass on nothing.
        EXPECT_FALSE(want.opens.empty());
    }
    // The rows' fixed parameters.
    const auto* first = evaluation::findSystem(families::trixTradingSystems,
                                               "TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parameters.firstDay, 15);
    EXPECT_EQ(first->parameters.profitStop, 3);
    EXPECT_EQ(first->parameters.stopLoss, -1);
    // Counts rows with dispatched unset; the loop above still runs them by name.
    int idle = 0;
    for (const TrixTradingSystem& row : families::trixTradingSystems)
        idle += row.dispatched ? 0 : 1;
    EXPECT_EQ(idle, 3);
}

} // namespace
