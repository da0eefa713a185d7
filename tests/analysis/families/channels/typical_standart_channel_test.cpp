/*
 * Checks the typical standard channel. Its middle is a simple moving average of the close, shifted
 * back by a lag of about half the span. Its bands sit at fixed multiples of one sample deviation
 * taken over the whole banded stretch. The fixture clears the user-values system's stored position
 * before and after each test. It calls the calculation with arrays pre-filled with −1, so
 * untouched slots can be told from written zeros. Further tests cover the lag rounding, the draw
 * switches, refused spans, the dispatcher and each long system's rules.
 */
#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "channel_test_support.h"
#include <gtest/gtest.h>

namespace {

using channel_tests::sampleDeviation;
using channel_tests::wavy;
using families::TSCTradingSystem;

const TSCTradingSystem& system(const char* name) {
    // A missing name is recorded as a test failure that names it.
    const TSCTradingSystem* s = evaluation::findSystem(families::tscTradingSystems, name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
}

class TypicalStandartChannel : public FamilyTest {
protected:
    // The stored position outlives a run, so clearing it on both sides keeps one test's position
    // out of the next.
    TypicalStandartChannel() { families::tscUserValuesPosition(*mf) = {}; }
    ~TypicalStandartChannel() override { families::tscUserValuesPosition(*mf) = {}; }
    bool calculate(double span, double up, double down, int16_t draw = 0) {
        upper.assign(25001, -1);
        lower.assign(25001, -1);
        families::TypicalStandartChannelArgs a;
        a.OnOff = 1;
        a.Name = "X";
        a.TimeSpan = span;
        a.UpperFactor = up;
        a.LowerFactor = down;
        a.Upper = upper;
        a.Lower = lower;
        a.SeriesA = mf->CloseK;
        a.SeriesB = mf->CloseK;
        a.DrawUpper = a.DrawMiddle = a.DrawLower = draw;
        return families::TypicalStandartChannelCalculation(*mf, a);
    }
    std::vector<double> upper, lower;
};

TEST_F(TypicalStandartChannel, LagIsHalfTheSpanRoundedToEven) {
    // The lag is (span+1)/2 rounded with ties to even: 8 gives 4.5 → 4, 14 gives 7.5 → 8, and 2
    // gives 1.5 → 2.
    const int cases[][2] = {{21, 11}, {13, 7}, {8, 4}, {5, 3}, {20, 10}, {14, 8}, {2, 2}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(families::typicalStandartChannelLag(c[0]), c[1]) << c[0];
}

TEST_F(TypicalStandartChannel, WorkedBandsAgreeWithPlainLoops) {
    struct Case {
        std::vector<double> closes;
        int span;
        double up, down;
    };
    const Case cases[] = {
        {{10, 12, 11, 13, 12, 14, 13, 15}, 3, 2, 1},
        {wavy(120), 21, 3, 3},
        {wavy(60), 20, 1.5, 2.5},
    };
    for (const Case& c : cases) {
        setCloses(c.closes);
        ASSERT_TRUE(calculate(c.span, c.up, c.down));
        const int n = static_cast<int>(c.closes.size());
        const int lag = static_cast<int>(std::nearbyint((c.span + 1) / 2.0));
        std::vector<double> close(n + lag + 1), m(n + 1);
        // The close is extended lag days past the end by repeating the last close, so the shifted
        // average still reaches day n.
        for (int i = 1; i <= n + lag; ++i)
            close[i] = c.closes[std::min(i, n) - 1];
        for (int x = c.span; x <= n + lag; ++x) {
            double sum = 0;
            for (int j = 0; j < c.span; ++j)
                sum += close[x - j];
            // Each average is stored lag days back, which centres it. For the first case (span 3,
            // lag 2), m[1] = (10+12+11)/3 = 11.
            m[x - lag] = sum / c.span;
        }
        // A single deviation over days span−lag to n serves every day, so each band keeps a
        // constant distance from the middle.
        const double sd = sampleDeviation(close, m, c.span - lag, n);
        const std::span<const double> middle = families::typicalStandartChannelMiddle(*mf);
        for (int d = 0; d <= n; ++d) {
            const bool inBand = d >= c.span - lag;
            EXPECT_NEAR(middle[d], m[d], 1e-9) << d;
            EXPECT_NEAR(upper[d], inBand ? m[d] + c.up * sd : 0, 1e-9) << d;
            EXPECT_NEAR(lower[d], inBand ? m[d] - c.down * sd : 0, 1e-9) << d;
        }
        // The calculation writes 0 over the −1 just past the last day.
        EXPECT_EQ(upper[n + 1], 0); // erased past the last day
    }
}

TEST_F(TypicalStandartChannel, ChartPartNamesItselfByTheSpanAndDrawsOnlyAtOne) {
    setCloses(wavy(80));
    mf->ChannelTVC1OnOff = 1;
    mf->ScreenMain.setBackColor(0); // the lines are white
    mf->ScreenMain.cls();
    const QImage before = mf->ScreenMain.image();
    // Only a draw switch of 1 draws. Switches of 2 and 0 leave the black screen unchanged, though
    // both messages, tagged with span 21, still appear.
    mf->DrawCeChannelTVCUpperLineOnOff = 2;
    mf->DrawCeChannelTVCMiddleLineOnOff = 0;
    mf->DrawCeChannelTVCLowerLineOnOff = 2;
    families::TypicalStandartChannelChartIndicator(*mf);
    EXPECT_EQ(shown, QStringList({"Typical Standart Channel calculation ... 21",
                                  "Typical Standart Channel calculation, completed 21"}));
    EXPECT_EQ(mf->ScreenMain.image(), before);
    mf->DrawCeChannelTVCUpperLineOnOff = 1;
    families::TypicalStandartChannelChartIndicator(*mf);
    EXPECT_NE(mf->ScreenMain.image(), before);

    shown.clear();
    mf->ChannelTVC1OnOff = 0;
    families::TypicalStandartChannelChartIndicator(*mf);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TypicalStandartChannel, FlatPricesLeaveTheBandsOnTheMiddleAndNoSystemEnters) {
    // Equal closes give a zero deviation, so both bands sit on the middle. No close ever rises
    // above the lower band, so no system enters.
    setCloses(std::vector<double>(60, 50));
    ASSERT_TRUE(calculate(21, 3, 3));
    EXPECT_EQ(upper[30], 50);
    EXPECT_EQ(lower[30], 50);
    mf->ChannelTVCStaticTradingSystemtOnOff = 1;
    mainframe::runFamilySystems(*mf, "TypicalStandartChannelMainControl");
    EXPECT_EQ(results().rows(), 4);
    EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty());
}

TEST_F(TypicalStandartChannel, SpanItCannotUseIsRefusedAndTheSystemStillEvaluates) {
    setCloses(wavy(40));
    for (double span : {0.0, -3.0, 2.5, 30000.0}) {
        shown.clear();
        EXPECT_FALSE(calculate(span, 2, 2)) << span;
        // A refused span leaves the arrays untouched and shows a start message followed by the
        // refusal.
        EXPECT_EQ(upper[20], -1);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith("Typical Standart Channel calculation: the time span")) << span;
    }
    mf->TS1BMC = 0;
    evaluation::runSystem(*mf, system("ChannelTVCSTSLong1UserValues"));
    EXPECT_EQ(systems(results()), QStringList({"ChannelTVCSTSLong1UserValues"}));
}

TEST_F(TypicalStandartChannel, SystemsFollowTheirRulesOnTheBands) {
    const std::vector<double> closes = wavy(200);
    setCloses(closes);
    struct Row {
        const char* name;
        int span;
        double factor;
    };
    for (const Row& row :
         {Row{"ChannelTVCSTSLong2qTS13qSTD2q", 13, 2.0}, Row{"ChannelTVCSTSLong3qTS08qSTD2q", 8, 2.0},
          Row{"ChannelTVCSTSLong4", 5, 1.5}, Row{"ChannelTVCSTSLong5", 21, 1.0}}) {
        // Each row's factor goes to both bands, rebuilding the bands that the system computes for
        // itself.
        ASSERT_TRUE(calculate(row.span, row.factor, row.factor));
        const auto c = [&](int d) { return closes[d - 1]; };
        std::vector<int> opens, exits;
        bool held = false;
        double entry = 0;
        for (int d = row.span + 1; d <= 200; ++d) {
            // An exit comes on a cross below either band, or on a gain past 2.5 % or a loss past
            // 1.5 % of the entry price. With positive factors none of these can hold on the entry
            // day.
            if (!held && c(d) > lower[d] && c(d - 1) <= lower[d - 1]) {
                held = true;
                entry = c(d);
                opens.push_back(d);
            }
            const bool belowLower = c(d) < lower[d] && c(d - 1) >= lower[d - 1];
            const bool belowUpper = c(d) < upper[d] && c(d - 1) >= upper[d - 1];
            const double gain = (c(d) - entry) / (entry / 100);
            if (held && (belowLower || belowUpper || gain > 2.5 || gain < -1.5)) {
                held = false;
                exits.push_back(d);
            }
        }
        ASSERT_FALSE(opens.empty()) << row.name;
        shown.clear();
        evaluation::runSystem(*mf, system(row.name));
        EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens) << row.name;
        EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits) << row.name;
        // The system's own calculation is the second message, and it ends in NNC instead of a
        // span.
        EXPECT_EQ(shown[1], "Typical Standart Channel calculation ...NNC");
    }
}

TEST_F(TypicalStandartChannel, UserValuesSystemKeepsItsPositionAcrossRuns) {
    // Held from an earlier run at 100: a close of 103 is a gain of 3 %, an exit without an entry.
    std::vector<double> closes(40, 100);
    closes[29] = 103;
    setCloses(closes);
    // The system exits on day 30 at 3 % and sets the flag to 0.
    families::tscUserValuesPosition(*mf) = {-1, 100};
    evaluation::runSystem(*mf, system("ChannelTVCSTSLong1UserValues"));
    EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty());
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), std::vector<int>({30}));
    EXPECT_EQ(families::tscUserValuesPosition(*mf).flag, 0);
    // The other systems start flat on every run.
    families::tscUserValuesPosition(*mf) = {-1, 100};
    // The other systems neither read nor change the stored position: there is no exit and the flag
    // is still −1.
    evaluation::runSystem(*mf, system("ChannelTVCSTSLong2qTS13qSTD2q"));
    EXPECT_TRUE(marked(mf->signalArrays.CloseLongSellSignal).empty());
    EXPECT_EQ(families::tscUserValuesPosition(*mf).flag, -1);
}

TEST_F(TypicalStandartChannel, DispatcherRunsThreeRowsWhateverTheChartSwitch) {
    setCloses(wavy(90));
    mf->ChannelTVC1OnOff = 0;
    mf->ChannelTVCStaticTradingSystemtOnOff = 0;
    mainframe::runFamily(*mf, "TypicalStandartChannelMainControl");
    EXPECT_EQ(results().rows(), 1);
    EXPECT_TRUE(shown.isEmpty());
    mf->ChannelTVCStaticTradingSystemtOnOff = 1;
    mainframe::runFamily(*mf, "TypicalStandartChannelMainControl");
    // With only the system switch on, three rows run. The two rows left idle still carry their own
    // span and factor.
    EXPECT_EQ(systems(results()),
              QStringList({"ChannelTVCSTSLong1UserValues", "ChannelTVCSTSLong2qTS13qSTD2q",
                           "ChannelTVCSTSLong3qTS08qSTD2q"}));
    int idle = 0;
    for (const TSCTradingSystem& s : families::tscTradingSystems)
        idle += !s.dispatched;
    EXPECT_EQ(idle, 2);
    EXPECT_EQ(system("ChannelTVCSTSLong4").parameters.TimeSpan, 5);
    EXPECT_EQ(system("ChannelTVCSTSLong4").parameters.Factor, 1.5);
}

} // namespace
