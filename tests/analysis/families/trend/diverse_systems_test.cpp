#include "analysis/control/main_control.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/families/trend/diverse_systems.h"
#include "family_fixture.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using families::DiverseRules;
using families::DiverseTradingSystem;

namespace {

const DiverseTradingSystem& system(const char* name) {
    const DiverseTradingSystem* s = evaluation::findSystem(families::diverseTradingSystems, name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
}

// The simple average of the closes of days t - s + 1 .. t, 0 below s.
std::vector<double> plainAverage(const std::vector<double>& c, int s) {
    std::vector<double> out(c.size(), 0.0);
    for (size_t t = s; t < c.size(); ++t) {
        double sum = 0;
        for (size_t k = t - s + 1; k <= t; ++k)
            sum += c[k];
        out[t] = sum / s;
    }
    return out;
}

struct Marks {
    std::vector<int> opens, closes;
};

// The rows' rules as a plain loop: flag, entry, exit, profit stop, stop loss.
Marks referenceRun(const std::vector<double>& c, const std::vector<double>& rsi,
                   const DiverseTradingSystem& row, int n) {
    const auto s9 = plainAverage(c, 9), s21 = plainAverage(c, 21), s26 = plainAverage(c, 26),
               s50 = plainAverage(c, 50), s52 = plainAverage(c, 52);
    Marks m;
    bool longNow = false;
    double e = 0;
    const auto& p = row.parameters;
    for (int t = p.firstBar; t <= n; ++t) {
        bool in = false, out = false;
        switch (p.rules) {
        case DiverseRules::CloseAboveSma26:
            in = c[t] > s26[t];
            out = c[t] <= s26[t];
            break;
        case DiverseRules::CloseAboveSma26Delayed:
            in = c[t - 2] > s26[t - 2];
            out = !in;
            break;
        case DiverseRules::CloseBelowSma26Delayed50:
            in = c[t - 2] < s26[t - 2] && c[t] > s50[t];
            out = c[t - 2] >= s26[t - 2];
            break;
        case DiverseRules::RsiBelow35AboveSma50:
            in = rsi[t] < 35 && c[t] > s50[t];
            out = rsi[t] > 60;
            break;
        case DiverseRules::TripleSma:
            in = s9[t] > s26[t] && s26[t] > s52[t];
            out = s9[t] < s26[t] && s9[t] > s52[t];
            break;
        case DiverseRules::CloseAboveSma21Band:
            in = c[t] > s21[t] * 1.025;
            out = c[t] < s21[t];
            break;
        }
        if (!longNow && in) {
            m.opens.push_back(t);
            longNow = true;
            e = c[t];
        }
        if (longNow && out) {
            m.closes.push_back(t);
            longNow = false;
        }
        const double gain = (c[t] - e) / (e / 100);
        if (longNow && p.profitStopOn && gain > p.profitStop) {
            m.closes.push_back(t);
            longNow = false;
        }
        if (longNow && p.stopLossOn && gain < p.stopLoss) {
            m.closes.push_back(t);
            longNow = false;
        }
    }
    return m;
}

class DiverseSystems : public FamilyTest {
protected:
    void run(const char* name) { evaluation::runSystem(*mf, system(name)); }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> exits() const { return marked(mf->signalArrays.CloseLongSellSignal); }
};

TEST_F(DiverseSystems, CloseAgainstItsAverageWithStopLossReentry) {
    // 26 closes of 100: SMA26 = 100 at day 26. Day 27 at 110 lies above its average (100.38): entry.
    // Day 28 at 107 is still above the average but 2.7 % below the entry close: the stop loss leaves,
    // and day 29, still above, enters again. Day 30 at 100 lies below the average: exit.
    std::vector<double> c(26, 100.0);
    for (double v : {110.0, 107.0, 107.0, 100.0})
        c.push_back(v);
    setCloses(c);
    run("MTSLong1cCKbSMA");
    EXPECT_EQ(opens(), (std::vector<int>{27, 29}));
    EXPECT_EQ(exits(), (std::vector<int>{28, 30}));
    EXPECT_EQ(shown.first(), "MTSLong1cCKbSMA calculation ...");
    EXPECT_EQ(shown.last(), "MTSLong1cCKbSMA calculation, completed");

    // The delayed form tests day t - 2 and writes at day t: the crossing of day 27 enters at day 29,
    // with the close of day 29 as the entry price; day 30 tests day 28 (above, no rule exit) but its
    // close of 100 lies 6.5 % under the entry close of 107: the stop loss leaves.
    run("MTSLong1cCKbSMADelayed");
    EXPECT_EQ(opens(), (std::vector<int>{29}));
    EXPECT_EQ(exits(), (std::vector<int>{30}));

    // A flat history: the close equals its average every day, so nothing enters.
    setCloses(std::vector<double>(60, 50.0));
    run("MTSLong1cCKbSMA");
    EXPECT_TRUE(opens().empty());
}

TEST_F(DiverseSystems, EveryRowAgreesWithAPlainLoop) {
    std::vector<double> closes;
    for (int i = 0; i < 400; ++i)
        closes.push_back(100 + 9 * std::sin(i / 7.0) + 4 * std::sin(i / 2.1) + 0.03 * i);
    setCloses(closes);
    std::vector<double> c(mf->CloseK.begin(), mf->CloseK.end());
    std::vector<double> rsi(25001, 0.0);
    families::RelativeStrenghIndexCalculation(*mf, 1, 9, rsi, 0, 0, 0, 0, 0);
    int traded = 0;
    for (const DiverseTradingSystem& row : families::diverseTradingSystems) {
        if (row.procedure == &families::PatternClosekSTSLong1) continue;
        evaluation::runSystem(*mf, row);
        const Marks m = referenceRun(c, rsi, row, 400);
        EXPECT_EQ(opens(), m.opens) << row.SystemName;
        EXPECT_EQ(exits(), m.closes) << row.SystemName;
        traded += !m.opens.empty();
    }
    EXPECT_EQ(traded, 6);
}

TEST_F(DiverseSystems, RowsInOnePassAgreeWithAPlainLoop) {
    // Within a pass the rows take the average another row made of the same span: in table order and
    // backwards, rows of other spans in between, and again after the file grew shorter.
    std::vector<const DiverseTradingSystem*> order;
    for (const DiverseTradingSystem& row : families::diverseTradingSystems)
        if (row.procedure != &families::PatternClosekSTSLong1) order.push_back(&row);
    const families::FamilyPass pass(*mf);
    for (int days : {400, 300}) {
        std::vector<double> closes;
        for (int i = 0; i < days; ++i)
            closes.push_back(100 + 9 * std::sin(i / 7.0) + 4 * std::sin(i / 2.1) + 0.03 * i);
        setCloses(closes);
        std::vector<double> c(mf->CloseK.begin(), mf->CloseK.end());
        std::vector<double> rsi(25001, 0.0);
        families::RelativeStrenghIndexCalculation(*mf, 1, 9, rsi, 0, 0, 0, 0, 0);
        for (int round = 0; round < 2; ++round) {
            for (const DiverseTradingSystem* row : order) {
                evaluation::runSystem(*mf, *row);
                const Marks m = referenceRun(c, rsi, *row, days);
                EXPECT_EQ(opens(), m.opens) << row->SystemName << ", " << days << " days, round " << round;
                EXPECT_EQ(exits(), m.closes) << row->SystemName << ", " << days << " days, round " << round;
            }
            std::reverse(order.begin(), order.end());
        }
    }
}

TEST_F(DiverseSystems, TableDispatchAndSwitch) {
    QStringList dispatched, idle;
    for (const DiverseTradingSystem& row : families::diverseTradingSystems)
        (row.dispatched ? dispatched : idle) << row.SystemName;
    EXPECT_EQ(dispatched, (QStringList{"MTSLong1cCKbSMA", "MTSLong1cCKbSMADelayed",
                                       "MTSLong1cCKbSMADelayedInvertedMitFilter", "PatternClosekSTSLong1"}));
    EXPECT_EQ(idle,
              (QStringList{"DiverseRSIFilterSystem", "DiverseTripleSMASystem", "DiverseSMABandSystem"}));

    // 20 days: below every row's first day. Off: nothing at all.
    setCloses(std::vector<double>(20, 10.0));
    mf->DiverseSTSOnOff = 0;
    mainframe::runFamily(*mf, "DiverseSTSMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(systems(results()).isEmpty());
    // On: every dispatched row is evaluated, without a signal, the pattern row included.
    mf->DiverseSTSOnOff = 1;
    mainframe::runFamily(*mf, "DiverseSTSMainControl");
    EXPECT_EQ(systems(results()), dispatched);
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(shown.last(), "PatternClosekSTSLong1 calculation, completed");
}

TEST_F(DiverseSystems, BandNeedsTheCloseAboveTheRaisedAverage) {
    // 21 closes of 100: SMA21(22) for a close x is (2000 + x) / 21; x = 102 stays under 1.025 times
    // the average, 103 lies above it.
    for (double x : {102.0, 103.0}) {
        std::vector<double> c(21, 100.0);
        c.push_back(x);
        setCloses(c);
        run("DiverseSMABandSystem");
        EXPECT_EQ(opens().empty(), x == 102.0) << x;
    }
}

} // namespace
