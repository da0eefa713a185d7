#include "analysis/control/main_control.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "family_fixture.h"
#include "plain_averages.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

class SpectrumFamily : public FamilyTest {
protected:
    void run() { evaluation::runSystem(*mf, families::mawSpectrumTradingSystems[0]); }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> closes() const { return marked(mf->signalArrays.CloseLongSellSignal); }
    std::vector<double> spectrum = std::vector<double>(25001);
};

TEST_F(SpectrumFamily, SpectrumAndDistanceWorkedByHand) {
    // Spans 1, 2, 3 on day 4: the close 10, (2 x 10 + 14) / 3 and (3 x 10 + 2 x 14 + 12) / 6.
    setCloses({10, 12, 14, 10});
    families::MovingAverageWeightedSpectrumCalculation(*mf, 1, 1, 2, 3, spectrum, 0, 12, 0);
    const double s4 = (10 + 34.0 / 3 + 70.0 / 6) / 3;
    EXPECT_EQ(spectrum[4], s4);
    EXPECT_EQ(spectrum[3], 0); // from the day after the third span
    const auto d = families::mawSpectrumDistance(*mf);
    EXPECT_EQ(d[4], 10 - s4);
    EXPECT_EQ(d[3], 0);
    // Day 3 (0) takes part in the search: M = |D(4)|.
    EXPECT_EQ(d[1], s4 - 10);
    EXPECT_EQ(d[2], 10 - s4);
    EXPECT_EQ(shown.first(), "Moving Average Weighted Spectrum calculation ...");
    EXPECT_EQ(shown.last(), "Moving Average Weighted Spectrum calculation, completed");
    EXPECT_EQ(shown.count("Moving Average Weighted calculation, completed"), 3);
}

TEST_F(SpectrumFamily, SpansOutsideTheData) {
    setCloses({10, 12, 14, 10, 11, 12});
    // A first span above the third adds 0 for its unfilled days: day 4 holds only two averages.
    families::MovingAverageWeightedSpectrumCalculation(*mf, 1, 5, 1, 3, spectrum, 0, 12, 0);
    EXPECT_EQ(spectrum[4], (0 + 10 + 70.0 / 6) / 3);
    // A negative span is reported and nothing is computed.
    std::fill(spectrum.begin(), spectrum.end(), -1.0);
    families::MovingAverageWeightedSpectrumCalculation(*mf, 1, 1, 2, -3, spectrum, 1, 12, 1);
    EXPECT_EQ(spectrum[4], -1.0);
    EXPECT_TRUE(shown.contains("MAW spectrum time spans must not be negative"));
    // Switch 0: nothing at all.
    shown.clear();
    families::MovingAverageWeightedSpectrumCalculation(*mf, 0, 1, 2, 3, spectrum, 1, 12, 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(SpectrumFamily, HistogramSwitchAloneKeepsTheLine) {
    std::vector<double> c;
    for (int i = 0; i < 80; ++i)
        c.push_back(20 + 3 * std::sin(i / 3.0));
    setCloses(c);
    mf->ScreenMain.cls();
    mf->ScreenIndicator2.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator2.image();
    mf->MAWSpectrumChartIndicatorOnOff = 1;
    mf->DrawMAWSHistogramOnOff = 0;
    families::MAWSpectrumChartIndicatorMainControl(*mf);
    EXPECT_NE(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator2.image(), indicator);
    mf->DrawMAWSHistogramOnOff = 1;
    families::MAWSpectrumChartIndicatorMainControl(*mf);
    EXPECT_NE(mf->ScreenIndicator2.image(), indicator);
}

// 54 days at 10, then day 55 at 11 (above the 2/3/8 spectrum of 10.46 and the 20-day average of
// 10.10) and day 56 as given.
std::vector<double> spectrumCloses(double day56, double day57) {
    std::vector<double> c(54, 10);
    c.push_back(11);
    c.push_back(day56);
    c.push_back(day57);
    return c;
}

TEST_F(SpectrumFamily, SystemEntriesAndExits) {
    // 11.5 on day 56 is 4.5 % up: the profit stop; day 57 enters again (11.5 above 11.24).
    setCloses(spectrumCloses(11.5, 11.5));
    run();
    EXPECT_EQ(opens(), std::vector<int>({55, 57}));
    EXPECT_EQ(closes(), std::vector<int>({56}));
    // 11.42 is 3.8 % up: above the stop's 3.5 % as well.
    setCloses(spectrumCloses(11.42, 11.42));
    run();
    EXPECT_EQ(opens(), std::vector<int>({55, 57}));
    EXPECT_EQ(closes(), std::vector<int>({56}));
    // 10.2 on day 56 lies under the spectrum of 10.38: the exit.
    setCloses(spectrumCloses(10.2, 10.2));
    run();
    EXPECT_EQ(opens(), std::vector<int>({55}));
    EXPECT_EQ(closes(), std::vector<int>({56}));
    EXPECT_EQ(systems(results()).last(), "MAWSpectrumSTSLong1");
    // Fewer than 51 days: no trade, still evaluated.
    std::vector<double> c(45, 10);
    c.push_back(12);
    setCloses(c);
    run();
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(results().rows(), 5);
}

TEST_F(SpectrumFamily, EntryHonoursBothSwitches) {
    setCloses(spectrumCloses(11.5, 11.5));
    mf->MAWSpectrumChartIndicatorOnOff = 0;
    mf->MAWSpectrumStaticTradingSystemOnOff = 0;
    mainframe::runFamily(*mf, "MAWSpectrumMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->MAWSpectrumStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "MAWSpectrumMainControl");
    EXPECT_EQ(systems(results()), QStringList({"MAWSpectrumSTSLong1"}));
}

// A span that rounds to no day fails its average; that average adds 0 to the spectrum on every day,
// whatever the buffers hold from the family's system (its spans 2, 3 and 8) of an earlier run.
TEST_F(SpectrumFamily, FailedAverageAddsZeroAfterTheSystemRan) {
    std::vector<double> c;
    for (int i = 0; i < 300; ++i)
        c.push_back(40 + 6 * std::sin(i / 7.0) + 0.01 * i);
    setCloses(c);
    std::vector<double> close(25001, 0.0);
    std::copy(c.begin(), c.end(), close.begin() + 1);
    struct Case {
        double span1, span2, span3;
    };
    for (const Case k :
         {Case{0.4, 20, 40}, Case{0.5, 20, 40}, Case{0, 20, 40}, Case{5, 0.4, 40}, Case{5, 20, 0.4}}) {
        SCOPED_TRACE(testing::Message() << k.span1 << " " << k.span2 << " " << k.span3);
        mf->MAWSpectrum1TimeSpan = k.span1;
        mf->MAWSpectrum2TimeSpan = k.span2;
        mf->MAWSpectrum3TimeSpan = k.span3;
        // The family's entry as the chain runs it, twice: the second run's chart part follows the
        // first run's system.
        mf->MAWSpectrumChartIndicatorOnOff = 1;
        mf->MAWSpectrumStaticTradingSystemOnOff = 1;
        mainframe::runFamily(*mf, "MAWSpectrumMainControl");
        mf->MAWSpectrumStaticTradingSystemOnOff = 0;
        mainframe::runFamily(*mf, "MAWSpectrumMainControl");
        const auto whole = [](double span) { return int(std::nearbyint(span)); };
        const auto a1 = plainWeighted(close, whole(k.span1), 300);
        const auto a2 = plainWeighted(close, whole(k.span2), 300);
        const auto a3 = plainWeighted(close, whole(k.span3), 300);
        const auto d = families::mawSpectrumDistance(*mf);
        // A failed average is 0 on every day.
        const auto part = [&](const std::vector<double>& a, double span, int x) {
            return whole(span) >= 1 ? a[size_t(x)] : 0.0;
        };
        // Days 1 and 2 hold the histogram's scale markers.
        for (int x = std::max(whole(k.span3) + 1, 3); x <= 300; ++x) {
            const double spectrum = (part(a1, k.span1, x) + part(a2, k.span2, x) + part(a3, k.span3, x)) / 3;
            ASSERT_NEAR(d[size_t(x)], close[size_t(x)] - spectrum, 1e-9) << "day " << x;
        }
    }
}

} // namespace
