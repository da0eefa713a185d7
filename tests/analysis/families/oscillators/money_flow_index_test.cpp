/*
 * Tests the money flow index family: the index and its weighted average against worked numbers and
 * a plain reference loop, refusal of bad spans, the drawing and chain switches, the two crossing
 * systems, the rule scan with its best trigger level, histogram drawing and the single model
 * filter. The fixture's calculate runs the family on the fixture's high, low and close series with
 * levels 80, 50 and 20. Its reference recomputes the unforced index from the same series. A test
 * must set bars or closes, and volumes where it needs them, before calling either.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/money_flow_index.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MfiFamily : public OscillatorTest {
protected:
    // Indexed by day from 1, as the reference loop counts days; entry 0 is never a day.
    std::vector<double> mfi = std::vector<double>(25001);
    std::vector<double> average = std::vector<double>(25001);

    void calculate(double span, double mawSpan, int16_t smooth = 0, int16_t draw = 0) {
        // Both outputs are zeroed first, so a value left by an earlier call in the same test
        // cannot pass for a fresh one.
        std::fill(mfi.begin(), mfi.end(), 0);
        std::fill(average.begin(), average.end(), 0);
        families::MoneyFlowIndexCalculation(*mf, 1, smooth, 80, 50, 20, mfi, average, mf->HighK, mf->LowK,
                                            mf->CloseK, span, mawSpan, draw);
    }
    // The index as a plain loop, before its first two days are forced.
    std::vector<double> reference(int span) const {
        // Days run from 1 to PeriodenCounter, as set by setBars or setCloses.
        const int n = static_cast<int>(mf->PeriodenCounter);
        std::vector<double> tp(n + 1), plus(n + 1), minus(n + 1), out(n + 1);
        for (int t = 1; t <= n; ++t)
            tp[t] = (mf->HighK[t] + mf->LowK[t] + mf->CloseK[t]) / 3;
        for (int t = 2; t <= n; ++t)
            (tp[t] > tp[t - 1] ? plus : minus)[t] = mf->VolumeK[t] * tp[t];
        // The first full window ends on day span and covers days 1 to span; earlier days stay 0.
        for (int t = span; t <= n; ++t) {
            double up = 0, down = 0;
            for (int k = 0; k < span; ++k) {
                up += plus[t - k];
                down += minus[t - k];
            }
            // 100 - 100 / (up / down + 1) equals 100 * up / (up + down): with up 11000 and down
            // 21000 it is 34.375. Without falling flow, a window with any rising flow reads 100
            // and one with no flow reads 0.
            out[t] = down != 0 ? 100 - 100 / (up / down + 1) : (up > 0 ? 100 : 0);
        }
        return out;
    }
    void wavyBars(int days) {
        std::vector<Bar> bars;
        for (int d = 1; d <= days; ++d) {
            // Sines with unrelated frequencies make prices rise and fall irregularly. Open is mid,
            // high lies above and low below mid, and close stays within 0.3 of it, so every bar is
            // valid.
            const double mid = 30 + 4 * std::sin(d * 0.19) + 1.5 * std::sin(d * 1.1);
            bars.push_back({mid, mid + 0.5 + 0.1 * (d % 4), mid - 0.6, mid + 0.3 * std::sin(d * 2.1)});
        }
        setBars(bars);
        for (int d = 1; d <= days; ++d)
            mf->VolumeK[d] = 1000 + 400 * std::sin(d * 0.37) + 13 * (d % 7);
    }
};

TEST_F(MfiFamily, WorkedCasesAndForcedScaleEnds) {
    // Typical prices 10, 11, 11, 10, 12 at volume 1000: day 3 is unchanged and counts as falling.
    setCloses({10, 11, 11, 10, 12});
    calculate(3, 2);
    // Day 1 is forced to 0 and day 2 to 100, whatever their flow.
    EXPECT_EQ(mfi[1], 0);
    EXPECT_EQ(mfi[2], 100);
    EXPECT_EQ(mfi[3], 50);
    // Day 4's window is days 2 to 4: plus 11000 from day 2, minus 11000 and 10000 from days 3 and
    // 4.
    EXPECT_EQ(mfi[4], 100 - 100 / (11000.0 / 21000 + 1));
    EXPECT_EQ(mfi[5], 100 - 100 / (12000.0 / 21000 + 1));
    // The average is formed before days 1 and 2 are forced.
    EXPECT_EQ(average[3], (2 * 50.0 + 1 * 0) / 3);
    EXPECT_EQ(average[4], (2 * mfi[4] + 1 * 50.0) / 3);
    // shown holds the status texts in the order they were displayed.
    EXPECT_EQ(shown.first(), "Money Flow Index calculation ...");
    EXPECT_EQ(shown.last(), "Money Flow Index calculation, completed");

    // A day without volume gives no flow: day 5 adds nothing to either side.
    mf->VolumeK[5] = 0;
    calculate(3, 2);
    // Day 5's window, days 3 to 5, now has up 0 and down 21000, so 100 - 100 / (0 + 1) = 0.
    EXPECT_EQ(mfi[5], 0);
    // A window that only rose reads 100; one without any volume 0.
    setCloses({10, 11, 12, 13});
    calculate(3, 2);
    // Closes 10 to 13 rise every day, so the window of days 2 to 4 has no falling flow and up > 0.
    EXPECT_EQ(mfi[4], 100);
    for (int d = 1; d <= 4; ++d)
        mf->VolumeK[d] = 0;
    calculate(3, 2);
    // With all volumes 0 both sums are 0.
    EXPECT_EQ(mfi[4], 0);
}

TEST_F(MfiFamily, AgreesWithAPlainLoopAndSmoothsOnRequest) {
    // More days than one block of sums, with every version of the vector routines.
    wavyBars(300);
    withEveryKernelVersion([&] {
        for (int span : {1, 5, 21}) {
            calculate(span, 8);
            const std::vector<double> expected = reference(span);
            // From day 3, as days 1 and 2 are forced in the family and not in the reference.
            for (int t = 3; t <= 300; ++t)
                ASSERT_EQ(mfi[t], expected[t]) << "span " << span << " day " << t;
        }
    });
    // Smoothed: the first days from the span on are pulled towards the zeros before it.
    const std::vector<double> raw = reference(21);
    // A smooth of 1 applies the weights 1, 2, 2, 1 over 6 to the newest four days.
    calculate(21, 8, 1);
    EXPECT_EQ(mfi[21], (raw[21] + 2 * raw[20] + 2 * raw[19] + raw[18]) / 6);
    // raw[18] to raw[20] are 0 because they come before the first full window, so day 21 keeps a
    // sixth of its value.
    EXPECT_EQ(mfi[21], raw[21] / 6);
    EXPECT_EQ(mfi[40], (raw[40] + 2 * raw[39] + 2 * raw[38] + raw[37]) / 6);
}

TEST_F(MfiFamily, UnusableSpansShortDataAndSwitches) {
    wavyBars(40);
    // Each pair is refused: a span or average span that is 0, negative or not whole.
    for (auto [span, maw] : {std::pair{0.0, 8.0}, {2.5, 8.0}, {-1.0, 8.0}, {14.0, 0.0}, {14.0, 1.5}}) {
        calculate(span, maw, 0, 1);
        // Every entry stays 0, including days before and after the data.
        EXPECT_TRUE(std::all_of(mfi.begin(), mfi.end(), [](double v) { return v == 0; }))
            << span << " " << maw;
        EXPECT_EQ(shown.last(), "Money Flow Index calculation: span out of range");
    }
    // A span longer than the data: no index, the level lines are drawn.
    mf->ScreenIndicator.cls();
    // The cleared screen is the baseline against which drawing is detected.
    const QImage blank = mf->ScreenIndicator.image();
    // A span of 60 on 40 days leaves no full window.
    calculate(60, 8, 0, 1);
    for (int t = 3; t <= 40; ++t)
        EXPECT_EQ(mfi[t], 0) << t;
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    EXPECT_EQ(shown.last(), "Money Flow Index calculation, completed");
    // Drawing off draws nothing.
    mf->ScreenIndicator.cls();
    calculate(14, 8, 0, 0);
    // With the draw switch at 0 the screen stays as cleared.
    EXPECT_EQ(mf->ScreenIndicator.image(), blank);

    shown.clear();
    // Before the chart switch is set to 1 the chain entry shows nothing.
    mainframe::runFamily(*mf, "MoneyFlowIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->MoneyFlowIndexChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "MoneyFlowIndexMainControl");
    EXPECT_EQ(shown.last(), "Money Flow Index calculation, completed");
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    // The run adds one row to the results.
    EXPECT_EQ(results().rows(), 1);
}

TEST_F(MfiFamily, SystemsAgreeWithTheirRulesWrittenOut) {
    wavyBars(400);
    calculate(21, 8);
    // The expected crossings are taken from this run's index and average.
    const std::vector<double> x = mfi, m = average;
    const auto table = families::moneyFlowIndexTradingSystems;
    ASSERT_EQ(table.size(), 2u);
    for (int r = 0; r < 2; ++r) {
        EXPECT_FALSE(table[r].dispatched);
        std::vector<int> expectedOpens, expectedCloses;
        for (int t = 31; t <= 400; ++t) {
            const bool rise = x[t] > m[t] && x[t - 1] <= m[t - 1];
            const bool fall =
                r == 0 ? x[t] <= m[t] && x[t - 1] > m[t - 1] : x[t] < m[t] && x[t - 1] >= m[t - 1];
            if (r == 0 ? rise : fall) expectedOpens.push_back(t);
            if (r == 0 ? fall : rise) expectedCloses.push_back(t);
        }
        evaluation::runSystem(*mf, table[r]);
        // Both lists must be non-empty, so the equality checks below are not met by two empty
        // lists.
        EXPECT_FALSE(expectedOpens.empty() || expectedCloses.empty()) << r;
        EXPECT_EQ(opens(), expectedOpens) << r;
        EXPECT_EQ(closes(), expectedCloses) << r;
    }
    // The results list the rows in table order.
    EXPECT_EQ(systems(results()), QStringList({"MFISTSLongMAWCross", "MFISTSLongMAWCrossInverted"}));
}

TEST_F(MfiFamily, RuleScanFindsItsPatternsAndTheBestTrigger) {
    setCloses(std::vector<double>(40, 10));
    mf->MoneyFlowIndexTimeSpan = 3;
    std::vector<double> index(25001, 60);
    index[4] = 40, index[5] = 40, index[6] = 50; // SYS1 on day 6 (and SYS2, as 50 >= 45)
    index[10] = 3;                               // 60, 60, 3: SYS3, SYS5, SYS6 and SYS8 on day 10
    // Hits are listed by day, then by system number.
    auto hits = families::MFIRuleScanCalculation(*mf, index);
    QStringList found;
    for (const auto& h : hits)
        found << QString::number(h.day) + " " + h.name;
    EXPECT_EQ(found, QStringList({"6 MFI-SYS1-OPENLONG", "6 MFI-SYS2-OPENLONG", "10 MFI-SYS3-OPENLONG",
                                  "10 MFI-SYS5-OPENLONG", "10 MFI-SYS6-OPENLONG", "10 MFI-SYS8-OPENLONG"}));
    // Each hit carries its rule as text.
    EXPECT_EQ(hits[0].text, "RefMFLI(t) >= 50 And RefMFLI(t - 1) < 50 And RefMFLI(t - 2) < 50 Then");

    // Twelve days at 70.4, each followed by a rising close: the best trigger level is 70.
    std::fill(index.begin(), index.end(), 60);
    for (int d = 1; d <= 40; ++d)
        mf->CloseK[d] = 10 + (d % 2);
    for (int d = 14; d <= 36; d += 2)
        index[d] = 70.4;
    hits = families::MFIRuleScanCalculation(*mf, index);
    // One hit for each day at the best level.
    ASSERT_EQ(hits.size(), 12u);
    EXPECT_EQ(hits[0].day, 14);
    EXPECT_EQ(hits[0].name, "MFI-SYS9-OPENLONG-AUTOTRIGGER- 70V  100% FRQ  12");
    EXPECT_EQ(hits[0].text, "RefMFLI Best Go Long Value Trigger");
}

TEST_F(MfiFamily, HistogramBarsAndSingleModelFilter) {
    PictureBox screen(200, 100);
    const QImage blank = screen.image();
    const std::vector<double> values = {0, 10, -5, 20};
    // Scale 10 x 40 on 200 x 100 pixels, base at 30: the third bar (value 20) is filled over x 5..7
    // and y 10..30, that is pixels 100..140 and 25..75.
    families::DrawHistogramBars(screen, 40, 10, 1, 3, values, 30, 12, -1, 2, 1);
    const QImage bars = screen.image();
    // The call sets the screen's scale to 10 by 40.
    EXPECT_EQ(screen.scaleWidth(), 10);
    EXPECT_EQ(screen.scaleHeight(), 40);
    EXPECT_NE(bars.pixel(120, 50), blank.pixel(120, 50));
    EXPECT_NE(bars.pixel(110, 40), blank.pixel(110, 40));
    // Above the bar, which fills y from 25 to 75.
    EXPECT_EQ(bars.pixel(120, 15), blank.pixel(120, 15));
    // The base line runs across the screen.
    EXPECT_NE(bars.pixel(190, 75), blank.pixel(190, 75));
    // Without the clear flag the earlier bars stay.
    families::DrawHistogramBars(screen, 40, 10, 1, 1, values, 30, 12, 0, 2, 1);
    EXPECT_NE(screen.image().pixel(120, 50), blank.pixel(120, 50));
    families::DrawHistogramBars(screen, 40, 10, 1, 1, values, 30, 12, -1, 2, 1);
    // With -1 in that place the earlier bars are cleared, so the pixel inside the third bar
    // returns to blank.
    EXPECT_EQ(screen.image().pixel(120, 50), blank.pixel(120, 50));

    mf->PredictionTime = 2;
    const std::vector<double> up = {0, 1, 1}, down = {0, -1, 0}, q = {0, 30, 40}, r = {0, 10, 20};
    struct Case {
        std::vector<double> p;
        double a, b;
        int16_t start, expected;
    };
    // Share of q: 70 / (100 / 100) = 70 %.
    const Case cases[] = {{up, 60, 50, 0, -1},
                          {up, 75, 70, -1, 0},
                          {up, 75, 65, 5, 5},
                          {down, 60, 75, 0, 0},
                          {down, 80, 70, 0, -1}};
    mf->SingleModelFilterOnOff = 1;
    for (const Case& c : cases) {
        // The filter may overwrite result; a case whose expected value equals its start shows it
        // left as it was.
        int16_t result = c.start;
        families::SingleModelFilterCalculation(*mf, "M1", c.p, q, r, c.a, c.b, result);
        EXPECT_EQ(result, c.expected) << c.a << " " << c.b;
    }
    EXPECT_EQ(shown.last(), "Single Model Filter : M1");
    const std::vector<double> none = {0, 0, 0};
    int16_t result = -1;
    families::SingleModelFilterCalculation(*mf, "M1", up, none, none, 60, 50, result);
    // All-zero q and r turn a start of -1 into 0.
    EXPECT_EQ(result, 0);
    mf->SingleModelFilterOnOff = 0;
    result = 9;
    families::SingleModelFilterCalculation(*mf, "M1", up, q, r, 60, 50, result);
    // With the switch at 0 the result keeps its value.
    EXPECT_EQ(result, 9);
}

} // namespace
