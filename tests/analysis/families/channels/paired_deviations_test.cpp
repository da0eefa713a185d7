#include "analysis/families/channels/paired_deviations.h"
#include "headless_analysis.h"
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

} // namespace
