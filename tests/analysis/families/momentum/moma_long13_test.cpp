/*
 * Tests the MOMA STS Long 13 family through its entry on which the MOMA rises to the close, its
 * bar-counter exits, a file too short for the first tested day, its trial names and its bounded
 * parameter search. A plain-loop MOMA gives the expected entry days, and the bar-counter cases
 * rebuild the expected opens and exits from those days with a position flag. The search test
 * replays the search's draws from a second generator with the same seed, so the pool rows it
 * expects follow the same sequence of parameters.
 */
#include "analysis/families/momentum/moma_long13.h"
#include "analysis/run/run_scope.h"
#include "momentum_fixture.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using families::MOMASTSLong13Parameters;

namespace {

// The MOMA by its definition (see the family's own test).
std::vector<double> plainMoma(const std::vector<double>& p, int last, int n) {
    // Day 0 and the days up to n keep 0: a window of n changes reaches back to day x - n, so the
    // first computed day is n + 1 (span 7 gives day 8).
    std::vector<double> out(size_t(last) + 1, 0.0);
    for (int x = n + 1; x <= last; ++x) {
        double v = 0, m = 0;
        for (int j = 0; j < n; ++j)
            v += std::fabs(p[size_t(x - j)] - p[size_t(x - j - 1)]);
        for (int j = 0; j < n; ++j)
            m += p[size_t(x - j)] * std::fabs(p[size_t(x - j)] - p[size_t(x - j - 1)]) / (v == 0 ? 1 : v);
        out[size_t(x)] = m;
    }
    return out;
}

class MomaLong13 : public MomentumTest {
protected:
    // Entry 4 (the MOMA rises to the close) and nothing else switched on.
    static MOMASTSLong13Parameters entryFour(double span) {
        MOMASTSLong13Parameters p;
        p.MOMATimeSpanSTS = span;
        p.SMATimeSpan = 10;
        p.OpenPositionCondition4OnOff = 1;
        return p;
    }
    // The days on which the MOMA rises to the close, from day 51.
    std::vector<int> risesToClose(int n, int span) const {
        const std::vector<double> m = plainMoma(mf->CloseK, n, span);
        std::vector<int> days;
        // Day 51 is the first tested day, and it still reads day 50 as its day before; a crossing
        // needs the MOMA below the close yesterday and at or above it today.
        for (int x = 51; x <= n; ++x)
            if (m[size_t(x - 1)] < mf->CloseK[size_t(x - 1)] && m[size_t(x)] >= mf->CloseK[size_t(x)])
                days.push_back(x);
        return days;
    }
};

TEST_F(MomaLong13, BarCounterExitsAgainstTheEntryDays) {
    const int n = 300;
    setCloses(wavyCloses(n));
    const std::vector<int> entryDays = risesToClose(n, 7);
    // A wavy series with more than three crossings, so that the expected lists below test a real
    // walk.
    ASSERT_GT(entryDays.size(), 3u);

    // Exit 1 at one bar closes every position on its entry day, so every entry day opens one.
    MOMASTSLong13Parameters p = entryFour(7);
    p.ExitBarByCounterCondition1OnOff = 1;
    // With one bar the exit falls on the entry day itself, so the position is flat again before
    // every later entry day and none is skipped.
    p.ExitBarByCounterCondition1Val = 1;
    families::MOMASTSLong13(*mf, "MOMASTSLong13", p);
    EXPECT_EQ(opens(), entryDays);
    EXPECT_EQ(exits(), entryDays);

    // Exit 2 at three bars: the position closes two days after its entry; entries while long wait.
    p = entryFour(7);
    p.ExitBarByCounterCondition2OnOff = 1;
    p.ExitBarByCounterCondition2Val = 3;
    std::vector<int> wantOpens, wantExits;
    // Far before day 51, so that x == openDay + 2 cannot hold before the first open.
    int openDay = -100;
    for (int x = 51; x <= n; ++x) {
        // Fewer exits than opens means a position is still open; it is computed before today's
        // exit, so on an exit day the walk still counts as long.
        const bool isLong = !wantOpens.empty() && (wantExits.size() < wantOpens.size());
        // An entry day that falls while long is dropped, not kept for later: with entry days 60
        // and 62, day 60 opens, day 62 closes it and does not open again.
        if (!isLong && std::find(entryDays.begin(), entryDays.end(), x) != entryDays.end()) {
            wantOpens.push_back(x);
            openDay = x;
        }
        // Three bars count the entry day as the first, so the exit comes two days later: entry on
        // day 60, exit on day 62.
        if (wantExits.size() < wantOpens.size() && x == openDay + 2) wantExits.push_back(x);
    }
    families::MOMASTSLong13(*mf, "MOMASTSLong13", p);
    EXPECT_EQ(opens(), wantOpens);
    EXPECT_EQ(exits(), wantExits);

    // No switch on: nothing marked, the run still evaluated.
    families::MOMASTSLong13(*mf, "MOMASTSLong13 idle", MOMASTSLong13Parameters{7, 10});
    EXPECT_TRUE(opens().empty());
    // The run is still entered in the results under its name, although it marks nothing.
    EXPECT_TRUE(systems(results()).contains("MOMASTSLong13 idle"));
}

TEST_F(MomaLong13, FilesShorterThanTheFirstTestedDayMarkNothing) {
    // Fifty days end before the first tested day 51, so no entry can fire even with all four
    // entries on.
    setCloses(wavyCloses(50));
    MOMASTSLong13Parameters p = entryFour(2);
    // The chained assignment switches entries 1 to 3 on next to entry 4 from entryFour.
    p.OpenPositionCondition1OnOff = p.OpenPositionCondition2OnOff = p.OpenPositionCondition3OnOff = 1;
    families::MOMASTSLong13(*mf, "MOMASTSLong13", p);
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(shown.first(), "MOMASTSLong13 calculation ...");
    EXPECT_TRUE(shown.contains("MOMA STS Long 13 calculation, completed"));
    EXPECT_EQ(shown.last(), "MOMASTSLong13 calculation, completed");
}

TEST_F(MomaLong13, TrialNamesAndTheBoundedSearch) {
    MOMASTSLong13Parameters p;
    p.MOMATimeSpanSTS = 12;
    p.SMATimeSpan = 3;
    p.OpenPositionCondition2OnOff = 1;
    // The name writes 0.5 as ".5" and -0.3 as "-.3", and its spacing differs between fields ("Name
    // = " at the start, "Name= " for the bar-counter and stop fields), so these values test the
    // exact text.
    p.ExitBarByCounterCondition3ProfitStop = 0.5;
    p.ProfitStop = 10.7;
    p.StopLoss = -0.3;
    EXPECT_EQ(
        families::momaLong13TrialName("S", p),
        "SMOMATimeSpanSTS = 12;SMATimeSpan = 3;OpenPositionCondition1OnOff = 0;OpenPositionCondition2OnOff = "
        "1;"
        "OpenPositionCondition3OnOff = 0;OpenPositionCondition4OnOff = 0;ExitPositionCondition1OnOff = 0;"
        "ExitPositionCondition2OnOff = 0;ExitPositionCondition3OnOff = 0;ExitPositionCondition4OnOff = 0;"
        "ExitBarByCounterCondition1OnOff= 0;ExitBarByCounterCondition1Val= "
        "0;ExitBarByCounterCondition2OnOff= 0;"
        "ExitBarByCounterCondition2Val= 0;ExitBarByCounterCondition3OnOff= 0;ExitBarByCounterCondition3Val= "
        "0;"
        "ExitBarByCounterCondition3ProfitStop= .5;ProfitStopOnOff= 0;ProfitStop= 10.7;StopLossOnOff= 0;"
        "StopLoss=-.3;");

    setCloses(wavyCloses(120));
    // With the pool log on, each trial writes a pool row, which is compared with the replayed
    // names below.
    mf->WritePoolLogOnOff = 1;
    // Two generators seeded alike: draws feeds the search, same replays the same four parameter
    // sets.
    families::SearchDraws draws(11), same(11);
    EXPECT_EQ(families::MOMASTSLong13ParameterSearch(*mf, "MOMA search", draws, 4), 4);
    QStringList names;
    for (int t = 0; t < 4; ++t) {
        const MOMASTSLong13Parameters d = families::drawMOMASTSLong13Parameters(same);
        names << families::momaLong13TrialName("MOMA search", d);
        for (double span : {d.MOMATimeSpanSTS, d.SMATimeSpan, d.ExitBarByCounterCondition1Val}) {
            EXPECT_GE(span, 1);
            EXPECT_LE(span, 51);
        }
        EXPECT_TRUE(d.ProfitStopOnOff == 0 || d.ProfitStopOnOff == 1);
        EXPECT_GE(d.StopLoss, -3);
        EXPECT_LE(d.StopLoss, 0);
    }
    EXPECT_EQ(systems(pool()), names);
    // The label shows the number of trials run.
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue3).text, "Anzahl Versuche :  4");
    const mainframe::RunScope run(*mf);
    // With a run scope open and the stop flag set, the search returns 0 trials.
    mf->StopProcessFlag = -1;
    EXPECT_EQ(families::MOMASTSLong13ParameterSearch(*mf, "MOMA search", draws, 4), 0);
}

} // namespace
