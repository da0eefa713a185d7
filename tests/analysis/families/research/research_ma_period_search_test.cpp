/*
 * Checks the moving-average span search against a plain reference search over day-indexed price
 * and gain lists, and then checks the row copy that picks five table values for a selected system.
 * The fixture fills prices and day-to-day gains from wavy closes. reference tries each span from 2
 * up to 250 and keeps the spans with the highest and lowest summed gains. Each test compares those
 * spans with what BestMATimeSpanSearch returns, posts and writes back. Other tests pin the edges:
 * too few days, the entry day, the span bound, the Stop flag and lists shorter than the last
 * index.
 */
#include "analysis/families/research/research_ma_period_search.h"
#include "research_study_fixture.h"
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class MAPeriodSearch : public ResearchStudyTest {
protected:
    // Both lists are indexed from day 1, so days 1..25000 fit and index 0 is never filled by wavy.
    std::vector<double> gains = std::vector<double>(25001), prices = std::vector<double>(25001);

    void wavy(int days) {
        const std::vector<double> c = wavyCloses(days);
        for (int i = 1; i <= days; ++i) {
            prices[size_t(i)] = c[size_t(i - 1)];
            // Day 1 has no previous close, so its gain is 0; every later gain is the plain
            // difference of two closes.
            gains[size_t(i)] = i > 1 ? (prices[size_t(i)] - prices[size_t(i - 1)]) : 0;
        }
    }
    struct Ranked {
        // The sentinels make the first span tried win both comparisons in reference.
        double best = 0, worst = 0, bestGain = -999999999, worstGain = 999999999;
        bool flag = false;
    };
    // The search by a plain reading, the averages summed oldest first.
    Ranked reference(int last) {
        Ranked r;
        auto average = [&](int span, int x) {
            double s = 0;
            for (int k = x - span + 1; k <= x; ++k)
                s += prices[size_t(k)];
            return s / span;
        };
        for (int span = 2; span <= std::min(last, 250); ++span) {
            bool in = false;
            double cum = 0;
            for (int i = span; i <= last; ++i) {
                // A day's gain counts only when the previous day's close was above its average, so
                // the day a position opens never adds its own gain.
                if (in) cum += gains[size_t(i)];
                in = prices[size_t(i)] > average(span, i);
            }
            // Strict comparisons keep the smallest span on a tie, for best and worst alike.
            if (cum > r.bestGain) r.bestGain = cum, r.best = span;
            if (cum < r.worstGain) r.worstGain = cum, r.worst = span;
        }
        // The flag tells whether the last close lies above the average of the best span.
        r.flag = prices[size_t(last)] > average(int(r.best), last);
        return r;
    }
};

TEST_F(MAPeriodSearch, FindsTheBestAndWorstSpans) {
    for (int last : {12, 60, 140}) {
        SCOPED_TRACE(last);
        wavy(last);
        const Ranked want = reference(last);
        // Preset to the opposite answer so the check proves the search writes the flag.
        bool flag = !want.flag;
        double best = -1, worst = -1;
        // With at most 251 days every span from 2 to last is tried, which is last - 1 spans.
        EXPECT_EQ(BestMATimeSpanSearch(*mf, last, gains, prices, flag, "Title", best, worst), last - 1);
        EXPECT_EQ(best, want.best);
        EXPECT_EQ(worst, want.worst);
        EXPECT_EQ(flag, want.flag);
        // Each number is printed through vb::str, and the two gains are rounded half-even to one
        // decimal.
        EXPECT_EQ(shown.last(),
                  "MATimeToChk : " + vb::str(last) + "\r\nTitle\r\nBestMA : " + vb::str(want.best) +
                      "\r\nBestCumProfLoss : " + vb::str(vb::roundHalfEven(want.bestGain, 1)) +
                      "%\r\nWorstMA : " + vb::str(want.worst) +
                      "\r\nWorstCumProfLoss : " + vb::str(vb::roundHalfEven(want.worstGain, 1)) + "%");
    }
}

TEST_F(MAPeriodSearch, EdgesOfTheReplay) {
    bool flag = true;
    double best = -1, worst = -1;
    // LastIndex 1 or less: nothing at all.
    EXPECT_EQ(BestMATimeSpanSearch(*mf, 1, gains, prices, flag, "T", best, worst), 0);
    // With no span tried, the flag keeps its input and nothing is posted.
    EXPECT_TRUE(flag);
    EXPECT_TRUE(shown.isEmpty());
    // LastIndex 2: span 2 over period 2 alone, gain 0 both best and worst.
    prices[1] = 1, prices[2] = 2;
    EXPECT_EQ(BestMATimeSpanSearch(*mf, 2, gains, prices, flag, "T", best, worst), 1);
    EXPECT_EQ(shown,
              QStringList({"MATimeToChk :  2\r\nT\r\nBestMA :  2\r\nBestCumProfLoss :  0%\r\nWorstMA :  2\r\n"
                           "WorstCumProfLoss :  0%"}));
    EXPECT_EQ(best, 2);
    EXPECT_EQ(worst, 2);
    EXPECT_TRUE(flag); // 2 above the average 1.5
    // The gain of the entry period is never counted: long from the end of period 3 on.
    std::fill(prices.begin(), prices.end(), 0.0);
    // Span 2: day 3 closes at 3, above its average 2, and opens the position, so only day 4's gain
    // 7 is added. Span 3 also sums 7 but does not replace the first span, and span 4 sums 0.
    prices[1] = 1, prices[2] = 1, prices[3] = 3, prices[4] = 3;
    gains[3] = 100, gains[4] = 7;
    BestMATimeSpanSearch(*mf, 4, gains, prices, flag, "T", best, worst);
    EXPECT_TRUE(shown.last().contains("BestMA :  2\r\nBestCumProfLoss :  7%")) << shown.last().toStdString();
}

TEST_F(MAPeriodSearch, BoundsStopAndListsThatEndEarly) {
    wavy(300);
    bool flag = false;
    double best = 0, worst = 0;
    EXPECT_EQ(BestMATimeSpanSearch(*mf, 300, gains, prices, flag, "T", best, worst), 249); // spans 2..250
    // The last argument caps the number of spans tried.
    EXPECT_EQ(BestMATimeSpanSearch(*mf, 300, gains, prices, flag, "T", best, worst, 10), 10);
    int messages = 0;
    reporter.onMessage = [&](const QString&) {
        // The search returns 4, so the span whose message set the flag is the last one counted.
        if (++messages == 4) mf->StopProcessFlag = -1;
    };
    EXPECT_EQ(BestMATimeSpanSearch(*mf, 300, gains, prices, flag, "T", best, worst), 4);
    reporter.onMessage = nullptr;
    // Cleared again so later searches run in full.
    mf->StopProcessFlag = 0;
    // A LastIndex beyond the lists reads nothing.
    std::vector<double> short20(21, 1.0);
    shown.clear();
    // short20 holds days 0..20 only, so last index 30 is refused with a single message and no span
    // tried.
    EXPECT_EQ(BestMATimeSpanSearch(*mf, 30, short20, prices, flag, "T", best, worst), 0);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(shownContains("is not a day of the lists"));
}

TEST_F(MAPeriodSearch, SelectedSystemRowCopyNeedsEqualValuesAndTheSwitch) {
    ResearchTable t1(9, 5), t2(9, 5), t3(9, 5), t4(9, 5), t5(9, 5);
    t1.set(3, 2, 1), t2.set(3, 2, 2), t3.set(3, 2, 3), t4.set(3, 2, 4), t5.set(3, 2, 5);
    // Index 3 is on and index 4 is off; the cases below rely on those two.
    const bool switches[9] = {false, true, true, true, false, true, true, true, true};
    struct Case {
        double system, row, a, b;
        bool copied;
    };
    // Only the first case copies. Unequal a and b, a switched-off system, a system of 12 beyond
    // the nine switches and a row of 9 each leave every output at -1.
    const Case cases[] = {{3, 2, 7, 7, true},
                          {3, 2, 7, 8, false},
                          {4, 2, 7, 7, false},
                          {12, 2, 7, 7, false},
                          {3, 9, 7, 7, false}};
    for (const Case& c : cases) {
        double o[6] = {-1, -1, -1, -1, -1, -1};
        // When copied, the five outputs take the entry each table holds at (3, 2), here 1 to 5,
        // and the sixth output takes 42.
        SelectedSystemRowCopy(c.system, c.row, t1, t2, t3, t4, t5, 42, o[0], o[1], o[2], o[3], o[4], o[5],
                              c.a, c.b, switches);
        const std::vector<double> got(o, o + 6);
        const std::vector<double> want =
            c.copied ? std::vector<double>{1, 2, 3, 4, 5, 42} : std::vector<double>(6, -1);
        EXPECT_EQ(got, want) << c.system << " " << c.row;
    }
}

} // namespace
