/*
 * Tests the Ease of Movement calculation, its averages and its trading systems against plain
 * reference loops. reference() recomputes the daily value from highs, lows and volumes. The
 * fixture's referenceSma and referenceSmooth give the expected moving average and the six-day
 * smoothed series. compute() fills the test's own three series directly, while runFamily goes
 * through the main control and its chart series. The systems are run by name from the row table,
 * and their entry and exit marks are compared with rules walked by hand over the reference
 * average.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/ease_of_movement.h"
#include "volume_strength_fixture.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class EaseOfMovement : public VolumeStrengthTest {
protected:
    // The calculation fills these three series in place, one slot per day starting at 1.
    std::vector<double> eom = std::vector<double>(families::kSeriesSize),
                        ss = std::vector<double>(families::kSeriesSize),
                        ma = std::vector<double>(families::kSeriesSize);
    // The plain loop: midpoint move over volume / (range + 1E-8), a box ratio of 0 taken as 1.
    std::vector<double> reference(int n) const {
        std::vector<double> out(size_t(n) + 1, 0.0);
        const auto& h = mf->HighK;
        const auto& l = mf->LowK;
        // Starts at day 2 because the move needs the day before; days 0 and 1 stay 0.
        for (int i = 2; i <= n; ++i) {
            const double move = (h[size_t(i)] + l[size_t(i)]) / 2 - (h[size_t(i - 1)] + l[size_t(i - 1)]) / 2;
            double ratio = mf->VolumeK[size_t(i)] / (h[size_t(i)] + 0.00000001 - l[size_t(i)]);
            // With no volume the ratio would be 0 and the division would fail. Taking 1 makes EOM
            // the midpoint move; for example, in WorkedDays day 2 has midpoints 9 then 11, so its
            // EOM is 2.
            if (ratio == 0) ratio = 1;
            out[size_t(i)] = move / ratio;
        }
        return out;
    }
    void compute(double span, int16_t drawEom = 0, int16_t drawSs = 0, int16_t drawMa = 0) {
        families::EaseOfMovementCalculation(*mf, 1, eom, ss, ma, span, drawEom, drawSs, drawMa);
    }
    void run(const char* name) { runRow(families::easeOfMovementTradingSystems, name); }
};

TEST_F(EaseOfMovement, WorkedDays) {
    setCloses(std::vector<double>(6, 0));
    setDay(1, 10, 8, 9, 100);
    setDay(2, 12, 10, 11, 0);   // no volume: the box ratio is 1, EOM is the midpoint move 2
    // The move is 12 - 11 = 1 and the ratio is 50 / 1E-8 = 5E9, so EOM is 2E-10.
    setDay(3, 12, 12, 12, 50);  // no range: ratio 50 / 1E-8, EOM 1 / 5E9
    setDay(4, 13, 11, 12, 200); // midpoint unchanged: 0
    setDay(5, 12, 10, 11, 400); // move -1 over 400 / (2 + 1E-8)
    setDay(6, 12, 10, 11, 0);   // no move and no volume: 0
    compute(3);
    EXPECT_EQ(eom[1], 0);
    EXPECT_EQ(eom[2], 2);
    EXPECT_NEAR(eom[3], 2E-10, 1E-15);
    EXPECT_EQ(eom[4], 0);
    EXPECT_EQ(eom[5], -1 / (400 / (12 + 0.00000001 - 10)));
    EXPECT_EQ(eom[6], 0);
    // The first average takes in EOM(1) = 0.
    EXPECT_EQ(ma[2], 0);
    // With span 3, day 3's average already reaches back to day 1, whose EOM is 0.
    EXPECT_EQ(ma[3], (eom[3] + eom[2] + 0) / 3);
    EXPECT_EQ(ma[5], (eom[5] + eom[4] + eom[3]) / 3);
    // The smoothing starts on day 6, with weights 1, 2, 2 and 1 over 6; day 5 stays 0.
    EXPECT_EQ(ss[5], 0);
    EXPECT_EQ(ss[6], (eom[6] + 2 * eom[5] + 2 * eom[4] + eom[3]) / 6);
}

TEST_F(EaseOfMovement, SeriesAgreeWithThePlainLoops) {
    setWavyVolumeBars(90);
    // Spans of 0 and one larger than the 90 days check the edges of the average.
    for (int span : {0, 1, 14, 89, 200}) {
        SCOPED_TRACE(span);
        compute(span);
        const std::vector<double> want = reference(90);
        expectSameDays(eom, want, 90, "EOM");
        expectSameDays(ma, referenceSma(want, 90, span), 90, "MA");
        expectSameDays(ss, referenceSmooth(want, 6, 90), 90, "SS");
    }
    EXPECT_EQ(shown.first(), "Ease Of Movement calculation ...");
    EXPECT_EQ(shown.last(), "Ease Of Movement calculation, completed");
}

TEST_F(EaseOfMovement, ADayWithoutBoxRatioIsReportedAndNothingComputed) {
    setWavyVolumeBars(30);
    // Puts the low 1E-8 above the high, so the box ratio's divisor is exactly 0.
    mf->LowK[7] = mf->HighK[7] + 0.00000001; // range + 1E-8 is exactly 0
    ASSERT_EQ(mf->HighK[7] + 0.00000001 - mf->LowK[7], 0);
    // The series is filled with 5 first; the later check shows the failed run leaves every series
    // at 0.
    eom.assign(eom.size(), 5);
    const uint64_t before = beeps();
    compute(5);
    EXPECT_GT(beeps(), before);
    EXPECT_TRUE(shown.last().contains("day 7 has a low above its high")) << shown.last().toStdString();
    EXPECT_FALSE(shown.contains("Ease Of Movement calculation, completed"));
    for (int x = 0; x <= 30; ++x)
        EXPECT_EQ(eom[size_t(x)] + ma[size_t(x)] + ss[size_t(x)], 0) << x;
    // A negative span is refused the same way.
    shown.clear();
    // Fresh bars remove the bad day, so only the negative span is at fault.
    setWavyVolumeBars(30);
    compute(-1);
    EXPECT_TRUE(shown.last().contains("EOMMASTimeSpan-1 is not a usable time span"));
}

TEST_F(EaseOfMovement, LiveSystemMarksEveryThreeDayTurnOfTheTenDayAverage) {
    setWavyVolumeBars(400);
    const std::vector<double> avg = referenceSma(reference(400), 400, 10);
    // True when the average crosses to below (or above) zero on day i after three days on the
    // other side or at zero.
    const auto side = [&](int i, bool below) {
        const auto a = [&](int d) { return avg[size_t(d)]; };
        return below ? a(i) < 0 && a(i - 1) >= 0 && a(i - 2) >= 0 && a(i - 3) >= 0
                     : a(i) > 0 && a(i - 1) <= 0 && a(i - 2) <= 0 && a(i - 3) <= 0;
    };
    struct Case {
        const char* name;
        bool entryBelow;
    };
    for (const Case& c : {Case{"EOMSTSLong1Fix10Inverted", true}, Case{"EOMSTSLong1Fix10", false}}) {
        SCOPED_TRACE(c.name);
        std::vector<int> wantOpens, wantExits;
        // Marks are expected from day 20 onward.
        for (int i = 20; i <= 400; ++i) {
            if (side(i, c.entryBelow)) wantOpens.push_back(i);
            if (side(i, !c.entryBelow)) wantExits.push_back(i);
        }
        // The setting is 3, but the expectations are built on span 10.
        mf->EOMMASTimeSpan = 3; // the live rules use span 10 whatever the setting says
        run(c.name);
        EXPECT_EQ(opens(), wantOpens);
        EXPECT_EQ(exits(), wantExits);
        EXPECT_FALSE(wantOpens.empty());
        EXPECT_FALSE(wantExits.empty());
    }
}

TEST_F(EaseOfMovement, CrossSystemsWithStopsFollowTheSettingSpan) {
    setWavyVolumeBars(400);
    for (double span : {5.0, 14.0}) {
        mf->EOMMASTimeSpan = span;
        const std::vector<double> avg = referenceSma(reference(400), 400, int(span));
        const auto up = [&](int i) { return avg[size_t(i)] > 0 && avg[size_t(i - 1)] <= 0; };
        const auto down = [&](int i) { return avg[size_t(i)] < 0 && avg[size_t(i - 1)] >= 0; };
        const std::vector<ReferenceStop> stops{{false, -2}, {true, 2}};
        // The walk starts at span + 10 and uses the stops -2 and 2 named in the system.
        const ReferenceMarks plain = referenceWalk(mf->CloseK, int(span) + 10, 400, up, down, stops);
        run("EOMSTSLongCrossSLm2PSp2");
        EXPECT_EQ(opens(), plain.opens) << span;
        EXPECT_EQ(exits(), plain.exits) << span;
        const ReferenceMarks inverted = referenceWalk(mf->CloseK, int(span) + 10, 400, down, up, stops);
        run("EOMSTSLongCrossSLm2PSp2Inverted");
        EXPECT_EQ(opens(), inverted.opens) << span;
        EXPECT_EQ(exits(), inverted.exits) << span;
        EXPECT_FALSE(plain.opens.empty());
        EXPECT_FALSE(inverted.opens.empty());
    }
}

TEST_F(EaseOfMovement, ShortHistoryWritesNoSignalButIsEvaluated) {
    setWavyVolumeBars(19);
    mf->EOMStaticTradingSystemOnOff = 1;
    // With 19 days the system writes no marks, but its result is still recorded.
    mainframe::runFamily(*mf, "EaseOfMovementMainControl");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(systems(results()), QStringList({"EOMSTSLong1Fix10Inverted"}));
}

TEST_F(EaseOfMovement, SwitchesOfTheEntry) {
    setWavyVolumeBars(120);
    clearAllScreens();
    mainframe::runFamily(*mf, "EaseOfMovementMainControl");
    // With every switch off, the main control shows no text and draws nothing.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenVolume));

    // System on, chart off: the system's calculation draws only the zero line, between its texts
    // (the evaluation's position bands, which clear the volume screen, are off).
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->EOMStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "EaseOfMovementMainControl");
    EXPECT_EQ(systems(results()), QStringList({"EOMSTSLong1Fix10Inverted"}));
    EXPECT_FALSE(blank(mf->ScreenVolume));
    const qsizetype start = shown.indexOf("EOMSTSLong1Fix10Inverted calculation ...");
    const qsizetype calc = shown.indexOf("Ease Of Movement calculation ...");
    const qsizetype done = shown.indexOf("Ease Of Movement calculation, completed");
    ASSERT_GE(start, 0);
    EXPECT_LT(start, calc);
    EXPECT_LT(calc, done);
    EXPECT_LT(done, shown.indexOf("EOMSTSLong1Fix10Inverted calculation, completed"));
    // Day 50 of the chart line stays 0 because only the system's own calculation ran.
    EXPECT_EQ(families::easeOfMovementLine(*mf)[50], 0); // the chart part computed nothing

    // Chart on with its settings.
    mf->EOMStaticTradingSystemOnOff = 0;
    mf->EasOfMovementChartIndicatorOnOff = 1;
    mf->EOMMASTimeSpan = 7;
    mainframe::runFamily(*mf, "EaseOfMovementMainControl");
    const std::vector<double> want = reference(120);
    expectSameDays(families::easeOfMovementLine(*mf), want, 120, "EOM");
    expectSameDays(families::easeOfMovementAverage(*mf), referenceSma(want, 120, 7), 120, "MA");
    expectSameDays(families::easeOfMovementSmoothed(*mf), referenceSmooth(want, 6, 120), 120, "SS");
}

TEST_F(EaseOfMovement, TheChartAverageKeepsNothingOfALongerFilePastItsDays) {
    mf->EasOfMovementChartIndicatorOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 0;
    // A long file, then shorter ones with a span that fits and one that does not.
    const struct { int days, span; } runs[] = {{300, 7}, {80, 7}, {250, 20}, {60, 100}, {90, 5}};
    for (const auto& r : runs) {
        SCOPED_TRACE(std::to_string(r.days) + " days, span " + std::to_string(r.span));
        setWavyVolumeBars(r.days);
        mf->EOMMASTimeSpan = r.span;
        mainframe::runFamily(*mf, "EaseOfMovementMainControl");
        const std::span<const double> average = families::easeOfMovementAverage(*mf);
        expectSameDays(average, referenceSma(reference(r.days), r.days, r.span), r.days, "MA");
        // Every value past the run's days must be 0, so a longer earlier file leaves nothing
        // behind in the chart average.
        const auto past =
            std::find_if(average.begin() + r.days + 1, average.end(), [](double v) { return v != 0; });
        EXPECT_EQ(past - average.begin(), static_cast<std::ptrdiff_t>(average.size()));
    }
}

TEST_F(EaseOfMovement, DrawSwitchesAddTheirLines) {
    setWavyVolumeBars(120);
    clearAllScreens();
    compute(14, 0, 0, 0);
    // With all draw switches off only the zero line is drawn; each switch alone must change the
    // picture.
    const QImage zeroOnly = mf->ScreenVolume.image();
    EXPECT_FALSE(blank(mf->ScreenVolume));
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        mf->ScreenVolume.cls();
        compute(14, which == 0, which == 1, which == 2);
        EXPECT_NE(mf->ScreenVolume.image(), zeroOnly);
    }
}

} // namespace
