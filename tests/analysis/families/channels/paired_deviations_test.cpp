#include "analysis/families/common/paired_deviations.h"
#include "headless_analysis.h"
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// The status texts and the beeps.
class BeepingReporter : public RecordingReporter {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

struct Outcome {
    double upper = 7, lower = 7; // what the results held before
    QStringList texts;
    int beeps = 0;
    bool operator==(const Outcome&) const = default;
};

// Both band distances taken at once give what two calls of the analysis object's deviation give: the
// results, the failure reports and the beeps, case by case; with the second call's series in the same
// order or swapped.
TEST(PairedDeviations, GiveWhatTwoSeparateCallsGive) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<double> close(40), middle(40);
    for (size_t d = 0; d < close.size(); ++d) {
        close[d] = 100 + 7 * std::sin(double(d) / 3) + 0.25 * double(d);
        middle[d] = 100 + 0.2 * double(d);
    }
    std::vector<double> withNan = close;
    withNan[12] = std::nan("");
    const std::vector<double> huge(40, 1e200), flat(40, 101.1), flatMiddle(40, 100.0);
    struct Case {
        const char* what;
        int from, to;
        const std::vector<double>* a;
        const std::vector<double>* b;
        double upperFactor, lowerFactor;
    };
    const Case cases[] = {
        {"two factors", 3, 39, &close, &middle, 2, 1.5},
        {"a negative and a zero factor", 3, 39, &close, &middle, -1.25, 0},
        {"one day: both keep their values", 5, 5, &close, &middle, 2, 2},
        {"no day", 9, 5, &close, &middle, 2, 2},
        {"two days", 5, 6, &close, &middle, 2, 3},
        {"past the arrays: both fail", 3, 40, &close, &middle, 2, 2},
        {"before the arrays: both fail", -1, 10, &close, &middle, 2, 2},
        {"a day that is not a number: both fail", 3, 39, &withNan, &middle, 2, 2},
        {"an infinite factor fails alone", 3, 39, &close, &middle, kInf, 2},
        {"a product past the double range fails alone", 3, 39, &close, &middle, 2, 1e307},
        {"sums past the double range: both fail", 3, 39, &huge, &middle, 1, 1},
        {"equal differences: a variance rounded below 0 fails both", 0, 39, &flat, &flatMiddle, 1, 1},
    };
    for (const Case& c : cases) {
        enum class Way { Paired, Separate, SecondSwapped };
        const auto outcome = [&c](Way way) {
            BeepingReporter reporter;
            const std::unique_ptr<QuintaroAnalysis> mf = headlessAnalysis(reporter);
            Outcome o;
            if (way == Way::Paired) {
                families::channels::pairedDeviations(*mf, c.from, c.to, *c.a, *c.b, o.upper, c.upperFactor,
                                                     o.lower, c.lowerFactor);
            } else {
                mf->StandartDeviation(c.from, c.to, *c.a, *c.b, o.upper, c.upperFactor);
                if (way == Way::Separate)
                    mf->StandartDeviation(c.from, c.to, *c.a, *c.b, o.lower, c.lowerFactor);
                else
                    mf->StandartDeviation(c.from, c.to, *c.b, *c.a, o.lower, c.lowerFactor);
            }
            o.texts = reporter.shown;
            o.beeps = reporter.beeps;
            return o;
        };
        const Outcome paired = outcome(Way::Paired);
        for (const Way way : {Way::Separate, Way::SecondSwapped}) {
            const Outcome separate = outcome(way);
            const std::string what = std::string(c.what) + (way == Way::Separate ? "" : ", swapped");
            EXPECT_EQ(paired.upper, separate.upper) << what;
            EXPECT_EQ(paired.lower, separate.lower) << what;
            EXPECT_EQ(std::signbit(paired.lower), std::signbit(separate.lower)) << what;
            EXPECT_EQ(paired.texts, separate.texts) << what;
            EXPECT_EQ(paired.beeps, separate.beeps) << what;
        }
    }
}

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Rows side by side give, row by row, the sums whose deviation is what the plain deviation of that
// row alone gives, bit for bit: the status and the result (or the result kept), for every count of
// rows around the groups of four and every kind of row - zeros of both signs, a day that is not a
// number, an infinite day, sums past the double range, equal differences whose variance rounds
// below 0 - and day ranges of none, one, two and many days.
TEST(PairedDeviations, RowsSideBySideGiveEachRowsPlainDeviation) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr size_t kDays = 41;
    std::vector<double> close(kDays);
    for (size_t d = 0; d < kDays; ++d)
        close[d] = 100 + 7 * std::sin(double(d) / 3) + 0.25 * double(d);
    // Row kinds, taken in turn for rows 0, 1, 2, ...
    const auto row = [&close](size_t r) {
        std::vector<double> b(kDays);
        for (size_t d = 0; d < kDays; ++d)
            b[d] = 100 + 0.2 * double(d) + 0.37 * double(r) * std::cos(double(d + r));
        switch (r % 7) {
        case 1:
            b[9] = -0.0, b[10] = 0.0, b[11] = close[11];
            break;
        case 2:
            b[12] = std::nan("");
            break;
        case 3:
            b[20] = -kInf;
            break;
        case 4:
            b[5] = -1e200, b[6] = 1e200;
            break;
        case 5:
            for (size_t d = 0; d < kDays; ++d)
                b[d] = close[d] - 1.1; // the same difference on every day
            break;
        case 6:
            b.assign(kDays, 0.0);
            break;
        default:
            break;
        }
        return b;
    };
    const struct { int from, to; } ranges[] = {{3, 40}, {0, 40}, {3, 3}, {3, 4}, {9, 5}, {17, 23}};
    for (size_t rows = 1; rows <= 11; ++rows) {
        std::vector<double> laid(rows * kDays);
        for (size_t r = 0; r < rows; ++r) {
            const std::vector<double> b = row(r);
            std::copy(b.begin(), b.end(), laid.begin() + ptrdiff_t(r * kDays));
        }
        for (const auto& range : ranges) {
            std::vector<double> sum(rows, 7.0), sumsq(rows, 7.0);
            families::channels::deviationSumsOfRows(range.from, range.to, close, laid, kDays, sum, sumsq);
            const double days = range.from <= range.to ? double(range.to - range.from + 1) : 0.0;
            for (size_t r = 0; r < rows; ++r) {
                const std::string what = std::to_string(rows) + " rows, row " + std::to_string(r) +
                                         ", days " + std::to_string(range.from) + " to " +
                                         std::to_string(range.to);
                const std::vector<double> b = row(r);
                double plain = -3, sideBySide = -3;
                const series::SeriesStatus plainStatus =
                    series::standartDeviation(range.from, range.to, close, b, plain, 1.0);
                const series::SeriesStatus status =
                    series::standartDeviationOfSums(days, sum[r], sumsq[r], sideBySide, 1.0);
                EXPECT_EQ(status, plainStatus) << what;
                EXPECT_TRUE(sameBits(sideBySide, plain)) << what << ": " << sideBySide << " " << plain;
            }
        }
    }
}

} // namespace
