// The shared long walks against plain day-by-day loops: the same marks on the same days, written
// in the same order, on rules of every density, with and without stops, over day ranges around
// the walks' blocks of days.
#include "analysis/families/common/long_system_walk.h"
#include "momentum_fixture.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using families::LongStops;
using families::PercentStop;
using families::WalkDays;

// A mark as written: true for an entry, false for an exit, and its day.
using Mark = std::pair<bool, int>;

// Pseudo-random answers of a rule, one per day, holding on about `percent` of the days.
std::vector<bool> ruleDays(uint32_t seed, int percent, int days) {
    std::vector<bool> out(size_t(days) + 1);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t d = 0; d < out.size(); ++d) {
        state = state * 1664525u + 1013904223u;
        out[d] = int(state >> 8) % 100 < percent;
    }
    return out;
}

// The walk with a position flag, day by day: the entry while flat, then the exit while long, then
// the stops in their order on the day's gain.
std::vector<Mark> plainPositions(const std::vector<double>& close, WalkDays days, const LongStops& stops,
                                 const std::vector<bool>& entry, const std::vector<bool>& exit) {
    std::vector<Mark> out;
    const bool anyStop = stops[0].kind != PercentStop::Kind::None || stops[1].kind != PercentStop::Kind::None;
    bool isLong = false;
    double entryClose = 0;
    for (int x = days.first; x <= days.last; ++x) {
        if (!isLong) {
            if (!entry[size_t(x)]) continue;
            out.push_back({true, x});
            isLong = true;
            entryClose = close[size_t(x)];
        }
        if (exit[size_t(x)]) {
            out.push_back({false, x});
            isLong = false;
            continue;
        }
        if (!anyStop || entryClose == 0) continue;
        const double gain = (close[size_t(x)] - entryClose) / (entryClose / 100);
        for (const PercentStop& stop : stops) {
            if (!stop.fires(gain)) continue;
            out.push_back({false, x});
            isLong = false;
            break;
        }
    }
    return out;
}

// The walk without a flag, day by day.
std::vector<Mark> plainMarks(WalkDays days, const std::vector<bool>& entry, const std::vector<bool>& exit) {
    std::vector<Mark> out;
    for (int x = days.first; x <= days.last; ++x) {
        if (entry[size_t(x)]) out.push_back({true, x});
        if (exit[size_t(x)]) out.push_back({false, x});
    }
    return out;
}

class LongSystemWalk : public MomentumTest {
protected:
    static constexpr int kDays = 60;

    void SetUp() override {
        // Closes that wander by up to 3 % a day, with a close of 0 on day 30 (an entry there
        // measures no gain) and a day that repeats the day before.
        std::vector<double> c;
        for (int d = 1; d <= kDays; ++d)
            c.push_back(d == 30 ? 0.0 : 100 + 6 * std::sin(d * 0.7) + 2 * std::cos(d * 2.3));
        c[40] = c[39];
        setCloses(c);
        // Each mark as it is written: the writer's status text follows its marks.
        reporter.onMessage = [this](const QString& text) {
            if (text != "Trading Signal Writer calculation, completed") return;
            ++writerTexts;
            for (const auto& [entry, array] : {std::pair{true, &mf->signalArrays.OpenLongBuySignal},
                                               std::pair{false, &mf->signalArrays.CloseLongSellSignal}})
                for (int d = 0; d < array->usedEnd(); ++d)
                    if (!array->isEmpty(d) && !(entry ? seenOpens : seenExits)[size_t(d)]) {
                        (entry ? seenOpens : seenExits)[size_t(d)] = true;
                        written.push_back({entry, d});
                    }
        };
    }
    void start() {
        mf->signalArrays.clear();
        shown.clear();
        written.clear();
        writerTexts = 0;
        seenOpens.assign(kDays + 2, false);
        seenExits.assign(kDays + 2, false);
        outside = 0;
    }
    // The writer's two texts once for each of `marks` marks, in turn.
    static QStringList writerTextPairs(size_t marks) {
        QStringList out;
        for (size_t k = 0; k < marks; ++k)
            out << "Trading Signal Writer calculation ..."
                << "Trading Signal Writer calculation, completed";
        return out;
    }
    // A rule that answers from `days` and counts each day it is asked about outside the walk.
    auto rule(const std::vector<bool>& answers, WalkDays walk) {
        return [this, &answers, walk](int x) {
            if (x < walk.first || x > walk.last) ++outside;
            return bool(answers[size_t(x)]);
        };
    }

    std::vector<Mark> written;
    std::vector<bool> seenOpens, seenExits;
    int writerTexts = 0;
    int outside = 0;
};

TEST_F(LongSystemWalk, BothWalksWriteThePlainLoopsMarksInTheirOrder) {
    const LongStops stopSets[] = {
        {},
        {families::profitStopAbove(2), families::stopLossBelow(-2)},
        {families::stopLossBelow(-1.5), PercentStop{}},
        {PercentStop{}, families::profitStopAbove(1)},
        // Fires on the entry day itself (a gain of 0 lies above -0.5).
        {families::profitStopAbove(-0.5), families::stopLossBelow(-50)},
    };
    // Ranges shorter than, as long as and across the blocks of days, one that starts before day 1,
    // and an empty one.
    const WalkDays ranges[] = {{1, 60}, {2, 9}, {5, 12}, {3, 3}, {7, 6}, {1, 17}, {9, 57}, {0, 8}, {-4, 20}};
    const std::pair<int, int> densities[] = {{0, 0},  {100, 100}, {50, 50}, {10, 30},
                                             {30, 5}, {3, 3},     {90, 20}};
    int cases = 0;
    for (const auto& [entryPercent, exitPercent] : densities)
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            const std::vector<bool> entry = ruleDays(seed, entryPercent, kDays);
            const std::vector<bool> exit = ruleDays(seed + 100, exitPercent, kDays);
            for (const WalkDays& given : ranges) {
                const WalkDays days = families::walkDays(given.first, given.last);
                for (const LongStops& stops : stopSets) {
                    SCOPED_TRACE(testing::Message()
                                 << "entry " << entryPercent << "% exit " << exitPercent << "% seed " << seed
                                 << " days " << days.first << ".." << days.last << " case " << cases);
                    start();
                    families::walkLongPositions(*mf, days, stops, rule(entry, days), rule(exit, days));
                    const std::vector<Mark> expected = plainPositions(mf->CloseK, days, stops, entry, exit);
                    EXPECT_EQ(written, expected);
                    EXPECT_EQ(writerTexts, int(expected.size()));
                    EXPECT_EQ(shown, writerTextPairs(expected.size()));
                    EXPECT_EQ(outside, 0);
                    ++cases;
                }
                start();
                families::walkLongMarks(*mf, days, rule(entry, days), rule(exit, days));
                const std::vector<Mark> expected = plainMarks(days, entry, exit);
                EXPECT_EQ(written, expected);
                EXPECT_EQ(writerTexts, int(expected.size()));
                EXPECT_EQ(shown, writerTextPairs(expected.size()));
                EXPECT_EQ(outside, 0);
            }
        }
    // The table reaches positions that a stop closes and that the exit rule closes.
    EXPECT_GT(cases, 1000);
}

// A position entered on a close of 0 measures no gain: only its exit rule closes it, however far
// the stops' levels lie.
TEST_F(LongSystemWalk, EntryOnAZeroCloseIsClosedOnlyByItsExitRule) {
    std::vector<bool> entry(kDays + 1, false), exit(kDays + 1, false);
    entry[30] = true;
    exit[45] = true;
    const WalkDays days = families::walkDays(1, kDays);
    start();
    families::walkLongPositions(*mf, days, {families::profitStopAbove(-1e9), families::stopLossBelow(1e9)},
                                rule(entry, days), rule(exit, days));
    EXPECT_EQ(written, (std::vector<Mark>{{true, 30}, {false, 45}}));
}

} // namespace
