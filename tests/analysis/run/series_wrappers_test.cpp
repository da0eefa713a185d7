/*
 * Checks the series routines of a headless analysis object: the values each one writes into
 * 25001-element arrays the caller passes in, the start and end texts it reports, the error text
 * and beep it gives for a bad span or range, and the single line it asks the painter to draw. The
 * fixture collects every painter request in a vector. Each test reads that vector and the
 * reporter's shown texts after its calls. A routine whose on/off argument or setting is 0 is
 * expected to leave arrays, texts and drawings as they were.
 */
#include "common/central_calculation.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "test_support.h"
#include <cmath>
#include <vector>

// The series routines of a headless analysis object, with the lines it asks the painter for.
class SeriesWrappers : public ProgramFolderTest {
protected:
    // The constructor body runs after all members are initialised, so analysis already exists
    // here. The beep count is reset so each test counts only its own beeps.
    SeriesWrappers() {
        // Every line the analysis asks to draw is kept by value, so tests can compare its pointers
        // and ranges afterwards.
        mf().seriesLinePainter = [this](const mainframe::SeriesLineDrawing& d) { drawings.push_back(d); };
        platform::resetBeepCount();
    }
    QuintaroAnalysis& mf() { return *analysis; }
    // Builds an array of the routines' length with the given values from element 1 on and zeros
    // elsewhere. For example, series({1, 2}) gives v[1] = 1, v[2] = 2, and v[0] and v[3..] are 0.
    static std::vector<double> series(std::initializer_list<double> values) {
        std::vector<double> v(25001, 0.0);
        int i = 1;
        for (double x : values)
            v[static_cast<size_t>(i++)] = x;
        return v;
    }
    ScopedScriptedDialogs dialogs;
    RecordingReporter reporter;
    // This member is declared after reporter because its initializer reads reporter. Declaration
    // order decides construction order.
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    // This is a reference into the reporter, so clearing it clears what the reporter has recorded.
    QStringList& shown = reporter.shown;
    std::vector<mainframe::SeriesLineDrawing> drawings;
};

TEST_F(SeriesWrappers, WeightedAverageReportsAndAsksForItsLine) {
    const std::vector<double> in = series({1, 2, 3, 4});
    std::vector<double> out(25001, -1.0);
    mf().PeriodenCounter = 4;

    // The weights run 1..3 over the last three days. out[3] = (1·1 + 2·2 + 3·3)/6 = 14/6 and
    // out[4] = (2·1 + 3·2 + 4·3)/6 = 20/6.
    mf().MovingAverageWeightedCalculation(3, out, in, 1, mf().ScreenVolume);

    EXPECT_EQ(out[1], -1.0); // below the span: as the caller left it
    EXPECT_EQ(out[3], 14.0 / 6);
    EXPECT_EQ(out[4], 20.0 / 6);
    EXPECT_EQ(shown, QStringList({"Moving Average Weighted calculation ...",
                                  "Moving Average Weighted calculation, completed"}));
    ASSERT_EQ(drawings.size(), 1u);
    const mainframe::SeriesLineDrawing& d = drawings[0];
    EXPECT_EQ(d.screen, &mf().ScreenVolume);
    EXPECT_EQ(d.colorNumber, 7);
    // With a span of 3, drawing starts one day past the span, at 4. It ends at PeriodenCounter,
    // also 4.
    EXPECT_EQ(d.drawFrom, 4);
    EXPECT_EQ(d.drawTo, 4);
    EXPECT_EQ(d.series.data(), out.data());
    EXPECT_EQ(d.scaleSeries.data(), mf().CloseK.data());
    EXPECT_EQ(d.scaleFrom, 1);
    EXPECT_EQ(d.scaleTo, 4);
    EXPECT_EQ(d.topFreeSpace, 5);
    EXPECT_EQ(d.lowFreeSpace, 5);
    // The scale width is PeriodenCounter plus 20 percent of it: 4 + 0.8 = 4.8.
    EXPECT_DOUBLE_EQ(d.scaleWidth, 4 + 4.0 / 100 * 20);

    drawings.clear();
    // The fourth argument at 0 computes without asking for a line and, for a valid span, without a
    // beep.
    mf().MovingAverageWeightedCalculation(3, out, in, 0, mf().ScreenMain);
    EXPECT_TRUE(drawings.empty());
    EXPECT_EQ(platform::beepCount(), 0u);
}

TEST_F(SeriesWrappers, WeightedAverageWithoutWeightsFails) {
    const std::vector<double> in = series({1, 2, 3, 4});
    std::vector<double> out(25001, -1.0);
    mf().PeriodenCounter = 4;
    // A span of zero, a negative span and NaN each count as having no weights. Each one gives the
    // error text and exactly one beep, and nothing is written to out.
    for (const double span : {0.0, -2.0, std::nan("")}) {
        shown.clear();
        platform::resetBeepCount();
        mf().MovingAverageWeightedCalculation(span, out, in, 1, mf().ScreenMain);
        EXPECT_EQ(shown, QStringList({"Moving Average Weighted calculation ...",
                                      "Error in 'Private Sub MovingAverageWeightedCalculation'"}))
            << span;
        EXPECT_EQ(platform::beepCount(), 1u);
    }
    EXPECT_TRUE(drawings.empty());
    EXPECT_EQ(out[4], -1.0);
}

TEST_F(SeriesWrappers, RateOfChangeDrawsWithTheSpanOfItsSetting) {
    std::vector<double> in(25001, 0.0);
    in[3] = 50;
    in[5] = 55;
    std::vector<double> out(25001, 0.0);
    mf().PeriodenCounter = 30;
    mf().RateOfChangeTimeSpan = 10;

    // The change from day 3 (50) to day 5 (55) is (55 − 50)/50·100 = 10 percent.
    mf().RateOfChangeCalculation(1, 3, 5, 5, out, in, 1);

    EXPECT_DOUBLE_EQ(out[5], 10);
    EXPECT_EQ(shown,
              QStringList({"Rate of Change calculation ...", "Rate of Change calculation, completed"}));
    ASSERT_EQ(drawings.size(), 1u);
    const mainframe::SeriesLineDrawing& d = drawings[0];
    EXPECT_EQ(d.screen, &mf().ScreenIndicator2);
    EXPECT_EQ(d.colorNumber, 14);
    // The drawn range starts at RateOfChangeTimeSpan + 1 = 11, not at the calculation's own start
    // of 3, and runs to PeriodenCounter.
    EXPECT_EQ(d.drawFrom, 11);
    EXPECT_EQ(d.drawTo, 30);
    EXPECT_EQ(d.scaleFrom, 11);
    EXPECT_EQ(d.scaleTo, 30);
    EXPECT_EQ(d.scaleSeries.data(), out.data());
    EXPECT_EQ(d.topFreeSpace, 0);
    EXPECT_EQ(d.lowFreeSpace, 0);
    // 30 + 20 percent of 30 gives 36.
    EXPECT_DOUBLE_EQ(d.scaleWidth, 30 + 30.0 / 100 * 20);
}

// Every routine is switched off here, by a first or last argument of 0 or by PricesInProcentOnOff
// = 0. Together they must report nothing, draw nothing, and leave out and CloseK as they were.
TEST_F(SeriesWrappers, SwitchedOffRoutinesDoNothingAtAll) {
    std::vector<double> in = series({10, 20, 30, 40});
    std::vector<double> out(25001, -1.0);
    mf().PeriodenCounter = 4;
    mf().RateOfChangeCalculation(0, 3, 1, 4, out, in, 1);
    mf().ExponetionellerMovingAverage(0, in, 3, out);
    mf().SmoothFunctionCalculation(4, 4, in, out, 0);
    mf().PricesInProcentOnOff = 0;
    mf().CloseK = in;
    mf().PricesInProcentCalculation();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(drawings.empty());
    EXPECT_EQ(std::count(out.begin(), out.end(), -1.0), 25001);
    EXPECT_EQ(mf().CloseK, in);
}

TEST_F(SeriesWrappers, ExponentialAverage) {
    const std::vector<double> in = series({10, 20, 30, 40});
    std::vector<double> out(25001, 0.0);
    mf().PeriodenCounter = 4;
    mf().ExponetionellerMovingAverage(1, in, 3, out);
    // The expected values equal means over up to the last three days: 10, (10+20)/2 = 15,
    // (10+20+30)/3 = 20 and (20+30+40)/3 = 30.
    EXPECT_EQ(std::vector<double>(out.begin() + 1, out.begin() + 5), std::vector<double>({10, 15, 20, 30}));
    EXPECT_EQ(shown, QStringList({"Exponetioneller Moving Average calculation ...",
                                  "Exponetioneller Moving Average calculation, completed"}));

    shown.clear();
    // A span of −1 is rejected with the error text. The beep count is 1 because the constructor
    // reset it.
    mf().ExponetionellerMovingAverage(1, in, -1, out);
    EXPECT_EQ(shown, QStringList({"Exponetioneller Moving Average calculation ...",
                                  "Error in 'Private Sub ExponetionellerMovingAverage'"}));
    EXPECT_EQ(platform::beepCount(), 1u);
}

TEST_F(SeriesWrappers, SmoothingAndQuietRoutines) {
    std::vector<double> in = series({1, 2, 3, 4});
    std::vector<double> out(25001, 0.0);
    mf().PeriodenCounter = 4;
    mf().SmoothFunctionCalculation(4, 4, in, out, 1);
    EXPECT_DOUBLE_EQ(out[4], 15.0 / 6);
    EXPECT_EQ(shown,
              QStringList({"Smooth Function calculation ...", "Smooth Function calculation, completed"}));

    shown.clear();
    std::vector<double> simple(25001, 9.0);
    mf().MovingAverageSimple(3, 4, simple, in, 1);
    // The caller's 9s are replaced by 0 outside days 3..4. Inside that range, (1+2+3)/3 = 2 and
    // (2+3+4)/3 = 3.
    EXPECT_EQ(std::vector<double>(simple.begin(), simple.begin() + 6),
              std::vector<double>({0, 0, 0, 2, 3, 0}));

    const std::vector<double> q = series({90, 5});
    const std::vector<double> r = series({100, 0});
    std::vector<double> percent(25001, 9.0);
    // The result is (q − r)/r·100 per day: (90 − 100)/100·100 = −10. Day 2 has r = 0, and the
    // expected result there is 0 rather than a division result.
    mf().DifferenceInProcentArray(percent, q, r);
    EXPECT_DOUBLE_EQ(percent[1], -10);
    EXPECT_EQ(percent[2], 0);

    double value = 0;
    double index = 7;
    mf().HighestLowestValueSearch(value, index, 1, 4, in, -1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(index, 4);
    // With from above to, no day is read. The value is set to the test's expected constant, and
    // the index keeps 4 from the previous search.
    mf().HighestLowestValueSearch(value, index, 5, 4, in, 0); // empty range: the index stays
    EXPECT_EQ(value, 999999999);
    EXPECT_EQ(index, 4);

    for (int i = 0; i < 50; ++i) {
        mf().RandomValueInRange(10, 5, 1, value);
        EXPECT_GE(value, 5);
        EXPECT_LE(value, 11);
        // Value times 10 must be whole, so every drawn value has at most one decimal place.
        EXPECT_DOUBLE_EQ(value * 10, std::round(value * 10));
    }
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(platform::beepCount(), 0u);
}

TEST_F(SeriesWrappers, StandardDeviationReportsItsFailure) {
    const std::vector<double> a = series({1, 2, 3});
    const std::vector<double> zero(25001, 0.0);
    double result = -1;
    mf().StandartDeviation(1, 3, a, zero, result, 2);
    EXPECT_DOUBLE_EQ(result, 2);
    EXPECT_TRUE(shown.isEmpty());

    result = -1;
    // The range runs past the arrays' last element. The routine reports the error text once, beeps
    // once, and leaves result at the caller's −1.
    mf().StandartDeviation(25000, 25003, a, zero, result, 2); // reaches outside the arrays
    EXPECT_EQ(result, -1);
    EXPECT_EQ(shown, QStringList({"Error in StandartDeviation"}));
    EXPECT_EQ(platform::beepCount(), 1u);
}

TEST_F(SeriesWrappers, PricesInPercentReportsEveryFlatSeries) {
    mf().PeriodenCounter = 3;
    mf().PricesInProcentOnOff = 1;
    mf().OpenK = series({10, 15, 20});
    mf().HighK = series({11, 16, 21});
    mf().LowK = series({9, 14, 19});
    mf().CloseK = series({10, 15, 20});
    // An all-zero series counts as flat, like OpenK once days 2 and 3 are set to 10. The two flat
    // series are expected to add exactly two log messages.
    mf().TypicalPriceK.assign(25001, 0.0); // not filled yet: flat
    mf().OpenK[2] = 10;
    mf().OpenK[3] = 10; // flat as well
    const double logged = mf().calculation().messageNumber();

    mf().PricesInProcentCalculation();

    EXPECT_EQ(shown,
              QStringList({"Prices In Procent calculation ...", "Prices In Procent calculation, completed"}));
    EXPECT_EQ(std::vector<double>(mf().CloseK.begin() + 1, mf().CloseK.begin() + 4),
              std::vector<double>({0, 50, 100}));
    EXPECT_EQ(mf().OpenK[1], 10); // unchanged
    EXPECT_EQ(mf().calculation().messageNumber() - logged, 2);
    EXPECT_TRUE(mf().calculation().logText().endsWith(
        "Controlled Error. Could not calculate average. Divisior = 0\r\n"));
    // The flat series must not leave NaN anywhere in CloseK, including elements outside days 1..3.
    for (const double v : mf().CloseK)
        EXPECT_FALSE(std::isnan(v));
}
