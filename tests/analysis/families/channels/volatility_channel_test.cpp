/*
 * Tests the volatility channel family and checks each of its results against plain loops written
 * here. The channel has a middle line that averages the closes over the span and is shifted back
 * by the rounded half span. Its bands lie a number of sample deviations above and below that line.
 * A risk oscillator gives the bands' distance from the close in percent, and five trading-system
 * rows are built on the channel. The fixture's calculate resets the three outputs and fills an
 * argument block, and setRanges lays highs and lows around the closes. The deviation kernel, the
 * shared percent stops and the reuse of a channel between rows get tests of their own.
 */
#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/channels/volatility_channel.h"
#include "channel_test_support.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using channel_tests::wavy;
using families::VolatilityTradingSystem;

class VolatilityChannel : public FamilyTest {
protected:
    // Returns what VolatilityChannelCalculation returns. draw sets all three line switches and
    // risk sets the oscillator switch; the messages test shows that 2 leaves both screens as they
    // were and 1 draws on them.
    bool calculate(double span, double up, double down, int16_t draw = 0, int16_t risk = 0) {
        // Every call starts the outputs at 25001 zeros, days 0 to 25000. A day the calculation
        // skips then reads 0, as the warm-up checks expect, and the 25000-day file still fits.
        for (auto* v : {&upper, &middle, &lower})
            v->assign(25001, 0);
        families::VolatilityChannelArgs a;
        a.OnOff = 1;
        a.Name = "Volatility Channels 1";
        a.Span = span;
        a.UpperSTD = up;
        a.LowerSTD = down;
        a.Upper = upper;
        a.Middle = middle;
        a.Lower = lower;
        a.DrawUpper = a.DrawMiddle = a.DrawLower = draw;
        a.DrawRisk = risk;
        return families::VolatilityChannelCalculation(*mf, a);
    }
    // High and low around each close.
    void setRanges(const std::vector<double>& closes, double below, double above) {
        // Day i takes element i - 1 of the vector, so highs and lows land on days 1 to
        // closes.size(). With 0.7 below and 0.9 above, a close of 100 gets a low of 99.3 and a
        // high of 100.9.
        setCloses(closes);
        for (size_t i = 1; i <= closes.size(); ++i) {
            mf->HighK[i] = closes[i - 1] + above;
            mf->LowK[i] = closes[i - 1] - below;
        }
    }
    std::vector<double> upper, middle, lower;
};

TEST_F(VolatilityChannel, ShiftIsHalfTheSpanRoundedToEven) {
    // Each pair is a span and its expected shift, which is (span + 1) / 2 rounded to the nearest
    // whole number with halves going to the even one: 14 gives 7.5 and so 8, 8 gives 4.5 and so 4,
    // 2 gives 1.5 and so 2.
    const int cases[][2] = {{41, 21}, {14, 8}, {13, 7}, {8, 4}, {2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(families::volatilityChannelShift(c[0]), c[1]) << c[0];
}

TEST_F(VolatilityChannel, WorkedChannelAgreesWithPlainLoops) {
    struct Case {
        std::vector<double> closes;
        int span;
        double up, down;
    };
    const Case cases[] = {
        {wavy(100), 41, 2, 2}, {wavy(60), 13, 1, 2.5}, {{5, 6, 7, 6, 5, 6, 7, 8, 7, 6}, 3, 2, 2}};
    for (const Case& c : cases) {
        setCloses(c.closes);
        ASSERT_TRUE(calculate(c.span, c.up, c.down));
        const int n = static_cast<int>(c.closes.size());
        // f is the same shift, got with nearbyint, which rounds halves to even in the default
        // rounding mode.
        const int f = static_cast<int>(std::nearbyint((c.span + 1) / 2.0));
        // Days past the last close read the last close, which is how the windows of the late
        // middle days are filled.
        const auto close = [&](int k) { return c.closes[std::min(k, n) - 1]; };
        std::vector<double> m(n + 1);
        // Window i sums closes i - span + 1 to i and lands on day i - f. Running i up to n + f
        // fills the middle through day n, and days below span - f stay 0, as in the family's
        // output.
        for (int i = c.span; i <= n + f; ++i) {
            double sum = 0;
            for (int j = 0; j < c.span; ++j)
                sum += close(i - j);
            m[i - f] = sum / c.span;
        }
        for (int t = 1; t <= n; ++t) {
            EXPECT_NEAR(middle[t], m[t], 1e-9) << t;
            // Bands are checked only from day span on, the first day a full window of closes ends
            // on.
            if (t < c.span) continue;
            // The deviation is taken over the closes and the reference middle of days t - span + 1
            // to t, with CloseK cut to days 0 to n.
            const double sd = channel_tests::sampleDeviation(
                std::vector<double>(mf->CloseK.begin(), mf->CloseK.begin() + n + 1), m, t - c.span + 1, t);
            EXPECT_NEAR(upper[t], m[t] + sd * c.up, 1e-9) << t;
            EXPECT_NEAR(lower[t], m[t] - sd * c.down, 1e-9) << t;
        }
    }
    // Span 41 on 100 days: the closes of days 81 to 100 and 21 times the last close.
    setCloses(wavy(100));
    ASSERT_TRUE(calculate(41, 2, 2));
    // f is 21 here, so middle day 100 comes from the window ending on day 121, and its days 101 to
    // 121 all read close 100.
    double sum = 21 * mf->CloseK[100];
    for (int k = 81; k <= 100; ++k)
        sum += mf->CloseK[k];
    EXPECT_NEAR(middle[100], sum / 41, 1e-9);
    EXPECT_EQ(middle[19], 0); // below span - f
    // Day 20 is span - f, the day the first window lands on, and so the first day written.
    EXPECT_NE(middle[20], 0);
}

TEST_F(VolatilityChannel, MessagesSwitchesAndTheRiskOscillator) {
    setCloses(wavy(100));
    mf->ScreenMain.setBackColor(0); // the lines are white
    mf->ScreenMain.cls();
    mf->ScreenIndicator.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator.image();
    // At 2 the switches leave both screens identical to their cleared pictures, while the two
    // messages still appear.
    ASSERT_TRUE(calculate(41, 2, 2, 2, 2));
    EXPECT_EQ(shown, QStringList({"Volatility Channels 1 caculation ...",
                                  "Volatility Channel caculation, completed"}));
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator.image(), indicator);
    // At 1 both the main and the indicator screen change.
    ASSERT_TRUE(calculate(41, 2, 2, 1, 1));
    EXPECT_NE(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);
    const std::span<const double> up = families::volatilityRiskUp(*mf);
    const std::span<const double> down = families::volatilityRiskDown(*mf);
    // Each oscillator value is a band's distance from the close in percent of the close: close 100
    // with upper 104 gives (104 - 100) / 1 = 4.
    const double c = mf->CloseK[80];
    EXPECT_DOUBLE_EQ(up[80], (upper[80] - c) / (c / 100));
    EXPECT_DOUBLE_EQ(down[80], (c - lower[80]) / (c / 100));
    EXPECT_GT(up[80], 0);

    // A span of 1 ends after the middle line; spans that are not whole days are refused.
    shown.clear();
    // draw is 1 here, yet the call returns false after the first message only, and upper day 50
    // keeps the 0 that calculate wrote.
    EXPECT_FALSE(calculate(1, 2, 2, 1));
    EXPECT_EQ(shown, QStringList({"Volatility Channels 1 caculation ..."}));
    EXPECT_EQ(upper[50], 0);
    // Zero, a fraction and a negative span each end with a message naming the span.
    for (double span : {0.0, 2.5, -4.0}) {
        shown.clear();
        EXPECT_FALSE(calculate(span, 2, 2));
        EXPECT_TRUE(shown.last().startsWith("Volatility Channels 1 caculation: the span")) << span;
    }
}

TEST_F(VolatilityChannel, SystemsFollowTheirRowsRules) {
    const std::vector<double> closes = wavy(240);
    // Lows 0.7 under and highs 0.9 over each close give the piercing rules ranges that can cross
    // the bands.
    setRanges(closes, 0.7, 0.9);
    const auto c = [&](int d) { return closes[d - 1]; };
    const auto hi = [&](int d) { return mf->HighK[d]; };
    const auto lo = [&](int d) { return mf->LowK[d]; };
    using R = families::VolatilityRule;
    // Each rule is a crossing between day t - 1 and day t: on t the close, low or high is on one
    // side of its band, and the day before it was on the other side or on the band.
    const auto rule = [&](R r, int t) {
        switch (r) {
        case R::CloseUpThroughLower:
            return c(t) > lower[t] && c(t - 1) <= lower[t - 1];
        case R::CloseBackUnderUpper:
            return c(t) <= upper[t] && c(t - 1) > upper[t - 1];
        case R::CloseUpThroughMiddle:
            return c(t) > middle[t] && c(t - 1) <= middle[t - 1];
        case R::LowPiercesLower:
            return lo(t) < lower[t] && lo(t - 1) >= lower[t - 1];
        case R::HighPiercesUpper:
            return hi(t) > upper[t] && hi(t - 1) <= upper[t - 1];
        }
        return false;
    };
    ASSERT_EQ(families::volatilityTradingSystems.size(), 5u);
    for (const VolatilityTradingSystem& row : families::volatilityTradingSystems) {
        const families::VolatilitySystemParameters& p = row.parameters;
        // A row's Multiplier serves as both the upper and the lower band width.
        ASSERT_TRUE(calculate(p.Span, p.Multiplier, p.Multiplier));
        std::vector<int> opens, exits;
        bool held = false;
        double entry = 0;
        // The walk starts at span + 1 so that day t - 1 is at least span, where the bands have
        // their full window.
        for (int t = static_cast<int>(p.Span) + 1; t <= 240; ++t) {
            // Entry is tried before exit on the same day, so one day can open and close a
            // position. On the entry day gain is 0, so only the exit rule can close it then.
            if (!held && rule(p.Entry, t)) {
                held = true;
                entry = c(t);
                opens.push_back(t);
            }
            // Percent move since the entry close, read only while held: entry 100 and close 104.6
            // give 4.6, past a ProfitStop of 4.5.
            const double gain = (c(t) - entry) / (entry / 100);
            // The stop loss counts only for rows whose HasStopLoss is set; the profit stop counts
            // for every row.
            if (held && (rule(p.Exit, t) || gain > p.ProfitStop || (p.HasStopLoss && gain < p.StopLoss))) {
                held = false;
                exits.push_back(t);
            }
        }
        // A row that never entered on this data would make the mark comparison empty and prove
        // nothing.
        ASSERT_FALSE(opens.empty()) << row.SystemName;
        shown.clear();
        evaluation::runSystem(*mf, row);
        EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens) << row.SystemName;
        EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits) << row.SystemName;
        // The second message after runSystem carries the row's own calculation name.
        EXPECT_EQ(shown[1], QString(p.CalculationName) + " caculation ...");
    }
}

// The channel systems' percent stops on a held day, with the entry close's hundredth divided out at
// the entry or on the day: a stop fires exactly where the plain move since entry is beyond its level,
// for closes one step either side of each edge and entry closes that no hundredth divides evenly;
// an entry close of 0 or a flat position is never stopped.
TEST_F(VolatilityChannel, PercentStopsFireWhereThePlainMoveIsBeyondTheirLevel) {
    using channel_tests::closesAtTheEdge;
    using channel_tests::plainMove;
    const double profit = 4.5, loss = -1.5;
    struct Case {
        double entry, close;
        int16_t flag;
    };
    // Beside 100, the entries are ones no hundredth divides evenly, a small one and a large one,
    // plus one entry from the support helper for each level.
    std::vector<double> entries{100.0, 33.33, 7.77, 1234.5678, 0.07, 98765.4321};
    for (double level : {profit, loss})
        entries.push_back(channel_tests::entryOneStepPastTheEdge(100, level));
    // Only the case added below has an entry of 0, so the zero-entry rule is met once for each
    // way.
    ASSERT_EQ(std::count(entries.begin(), entries.end(), 0.0), 0);
    std::vector<Case> cases;
    for (double entry : entries)
        for (double level : {profit, loss})
            for (double close : closesAtTheEdge(entry, level))
                cases.push_back({entry, close, -1});
    cases.push_back({0.0, 5.0, -1});    // no move from 0
    cases.push_back({100.0, 200.0, 0}); // no position
    setCloses(std::vector<double>(20, 100));
    // Closes are flat at 100, and each case overwrites only day 12, the day the stops are asked
    // about.
    const int day = 12;
    int fired = 0;
    for (const Case& k : cases)
        for (bool kept : {true, false}) {
            SCOPED_TRACE(vb::str(k.entry).toStdString() + " -> " + vb::str(k.close).toStdString() +
                         (kept ? ", hundredth kept" : ", hundredth on the day"));
            mf->CloseK[day] = k.close;
            // Signals are cleared for each case so the marks seen belong to this call alone.
            mf->signalArrays.clear();
            int16_t flag = k.flag;
            // EntryClose wraps the entry for the overload that keeps the entry's hundredth; the
            // plain double takes the path that divides it out on the day.
            if (kept)
                families::channels::percentStops(*mf, profit, true, loss, flag,
                                                 families::channels::EntryClose(k.entry), day);
            else
                families::channels::percentStops(*mf, profit, true, loss, flag, k.entry, day);
            const double move = plainMove(k.close, k.entry);
            // A stop fires only for a held position with a nonzero entry whose plain move is above
            // the profit level or below the loss level. It then sets the flag to 0 and marks day
            // 12 as a long exit.
            const bool fires = k.flag == -1 && k.entry != 0 && (move > profit || move < loss);
            EXPECT_EQ(flag, fires ? 0 : k.flag);
            EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal),
                      fires ? std::vector<int>{day} : std::vector<int>{});
            fired += fires ? 1 : 0;
        }
    // 8 entries, 2 levels, 2 firing closes for each edge and 2 ways give 64.
    EXPECT_EQ(fired, int(entries.size()) * 2 * 2 * 2); // the two closes beyond each edge, both ways
}

TEST_F(VolatilityChannel, OneBarPiercingBothBandsEntersAndExits) {
    // Flat closes: the bands lie on the close; day 30's range pierces both.
    std::vector<double> closes(40, 100);
    setCloses(closes);
    mf->HighK[30] = 150;
    mf->LowK[30] = 50;
    // Row 2 marks both its entry and its exit on day 30, the one day whose range leaves the close.
    evaluation::runSystem(*mf, families::volatilityTradingSystems[2]);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), std::vector<int>({30}));
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), std::vector<int>({30}));
    // On flat prices without it no rule fires.
    mf->HighK[30] = mf->LowK[30] = 100;
    // With that range gone, none of the five rows opens on any day.
    for (const VolatilityTradingSystem& row : families::volatilityTradingSystems) {
        evaluation::runSystem(*mf, row);
        EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty()) << row.SystemName;
    }
}

// Three rows share span 13 and multiplier 2: a row finds the channel an earlier one left only when
// it was computed from the same closes. Each run gives the marks the row gives in a fresh object.
TEST_F(VolatilityChannel, RowsSharingAChannelComputeItAgainForOtherCloses) {
    // Rows 1 and 2 need equal span and multiplier for the shared-channel case to exist.
    const std::span<const VolatilityTradingSystem> rows = families::volatilityTradingSystems;
    ASSERT_EQ(rows[1].parameters.Span, rows[2].parameters.Span);
    ASSERT_EQ(rows[1].parameters.Multiplier, rows[2].parameters.Multiplier);
    using Marks = std::pair<std::vector<int>, std::vector<int>>;
    const auto marksOf = [](QuintaroAnalysis& a, const VolatilityTradingSystem& row) {
        evaluation::runSystem(a, row);
        return Marks(marked(a.signalArrays.OpenLongBuySignal), marked(a.signalArrays.CloseLongSellSignal));
    };
    // The fresh object gets PeriodenCounter and days 0 to 200 of all six series, so it differs
    // from the fixture's object only in what earlier runs left behind.
    const auto freshMarks = [&](const VolatilityTradingSystem& row) {
        RecordingReporter freshReporter;
        const std::unique_ptr<QuintaroAnalysis> fresh = headlessAnalysis(freshReporter);
        fresh->PeriodenCounter = mf->PeriodenCounter;
        for (int d = 0; d <= 200; ++d) {
            fresh->DatumK[d] = mf->DatumK[d];
            fresh->OpenK[d] = mf->OpenK[d];
            fresh->HighK[d] = mf->HighK[d];
            fresh->LowK[d] = mf->LowK[d];
            fresh->CloseK[d] = mf->CloseK[d];
            fresh->VolumeK[d] = mf->VolumeK[d];
        }
        return marksOf(*fresh, row);
    };
    // Each run must mark at least one entry, match the fresh object's marks, and show both the
    // row's message and the channel's completion message.
    const auto expectAsFresh = [&](const VolatilityTradingSystem& row, const char* when) {
        shown.clear();
        const Marks got = marksOf(*mf, row);
        EXPECT_FALSE(got.first.empty()) << when;
        EXPECT_EQ(got, freshMarks(row)) << when;
        EXPECT_TRUE(shown.contains(QString(row.parameters.CalculationName) + " caculation ...")) << when;
        EXPECT_TRUE(shown.contains("Volatility Channel caculation, completed")) << when;
    };
    setRanges(wavy(200), 0.7, 0.9);
    expectAsFresh(rows[1], "first run");
    // Same length but different closes, run by the row that shares row 1's channel settings.
    setRanges(wavy(200, 1.1), 0.7, 0.9);
    expectAsFresh(rows[2], "other closes of the same length");
    expectAsFresh(rows[1], "same closes, other row");
    expectAsFresh(rows[2], "same closes, shared channel");
    // A single close is changed after the runs on shared closes.
    mf->CloseK[150] += 3;
    expectAsFresh(rows[1], "one close changed");
}

TEST_F(VolatilityChannel, DispatcherRunsTheFiveRowsWithoutTheChart) {
    setRanges(wavy(120), 0.5, 0.5);
    // With both switches off the family runs nothing and shows nothing.
    mf->TBC1Calculate = 0;
    mf->TBCSTSOnOff = 0;
    mainframe::runFamily(*mf, "VolatilityChannelMainControl");
    EXPECT_TRUE(shown.isEmpty());
    // With systems on and the chart still off, the five row names appear in the results and the
    // chart calculation's message does not.
    mf->TBCSTSOnOff = 1;
    mainframe::runFamily(*mf, "VolatilityChannelMainControl");
    EXPECT_EQ(systems(results()),
              QStringList({"TBCSTSLong1cSTD1cTS14cPSp4d5cSLm1d5", "TBCSTSLong2cSTD2cTS13cPSp4d5cSLm1d5",
                           "TBCSTSLong3cSTD2cTS13cPSp4d5cSLm1d5", "TBCSTSLong4cSTD2cTS13cPS4d5",
                           "TBCSTSLong5cSTD1d7cTS8cPSp3"}));
    EXPECT_FALSE(shown.contains("Volatility Channels 1 caculation ..."));
}

TEST(WindowDeviations, DaysSummedSideBySideGiveTheBitsOfOneDayAtATime) {
    // Wavy closes, and from day 20 on a flat middle of 100 under flat closes of 101.1: the windows of
    // those days hold equal differences, whose variance rounds to just below 0 and gives 0.
    std::vector<double> middle = wavy(120, 0.4), stepped = wavy(120);
    // Index x is day x for windowDeviations, so days 20 to 119 get the flat values.
    for (size_t x = 20; x < stepped.size(); ++x) {
        middle[x] = 100;
        stepped[x] = 101.1;
    }
    // One room for every call, as a family keeps it, spoilt before each: a day the call reads from it
    // without writing it first shows.
    families::channels::DeviationRoom room;
    // NaN in every slot before a call makes any value read without first being written come out as
    // NaN, and that fails the exact comparison below.
    const auto spoilt = [&room]() -> families::channels::DeviationRoom& {
        std::ranges::fill(room.difference, std::nan(""));
        std::ranges::fill(room.square, std::nan(""));
        return room;
    };
    int notPositive = 0;
    // Every instruction-set version the processor runs; ends that are not a whole number of any
    // version's blocks.
    for (const std::vector<double>& close : {wavy(120), stepped})
        for (const series::KernelVersion version : series::supportedKernelVersions())
            for (int span : {2, 13, 41})
                for (int to : {span, span + 7, span + 8, span + 29, span + 31, span + 33, 119}) {
                    if (to >= 120) continue;
                    // -1 marks the slots the call must leave alone.
                    std::vector<double> sd(120, -1);
                    // In this overload the first day comes last and is span here, the earliest day
                    // a full window ends on; the call fills days span to to.
                    ASSERT_TRUE(families::channels::windowDeviations(version, close, middle, span, to, span,
                                                                     sd, spoilt()));
                    for (int x = span; x <= to; ++x) {
                        // The reference is the sample variance of close minus middle over the span
                        // days ending at x, from their sum and sum of squares with n - 1 below,
                        // and 0 when that is not above 0.
                        double s1 = 0, s2 = 0, n = 0;
                        for (int j = 0; j < span; ++j) {
                            const double d = close[x - j] - middle[x - j];
                            n += 1;
                            s1 += d;
                            s2 += d * d;
                        }
                        const double variance = (s2 - s1 * s1 / n) / (n - 1);
                        notPositive += variance > 0 ? 0 : 1;
                        // Exact equality, not a tolerance: every kernel version must give the same
                        // bits as this one-day-at-a-time sum.
                        EXPECT_EQ(sd[x], variance > 0 ? std::sqrt(variance) : 0.0)
                            << "version " << int(version) << " span " << span << " day " << x;
                        // A -0.0 result would pass the equality but fails this check.
                        EXPECT_FALSE(std::signbit(sd[x])) << "day " << x;
                    }
                    // The day after the last one must stay -1; when to is 119, day 0 is checked
                    // instead, which no window reaches.
                    EXPECT_EQ(sd[to + 1 < 120 ? to + 1 : 0], -1);
                }
    // Shows that the zero branch was reached at least once.
    EXPECT_GT(notPositive, 0);
    std::vector<double> sd(120, -1);
    // In the overload without a version the order is span, last day, first day; a span of 1 is
    // refused.
    EXPECT_FALSE(families::channels::windowDeviations(wavy(120), middle, 1, 50, 1, sd, room));
    EXPECT_TRUE(
        families::channels::windowDeviations(wavy(120), middle, 60, 50, 1, sd, room)); // no day: nothing ends
}

TEST_F(VolatilityChannel, LongestFileReachesPastTheArrays) {
    std::vector<double> closes(25000);
    for (size_t i = 0; i < closes.size(); ++i)
        closes[i] = 50 + 5 * std::sin(double(i) / 30);
    setCloses(closes);
    ASSERT_TRUE(calculate(41, 2, 2));
    // Same shape as the 100-day case: f is 21, so middle day 25000 averages closes 24981 to 25000
    // and 21 copies of the last close.
    double sum = 21 * closes.back();
    for (int k = 24981; k <= 25000; ++k)
        sum += closes[size_t(k - 1)];
    EXPECT_NEAR(middle[25000], sum / 41, 1e-9);
}

} // namespace
