/*
 * Checks the series routines against results traced by hand. Each routine runs on a short series
 * whose index 0 lies outside the periods, and its output is compared exactly, element by element,
 * with the hand-worked values. The worked cases run as one parameterized suite, and the
 * highest/lowest search has its own table. The remaining tests cover failure statuses, which
 * elements a routine leaves alone, the order of additions, in-place calls, the flat-series report
 * of the percent conversion and the rounding of random values. Output arrays start filled with
 * kUntouched, so any element a routine writes shows up.
 */
#include "analysis/run/series_routines.h"

#include "headless_analysis.h"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace series;

namespace {

// Marks an element that a routine must leave alone.
constexpr double kUntouched = -7777.0;

// A series as the routines see it: index 0 unused, periods from index 1.
std::vector<double> periods(std::initializer_list<double> values, double atZero = 0.0) {
    // Index 0 holds atZero, so periods({1, 2}) gives {0, 1, 2} and periods({1, 2}, 9) gives {9, 1,
    // 2}.
    std::vector<double> v{atZero};
    v.insert(v.end(), values);
    return v;
}

// Output arrays start as this, so a test can tell written elements from elements left alone.
std::vector<double> filled(std::size_t size, double value = kUntouched) {
    return std::vector<double>(size, value);
}

// Joins the elements for failure messages; std::to_string prints six decimals, so two values
// closer than that look alike here even when EXPECT_EQ sees them differ.
std::string text(const std::vector<double>& v) {
    std::string s;
    for (double d : v)
        s += std::to_string(d) + " ";
    return s;
}

// ---- Worked cases: each routine's known results, exact to the last bit ----

struct WorkedCase {
    // Becomes the gtest name of the generated test, so it must be a valid identifier and unique
    // among the cases.
    std::string name;
    // Sets up and makes the call, then returns the array to compare; EXPECT checks on a status
    // inside the lambda count for the test that runs it.
    std::function<std::vector<double>()> run;
    std::vector<double> expected;
};

// gtest uses this overload to print a failing parameter, so the message names the case instead of
// dumping its bytes.
void PrintTo(const WorkedCase& c, std::ostream* os) {
    *os << c.name;
}

// The table is built at instantiation, but each lambda runs only when its own test runs.
std::vector<WorkedCase> workedCases() {
    return {
        {"WeightedT3KeepsIndexesBelowT",
         [] {
             auto out = filled(5);
             // in is {0,1,2,3,4}; weights 3, 2, 1 on the newest three values with weight sum 6
             // give out[3] = (3·3 + 2·2 + 1)/6 = 14/6 and out[4] = (12 + 6 + 2)/6 = 20/6, while
             // indexes 0 to 2 keep kUntouched.
             EXPECT_EQ(movingAverageWeighted(3, out, periods({1, 2, 3, 4}), 4), SeriesStatus::Ok);
             return out;
         },
         {kUntouched, kUntouched, kUntouched, 14.0 / 6, 20.0 / 6}},
        {"SimpleT3",
         [] {
             auto out = filled(5);
             // Unlike the weighted form, every element outside t..lastIndex comes out 0: out[3] =
             // (3 + 2 + 1)/3 = 2, out[4] = (4 + 3 + 2)/3 = 3, and the leading kUntouched values
             // are erased.
             movingAverageSimple(3, 4, out, periods({1, 2, 3, 4}), 1);
             return out;
         },
         {0, 0, 0, 2, 3}},
        {"SimpleT0ErasesAll",
         [] {
             auto out = filled(5);
             // A span of 0 computes no day but still erases the whole output.
             movingAverageSimple(0, 4, out, periods({1, 2, 3, 4}), 1);
             return out;
         },
         {0, 0, 0, 0, 0}},
        {"SimpleZerosAboveLastIndex",
         [] {
             auto out = filled(6);
             // in is {0,2,4,6,8,10}; with t = 2 and lastIndex 3, only out[2] = (4 + 2)/2 = 3 and
             // out[3] = (6 + 4)/2 = 5 are computed, and indexes 4 and 5 are erased though the
             // input reaches them.
             movingAverageSimple(2, 3, out, periods({2, 4, 6, 8, 10}), 1);
             return out;
         },
         {0, 0, 3, 5, 0, 0}},
        {"SimpleFactor0GivesZeros",
         [] {
             auto out = filled(4);
             // The factor multiplies every average, so 0 leaves only zeros.
             movingAverageSimple(2, 3, out, periods({2, 4, 6}), 0);
             return out;
         },
         {0, 0, 0, 0}},
        {"SimpleSpanBeyondLastIndex",
         [] {
             auto out = filled(5);
             // No day up to lastIndex 4 has nine periods, so the output is only erased.
             movingAverageSimple(9, 4, out, periods({1, 2, 3, 4}), 1);
             return out;
         },
         {0, 0, 0, 0, 0}},
        {"ExponentialT3",
         [] {
             auto out = filled(5);
             // alpha is 2 / (3 + 1) = 0.5, and days up to the span use in[1] = 10 as base: out[1]
             // = 10, out[2] = 10 + 10·0.5 = 15, out[3] = 10 + 20·0.5 = 20; day 4 uses out[3],
             // giving 20 + 20·0.5 = 30, and index 0 is not written.
             EXPECT_EQ(exponentialMovingAverage(periods({10, 20, 30, 40}), 3, out, 4), SeriesStatus::Ok);
             return out;
         },
         {kUntouched, 10, 15, 20, 30}},
        {"ExponentialSpanBeyondLastIndexPullsFromFirst",
         [] {
             auto out = filled(4);
             // alpha 2 / 10: every day is pulled from in(1), none from the day before
             EXPECT_EQ(exponentialMovingAverage(periods({10, 20, 30}), 9, out, 3), SeriesStatus::Ok);
             return out;
         },
         {kUntouched, 10, 10 + (20 - 10) * (2 / 10.0), 10 + (30 - 10) * (2 / 10.0)}},
        {"RateOfChangeBaseLiesTMinus1Back",
         [] {
             auto out = filled(6);
             // Day x takes its base from in[x - t + 1], here in[3] = 50, so day 5 gives 100·(55 -
             // 50)/50 = 10; only the from..to range, one day here, is written.
             rateOfChange(3, 5, 5, out, periods({1, 2, 50, 4, 55}));
             return out;
         },
         {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, 10}},
        {"RateOfChangeBaseZeroIsHundredTimesValue",
         [] {
             auto out = filled(4);
             // Day 2 has base in[1] = 0, so the routine takes 100·(3 - 0) = 300 instead of
             // dividing; day 3 has base 3, giving 100·(-4 - 3)/3.
             rateOfChange(2, 2, 3, out, periods({0, 3, -4}));
             return out;
         },
         {kUntouched, kUntouched, 300, 100 * (-4.0 - 3) / 3}},
        {"RateOfChangeSkipsDaysWithoutBase",
         [] {
             auto out = filled(4);
             // T = 3 from day 1: days 0 and 1 have no base two periods back
             rateOfChange(3, 0, 3, out, periods({5, 6, 10}, 4));
             return out;
         },
         {kUntouched, kUntouched, 100 * (6.0 - 4) / 4, 100 * (10.0 - 5) / 5}},
        {"DifferenceInProcent",
         [] {
             auto out = filled(4);
             // Each day gives (a - b) / (b / 100), the difference as a percent of the second
             // series: day 1 gives (90 - 100)/1 = -10 and day 3 gives (30 - 40)/0.4; day 2 has b =
             // 0 and comes out 0, as does index 0.
             differenceInProcentArray(out, periods({90, 90, 30}), periods({100, 0, 40}), 3);
             return out;
         },
         {0, -10, 0, (30 - 40) / (40 / 100.0)}},
        {"DifferenceInProcentErasesBeyondLastIndex",
         [] {
             auto out = filled(4);
             // With lastIndex 1 only day 1 is computed, and days 2 and 3 are erased to 0 though
             // both series have values there.
             differenceInProcentArray(out, periods({90, 90, 90}), periods({100, 100, 100}), 1);
             return out;
         },
         {0, -10, 0, 0}},
        {"SmoothAtFour",
         [] {
             auto out = filled(5);
             // Each index gets (in[i] + 2·in[i-1] + 2·in[i-2] + in[i-3]) / 6, here (4 + 6 + 4 +
             // 1)/6 = 15/6 at index 4; indexes outside from..to keep kUntouched.
             smoothFunction(4, 4, periods({1, 2, 3, 4}), out);
             return out;
         },
         {kUntouched, kUntouched, kUntouched, kUntouched, 15.0 / 6}},
        {"SmoothSkipsIndexesWithoutThreeOlderValues",
         [] {
             auto out = filled(5);
             // From 0, indexes 0 to 2 lack three older values and are skipped; index 3 reaches
             // index 0, which holds 6 here.
             smoothFunction(0, 4, periods({1, 2, 3, 4}, 6), out);
             return out;
         },
         {kUntouched, kUntouched, kUntouched, (3 + 2 * 2 + 2 * 1 + 6) / 6.0, 15.0 / 6}},
        {"PricesInProcentCloses",
         [] {
             auto open = periods({1, 2, 3});
             auto high = periods({1, 2, 3});
             auto low = periods({1, 2, 3});
             auto close = periods({10, 15, 20});
             auto typical = periods({1, 2, 3});
             // close is scaled over periods 1..3 by its own lowest and highest values, 10 and 20,
             // so (x - 10)/(20 - 10)·100 gives 0, 50, 100; no series is flat, so none is reported.
             EXPECT_FALSE(pricesInProcent(open, high, low, close, typical, 3).anyFlat());
             return close;
         },
         {0, 0, 50, 100}},
        {"PricesInProcentLeavesIndexZeroAndBeyondLastIndex",
         [] {
             auto s = periods({4, 8, 12, 99}, 55);
             auto open = s, high = s, low = s, typical = s;
             // s is {55, 4, 8, 12, 99}; only periods 1..3 are scaled, with lowest 4 and highest
             // 12, so 8 becomes 50, while index 0 and index 4, past lastIndex, keep 55 and 99.
             EXPECT_FALSE(pricesInProcent(open, high, low, s, typical, 3).anyFlat());
             return s;
         },
         {55, 0, 50, 100, 99}},
    };
}

// Each WorkedCase from workedCases() becomes one test named after the case.
class SeriesWorkedCase : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(SeriesWorkedCase, GivesExactResult) {
    const auto& c = GetParam();
    const auto out = c.run();
    // A size mismatch stops the test before the element loop could read past expected.
    ASSERT_EQ(out.size(), c.expected.size()) << text(out);
    // EXPECT_EQ on doubles is exact, so the expected values are written as the same divisions,
    // like 14.0 / 6, rather than as rounded decimals.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], c.expected[i]) << "index " << i << ": " << text(out);
}

// The name generator replaces the case's position with its own name.
INSTANTIATE_TEST_SUITE_P(SeriesRoutines, SeriesWorkedCase, ::testing::ValuesIn(workedCases()),
                         [](const auto& info) { return info.param.name; });

// ---- Highest/lowest search ----

struct SearchCase {
    std::string name;
    // from and to bound the searched indexes inclusively and may reach outside the array.
    int from;
    int to;
    // -1 searches for the highest value and 0 for the lowest; any other value leaves both value
    // and index as passed.
    int searchSwitch;
    std::vector<double> array;
    double value; // expected
    int index;    // expected; the index passed in is 99
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class HighestLowestSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(HighestLowestSearch, FindsValueAndIndex) {
    const auto& c = GetParam();
    // 123 and 99 tell a search that set nothing apart from one that set only the value.
    double value = 123.0;
    int index = 99;
    // The search sets value to a start value, -999999999 for highest and 999999999 for lowest, and
    // replaces it only with a strictly greater or smaller element, recording that element's index.
    // Ties therefore keep the first element, an empty range sets the value but keeps the index,
    // and an element equal to the start value never wins.
    highestLowestValueSearch(value, index, c.from, c.to, c.array, c.searchSwitch);
    EXPECT_EQ(value, c.value) << text(c.array);
    EXPECT_EQ(index, c.index) << text(c.array);
}

// In Highest the 7s sit at indexes 2 and 3 and the first is kept; in RangeBeyondArrayIsCut, from
// -3 is cut to 0 and to 50 to the last index, and 8 at index 2 wins.
INSTANTIATE_TEST_SUITE_P(
    SeriesRoutines, HighestLowestSearch,
    ::testing::Values(
        SearchCase{"Highest", 1, 4, -1, periods({3, 7, 7, 1}), 7, 2},
        SearchCase{"Lowest", 1, 4, 0, periods({3, 7, 7, 1}), 1, 4},
        SearchCase{"OtherSwitchChangesNothing", 1, 4, 5, periods({3, 7, 7, 1}), 123, 99},
        SearchCase{"FirstOfEqualLowestWins", 1, 4, 0, periods({2, 5, 2, 2}), 2, 1},
        SearchCase{"EmptyRangeHighestKeepsIndex", 5, 4, -1, periods({3, 7, 7, 1}), -999999999, 99},
        SearchCase{"EmptyRangeLowestKeepsIndex", 5, 4, 0, periods({3, 7, 7, 1}), 999999999, 99},
        SearchCase{"NothingBeatsStartValue", 1, 2, -1, periods({-1e10, -999999999}), -999999999, 99},
        SearchCase{"RangeReachesIndexZero", 0, 2, -1, periods({1, 2}, 9), 9, 0},
        SearchCase{"RangeBeyondArrayIsCut", -3, 50, -1, periods({1, 8, 2}), 8, 2}),
    [](const auto& info) { return info.param.name; });

// ---- Standard deviation ----

TEST(StandartDeviation, SampleDeviationTimesFactor) {
    double result = -1;
    // The differences are 1, 2, 3, with sum 6 and sum of squares 14, so the sample variance is (14
    // - 6·6/3)/(3 - 1) = 1, the deviation is 1 and factor 2 gives 2.
    EXPECT_EQ(standartDeviation(1, 3, periods({1, 2, 3}), periods({0, 0, 0}), result, 2), SeriesStatus::Ok);
    EXPECT_EQ(result, 2);
    // spread of one series around another
    EXPECT_EQ(standartDeviation(1, 3, periods({11, 12, 13}), periods({10, 10, 10}), result, 1),
              SeriesStatus::Ok);
    // The differences are again 1, 2, 3, so factor 1 gives 1.
    EXPECT_EQ(result, 1);
}

TEST(StandartDeviation, KeepsResultWhereItCannotCompute) {
    // Every case must leave result at 42.5: fewer than two periods reports Ok with nothing
    // written, while a range outside the arrays, a variance below zero or a non-finite result
    // reports Failed.
    const struct {
        const char* name;
        int from;
        int to;
        std::vector<double> a;
        SeriesStatus status;
    } cases[] = {
        {"one period", 2, 2, periods({1, 5, 3}), SeriesStatus::Ok},
        {"empty range", 3, 2, periods({1, 5, 3}), SeriesStatus::Ok},
        // (sumsq - sum x sum / n) comes out just below 0 for three equal differences of 0.1
        {"variance rounded below zero", 1, 3, periods({0.1, 0.1, 0.1}), SeriesStatus::Failed},
        {"range beyond the arrays", 1, 9, periods({1, 5, 3}), SeriesStatus::Failed},
        {"range before index 0", -1, 2, periods({1, 5, 3}), SeriesStatus::Failed},
        {"overflowing squares", 1, 2, periods({1e200, -1e200}), SeriesStatus::Failed},
    };
    for (const auto& c : cases) {
        double result = 42.5;
        // The second series is sized to each case's a so that it covers the same indexes.
        const auto zero = filled(c.a.size(), 0.0);
        EXPECT_EQ(standartDeviation(c.from, c.to, c.a, zero, result, 1), c.status) << c.name;
        EXPECT_EQ(result, 42.5) << c.name;
    }
}

// ---- Weighted, simple and exponential averages: failures and order of additions ----

TEST(MovingAverageWeighted, SpanWithoutWeightsFailsAndWritesNothing) {
    // With t ≤ 0 there are no weights to sum, so the call reports Failed before writing.
    for (int t : {0, -2}) {
        auto out = filled(5);
        EXPECT_EQ(movingAverageWeighted(t, out, periods({1, 2, 3, 4}), 4), SeriesStatus::Failed) << t;
        EXPECT_EQ(out, filled(5)) << t;
    }
}

TEST(MovingAverageWeighted, SpanLongerThanSeriesWritesNothing) {
    auto out = filled(5);
    // A span of 10 over four periods fits no day, so nothing is written and the status stays Ok.
    EXPECT_EQ(movingAverageWeighted(10, out, periods({1, 2, 3, 4}), 4), SeriesStatus::Ok);
    EXPECT_EQ(out, filled(5));
}

TEST(MovingAverageWeighted, LastIndexBeyondArraysWritesToTheEndThenFails) {
    auto out = filled(4);
    // in is {0,3,6,9} and t = 2 with weight sum 3, so out[2] = (2·6 + 3)/3 = 5 and out[3] = (2·9 +
    // 6)/3 = 8 are written up to the array end; the status is then Failed because lastIndex lies
    // beyond it.
    EXPECT_EQ(movingAverageWeighted(2, out, periods({3, 6, 9}), 25000), SeriesStatus::Failed);
    EXPECT_EQ(out, (std::vector<double>{kUntouched, kUntouched, (2 * 6 + 3) / 3.0, (2 * 9 + 6) / 3.0}));
}

TEST(SeriesRoutines, AdditionsRunNewestFirst) {
    // 1 + 1e17 loses the 1 before -1e17 cancels; summed oldest first the 1 would survive.
    auto simple = filled(4);
    // Day 3 adds in[3], then in[2], then in[1]: 1 + 1e17 rounds to 1e17, and adding -1e17 gives
    // exactly 0.
    movingAverageSimple(3, 3, simple, periods({-1e17, 1e17, 1}), 1);
    EXPECT_EQ(simple[3], 0);

    // weight 3 x 1 is lost in 2e17 before -2e17 cancels it
    auto weighted = filled(4);
    // Weighted terms go newest first too: 3·1 + 2·1e17 rounds to 2e17, and -2e17 from weight 1
    // cancels it to 0.
    EXPECT_EQ(movingAverageWeighted(3, weighted, periods({-2e17, 1e17, 1}), 3), SeriesStatus::Ok);
    EXPECT_EQ(weighted[3], 0);
}

TEST(ExponentialMovingAverage, SpanMinusOneFailsAndLeavesOutUntouched) {
    auto out = filled(5);
    // A span of -1 makes t + 1, the denominator of alpha = 2 / (t + 1), zero, so the call fails
    // before writing.
    EXPECT_EQ(exponentialMovingAverage(periods({10, 20, 30, 40}), -1, out, 4), SeriesStatus::Failed);
    EXPECT_EQ(out, filled(5));
}

TEST(ExponentialMovingAverage, RunsRecursivelyAfterSpan) {
    const auto in = periods({4, 8, 2, 6, 10, 1});
    auto out = filled(in.size());
    // With span 2, days 1 and 2 take in[1] = 4 as base, and from day 3 on each day takes the day
    // before.
    ASSERT_EQ(exponentialMovingAverage(in, 2, out, 6), SeriesStatus::Ok);
    const double alpha = 2 / 3.0;
    EXPECT_EQ(out[2], 4 + (8 - 4) * alpha);
    for (int x = 3; x <= 6; ++x)
        EXPECT_EQ(out[x], out[x - 1] + (in[x] - out[x - 1]) * alpha) << x;
}

// ---- Special smoothing in place ----

TEST(SmoothFunction, InPlaceEqualsSeparateOutput) {
    std::vector<double> in;
    for (int i = 0; i < 40; ++i)
        in.push_back(std::sin(i * 0.7) * 100 + i);
    auto separate = filled(in.size());
    // Only indexes 5..37 are computed; the rest of separate keeps kUntouched.
    smoothFunction(5, 37, in, separate);

    auto inPlace = in;
    // With one array as both input and output, each index must still match the separate run and
    // the formula on the original values, so the routine cannot read values it has already
    // rewritten.
    smoothFunction(5, 37, inPlace, inPlace);
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i >= 5 && i <= 37) {
            EXPECT_EQ(inPlace[i], separate[i]) << i;
            EXPECT_EQ(inPlace[i], (in[i] + 2 * in[i - 1] + 2 * in[i - 2] + in[i - 3]) / 6) << i;
        } else {
            EXPECT_EQ(inPlace[i], in[i]) << "outside the range " << i;
            EXPECT_EQ(separate[i], kUntouched) << "outside the range " << i;
        }
    }
}

TEST(SmoothFunction, RangeBeyondArrayIsCut) {
    auto out = filled(5);
    // to is cut to the last index, 4, and from 4 leaves index 3 untouched.
    smoothFunction(4, 25000, periods({1, 2, 3, 4}), out);
    EXPECT_EQ(out[4], 15.0 / 6);
    EXPECT_EQ(out[3], kUntouched);
}

// ---- Prices in percent ----

TEST(PricesInProcent, FlatSeriesStaysUnchangedAndIsReported) {
    auto open = periods({5, 5, 5});
    auto high = periods({6, 9, 12});
    auto low = periods({4, 4, 4});
    auto close = periods({5, 7, 9});
    auto typical = periods({0, 0, 0}); // not filled yet
    // Each series is scaled over periods 1..3 by its own range; a series whose lowest and highest
    // are equal is left as it is and flagged in the report, which is why the all-zero typical
    // series counts as flat.
    const auto report = pricesInProcent(open, high, low, close, typical, 3);

    EXPECT_TRUE(report.isFlat(PriceSeries::OpenK));
    EXPECT_FALSE(report.isFlat(PriceSeries::HighK));
    EXPECT_TRUE(report.isFlat(PriceSeries::LowK));
    EXPECT_FALSE(report.isFlat(PriceSeries::CloseK));
    EXPECT_TRUE(report.isFlat(PriceSeries::TypicalPriceK));
    EXPECT_EQ(open, periods({5, 5, 5}));
    EXPECT_EQ(low, periods({4, 4, 4}));
    EXPECT_EQ(typical, periods({0, 0, 0}));
    // high runs from 6 to 12, so 9 maps to (9 - 6)/6·100 = 50; close runs from 5 to 9, so 7 maps
    // to 50.
    EXPECT_EQ(high, periods({0, 50, 100}));
    EXPECT_EQ(close, periods({0, 50, 100}));
}

TEST(PricesInProcent, SinglePeriodFileChangesNothing) {
    auto s = periods({7.5});
    auto open = s, high = s, low = s, close = s, typical = s;
    const auto report = pricesInProcent(open, high, low, close, typical, 1);
    // A single period makes every series flat, so all five flags, one bit per series, are set and
    // no array changes.
    EXPECT_EQ(report.flatSeries, 0b11111u);
    for (const auto* v : {&open, &high, &low, &close, &typical})
        EXPECT_EQ(*v, s);
}

TEST(PricesInProcent, EmptyRangeChangesNothing) {
    auto s = periods({1, 2});
    auto open = s, high = s, low = s, close = s, typical = s;
    // lastIndex 0 leaves no period to scale, so no flag is set.
    const auto report = pricesInProcent(open, high, low, close, typical, 0);
    EXPECT_FALSE(report.anyFlat());
    EXPECT_EQ(close, s);
}

// ---- Random value ----

TEST(RandomValueInRange, RoundsHalvesToEven) {
    const struct {
        double high, low;
        int decimals;
        double r;
        double expected;
    } cases[] = {
        {4, 0, 0, 0.5, 2},     // 2.5
        {4, 0, 0, 0.7, 4},     // 3.5
        {4, 0, 0, 0.0, 0},     // the low end
        {9, 0, 1, 0.025, 0.2}, // 0.25
        {19, 10, 0, 0.55, 16}, // 10 + 5.5
        {3, 1, 2, 0.5, 2.5},   // no rounding needed
    };
    // The value is low + r·(high - low + 1), rounded to decimals places with halves going to even:
    // 0.5·5 = 2.5 gives 2, 10 + 0.55·10 = 15.5 gives 16, and 0.025·10 = 0.25 at one decimal gives
    // 0.2.
    for (const auto& c : cases)
        EXPECT_EQ(randomValueInRange(c.high, c.low, c.decimals, c.r), c.expected)
            << c.high << " " << c.low << " " << c.decimals << " " << c.r;
}

TEST(RandomValueInRange, FreshValuesStayInRangeAndVary) {
    // Fresh values come from the analysis object's own random source.
    RecordingReporter reporter;
    const std::unique_ptr<QuintaroAnalysis> mf = headlessAnalysis(reporter);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        double v = 0;
        // With high 3, low 1 and 0 decimals, each draw is 1 + r·3 rounded, so it is a whole number
        // from 1 to 4.
        mf->RandomValueInRange(3, 1, 0, v);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4); // low + r x (high - low + 1) below 4, rounded
        ASSERT_EQ(v, std::floor(v));
        sawLow = sawLow || v == 1;
        sawHigh = sawHigh || v == 3;
    }
    // The test asks only that 1 and 3 both occur among the 2000 draws.
    EXPECT_TRUE(sawLow && sawHigh);
}

} // namespace
