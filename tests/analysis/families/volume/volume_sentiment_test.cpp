/*
 * Checks the volume sentiment family. A day marks 1 when close and volume move the same way from
 * the day before, and the average is 100 times the simple mean of the marks over the span. A
 * smoothed line follows the marks. compute fills the vs and ma vectors directly, while later tests
 * drive the main control by its switches and compare the lines the object kept with the fixture's
 * reference average. The last test runs shorter files after longer ones to check that the average
 * holds nothing past the current file's days.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/volume_sentiment.h"
#include "volume_strength_fixture.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class VolumeSentiment : public VolumeStrengthTest {
protected:
    std::vector<double> vs = std::vector<double>(families::kSeriesSize),
                        ma = std::vector<double>(families::kSeriesSize);
    void compute(double span, int16_t drawVs = 0, int16_t drawSs = 0, int16_t drawMa = 0) {
        families::VolumeSentimentCalculation(*mf, 1, span, vs, ma, drawVs, drawSs, drawMa);
    }
    // The volumes vector is zero-based, volumes[0] going to day 1, matching setCloses.
    void setClosesAndVolumes(const std::vector<double>& closes, const std::vector<double>& volumes) {
        setCloses(closes);
        for (size_t d = 1; d <= volumes.size(); ++d)
            mf->VolumeK[d] = volumes[d - 1];
    }
};

TEST_F(VolumeSentiment, WorkedDays) {
    // Both up, both down, close up volume down, close down volume up, close unchanged, volume
    // unchanged, both up.
    setClosesAndVolumes({10, 11, 10, 11, 10, 10, 11, 12}, {100, 200, 100, 50, 60, 80, 80, 90});
    compute(3);
    // Day 1 has no day before it and marks 0; only days 2, 3 and 8 meet the same-direction rule.
    expectSameDays(vs, std::vector<double>{0, 0, 1, 1, 0, 0, 0, 0, 1}, 8, "VS");
    const std::vector<double> want = referenceSma(copy(vs, 8), 8, 3, 100);
    expectSameDays(ma, want, 8, "MA");
    // Day 3 averages days 1 to 3 (0, 1, 1), giving 200 / 3; day 7 averages days 5 to 7, all 0.
    EXPECT_EQ(ma[3], 100 * (0 + 1 + 1) / 3.0);
    EXPECT_EQ(ma[7], 0);
    expectSameDays(families::volumeSentimentSmoothed(*mf), referenceSmooth(copy(vs, 8), 4, 8), 8, "SS");
    EXPECT_EQ(shown.first(), "Volume Sentiment calculation ...");
    EXPECT_EQ(shown.last(), "Volume Sentiment calculation, completed");
}

TEST_F(VolumeSentiment, SpansAndEveryDayAgreeing) {
    // Close and volume rise every day: VS 1 from day 2, MA 100 from the day after the span.
    std::vector<double> closes, volumes;
    for (int d = 1; d <= 40; ++d) {
        closes.push_back(10 + d);
        volumes.push_back(100 * d);
    }
    setClosesAndVolumes(closes, volumes);
    struct Case {
        double span;
        double atSpan; // MA on the span's own day (it averages in VS(1) = 0)
    };
    // nearbyint rounds 4.5 to 4 under the default round-to-even mode, so span 4.5 is checked as
    // span 4, with 3 of its 4 days marked.
    for (const Case c : {Case{15, 100 * 14 / 15.0}, Case{1, 0}, Case{4.5, 100 * 3 / 4.0}}) {
        SCOPED_TRACE(c.span);
        compute(c.span);
        const int span = int(std::nearbyint(c.span));
        // The day before the span has too few days and stays 0.
        EXPECT_EQ(ma[size_t(span - 1)], 0);
        EXPECT_EQ(ma[size_t(span)], c.atSpan);
        for (int d = span + 1; d <= 40; ++d)
            EXPECT_EQ(ma[size_t(d)], 100) << d;
    }
    // Span 0: the average stays 0 everywhere; span beyond the data: likewise.
    for (double span : {0.0, 41.0}) {
        compute(span);
        for (int d = 0; d <= 40; ++d)
            EXPECT_EQ(ma[size_t(d)], 0) << span << " " << d;
        // The marks are still computed when the span yields no average.
        EXPECT_EQ(vs[20], 1);
    }
    shown.clear();
    compute(-1);
    EXPECT_TRUE(shown.last().contains("VolumeSentimentTimeSpan-1 is not a usable time span"));
    // A negative span is rejected with a message, and vs[20] then reads 0 though the span 41 run
    // left 1 there.
    EXPECT_EQ(vs[20], 0);
}

TEST_F(VolumeSentiment, LinesOnTheirScreensByTheirSwitches) {
    setWavyVolumeBars(100);
    clearAllScreens();
    mainframe::runFamily(*mf, "VolumeSentimentMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->VolumeSentimentChartIndicatorOnOff = 1;
    mf->DrawVolumeSentimentIndicatorMAOnOff = 0;
    mainframe::runFamily(*mf, "VolumeSentimentMainControl");
    // With only the average's switch off the volume screen stays blank, so the average is drawn
    // there and the marks on the indicator screen.
    EXPECT_TRUE(blank(mf->ScreenVolume));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    mf->DrawVolumeSentimentIndicatorMAOnOff = 1;
    mf->DrawVolumeSentimentIndicatorOnOff = 0;
    mf->DrawVolumeSentimentIndicatorSpecialSmoothed = 0;
    clearAllScreens();
    mainframe::runFamily(*mf, "VolumeSentimentMainControl");
    EXPECT_FALSE(blank(mf->ScreenVolume));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // Reference marks by the same rule, and a span 15 average scaled by 100, compared with what
    // the object kept.
    std::vector<double> want(101, 0.0);
    for (int i = 2; i <= 100; ++i) {
        const double dc = mf->CloseK[size_t(i)] - mf->CloseK[size_t(i - 1)];
        const double dv = mf->VolumeK[size_t(i)] - mf->VolumeK[size_t(i - 1)];
        want[size_t(i)] = (dc > 0 && dv > 0) || (dc < 0 && dv < 0) ? 1 : 0;
    }
    expectSameDays(families::volumeSentimentMarks(*mf), want, 100, "VS");
    expectSameDays(families::volumeSentimentAverage(*mf), referenceSma(want, 100, 15, 100), 100, "MA");
}

TEST_F(VolumeSentiment, TheChartAverageKeepsNothingOfALongerFilePastItsDays) {
    mf->VolumeSentimentChartIndicatorOnOff = 1;
    // File lengths go down as well as up; span 100 exceeds the 60-day file, so that run's average
    // is all 0.
    const struct { int days, span; } runs[] = {{300, 15}, {80, 15}, {250, 30}, {60, 100}, {90, 5}};
    for (const auto& r : runs) {
        SCOPED_TRACE(std::to_string(r.days) + " days, span " + std::to_string(r.span));
        setWavyVolumeBars(r.days);
        mf->VolumeSentimentTimeSpan = r.span;
        mainframe::runFamily(*mf, "VolumeSentimentMainControl");
        const std::span<const double> marks = families::volumeSentimentMarks(*mf);
        const std::span<const double> average = families::volumeSentimentAverage(*mf);
        const std::vector<double> days(marks.begin(), marks.begin() + r.days + 1);
        expectSameDays(average, referenceSma(days, r.days, r.span, 100), r.days, "MA");
        // find_if returns end only when every value past the last day is 0, so the distance equals
        // the size.
        const auto past =
            std::find_if(average.begin() + r.days + 1, average.end(), [](double v) { return v != 0; });
        EXPECT_EQ(past - average.begin(), static_cast<std::ptrdiff_t>(average.size()));
    }
}

} // namespace
