#include "analysis/families/trend/weighted_average_spectrum.h"
#include "family_fixture.h"
#include <gtest/gtest.h>

namespace {

class SpectrumFamily : public FamilyTest {
protected:
    void run() { evaluation::runSystem(*mf, families::mawSpectrumTradingSystems()[0]); }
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
    const auto d = families::mawSpectrumDistance();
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
    EXPECT_EQ(results().rows(), 4);
}

TEST_F(SpectrumFamily, EntryHonoursBothSwitches) {
    setCloses(spectrumCloses(11.5, 11.5));
    mf->MAWSpectrumChartIndicatorOnOff = 0;
    mf->MAWSpectrumStaticTradingSystemOnOff = 0;
    families::MAWSpectrumMainControl(*mf);
    EXPECT_TRUE(shown.isEmpty());
    mf->MAWSpectrumStaticTradingSystemOnOff = 1;
    families::MAWSpectrumMainControl(*mf);
    EXPECT_EQ(systems(results()), QStringList({"MAWSpectrumSTSLong1"}));
}

} // namespace
