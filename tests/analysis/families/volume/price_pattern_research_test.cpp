#include "../momentum/momentum_fixture.h"
#include "analysis/families/volume/price_pattern_research.h"
#include <gtest/gtest.h>

namespace {

class PricePatternResearch : public MomentumTest {
protected:
    // The detector by a plain reading: codes as text, every earlier occurrence of today's last L
    // codes, the shares of the next day's moves; ties keep the earlier winner.
    static families::UpDownPatternResult referenceDetector(const std::vector<double>& c, int n) {
        auto code = [&](int i) {
            return i < 2                             ? '0'
                   : c[size_t(i)] > c[size_t(i - 1)] ? 'u'
                   : c[size_t(i)] < c[size_t(i - 1)] ? 'd'
                                                     : '0';
        };
        families::UpDownPatternResult r;
        for (int L = 2; L <= 10; ++L) {
            std::string today;
            for (int d = n - L + 1; d <= n; ++d)
                today += code(d);
            int counts[3] = {0, 0, 0};
            for (int h = L + 1; h <= n - L; ++h) {
                std::string window;
                for (int d = h - L + 1; d <= h; ++d)
                    window += code(d);
                if (window != today) continue;
                counts[c[size_t(h + 1)] > c[size_t(h)] ? 0 : c[size_t(h + 1)] < c[size_t(h)] ? 1 : 2]++;
            }
            const int sum = counts[0] + counts[1] + counts[2];
            if (sum == 0) continue;
            const char* words[] = {"UP", "Dw", "EQ"};
            for (int k = 0; k < 3; ++k) {
                const double share = counts[k] * 100.0 / sum;
                if (share > r.Best + 1e-9) {
                    r.Word = words[k];
                    r.Best = int(std::nearbyint(share));
                }
            }
        }
        return r;
    }
};

TEST_F(PricePatternResearch, DetectorFindsTheMostLikelyNextMove) {
    mf->UpDownPatternDetectorOnOff = 1;
    // Alternating closes: after every up-down pair the next day rose.
    std::vector<double> alternating;
    for (int i = 1; i <= 25; ++i)
        alternating.push_back(i % 2 ? 1 : 2);
    setCloses(alternating);
    families::UpDownPatternResult r = families::UpDownPatternDetector(*mf);
    EXPECT_EQ(r.Word, "UP");
    EXPECT_EQ(r.Best, 100);
    EXPECT_EQ(shown.last(), "Up Down Pattern Detector");
    for (int days : {25, 60, 300}) {
        SCOPED_TRACE(days);
        std::vector<double> c = wavyCloses(days);
        for (double& v : c)
            v = std::round(v); // equal closes give the third move
        setCloses(c);
        c.insert(c.begin(), 0);
        const families::UpDownPatternResult want = referenceDetector(c, days);
        r = families::UpDownPatternDetector(*mf);
        EXPECT_EQ(r.Word, want.Word);
        EXPECT_EQ(r.Best, want.Best);
    }
    // Too short a file for any pattern, and the switch.
    setCloses({1, 2});
    EXPECT_TRUE(families::UpDownPatternDetector(*mf).Word.isEmpty());
    shown.clear();
    mf->UpDownPatternDetectorOnOff = 0;
    EXPECT_TRUE(families::UpDownPatternDetector(*mf).Word.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PricePatternResearch, GridsRasteriseBodyAndWholeBar) {
    setBars({{10, 13, 9, 12}, {12, 12.5, 10.5, 11}});
    families::PatternGridTable body{}, range{};
    families::PatternGrid(*mf, 1, 1, mf->OpenK, mf->CloseK, body);
    families::PatternGrid(*mf, 1, 1, mf->HighK, mf->LowK, range);
    // Range 4 from the low 9: row r is the level 9 + (r - 1) * .04; the body 10..12 covers rows 26..76.
    for (int r = 1; r <= 100; ++r) {
        EXPECT_EQ(body[1][size_t(r)], r >= 26 && r <= 76 ? 1 : 0) << r;
        EXPECT_EQ(range[1][size_t(r)], 1) << r;
    }
    EXPECT_EQ(body[1][0], 0);
    // A down day marks -1; the two days share the range 9..13.
    families::PatternGrid(*mf, 1, 2, mf->OpenK, mf->CloseK, body);
    EXPECT_EQ(body[2][51], -1); // 11
    EXPECT_EQ(body[2][77], 0);  // 12.04
    EXPECT_EQ(body[1][51], 1);
}

TEST_F(PricePatternResearch, RecognizerFindsRepeatedWindows) {
    // A three-day block repeated: every window in the phase of the last one matches it fully.
    std::vector<Bar> bars;
    for (int i = 0; i < 10; ++i)
        for (const Bar& b : {Bar{10, 11, 9, 10.5}, Bar{10.5, 12, 10, 11.5}, Bar{11.5, 11.8, 9.5, 10}})
            bars.push_back(b);
    setBars(bars);
    families::PatternRecognizerResult r = families::PatternRecognizer(*mf, 3, 100);
    EXPECT_EQ(r.Name, "PatternReconizerTS 3PMA 100%");
    EXPECT_EQ(r.Count, 9); // windows ending on days 3, 6, ..., 27 (28 is the last counted)
    EXPECT_EQ(r.Matches, std::vector<int>({3, 6, 9, 12, 15, 18, 21, 24, 27, 30}));
    EXPECT_EQ(r.Similarity[30], 100);
    EXPECT_LT(r.Similarity[29], 100);
    EXPECT_EQ(shown.first(), "Pattern Reconizer With Time Span :  3");
    // Fewer than six matches: nothing handed on.
    setBars(wavyBars(40));
    r = families::PatternRecognizer(*mf, 1, 100);
    EXPECT_EQ(r.Similarity[40], 100);
    for (int x = 1; x <= 40; ++x) {
        EXPECT_GE(r.Similarity[size_t(x)], 0);
        EXPECT_LE(r.Similarity[size_t(x)], 100);
    }
    if (r.Count < 6) {
        EXPECT_TRUE(r.Matches.empty());
    }
    // Spans the grid or the file cannot hold.
    for (int span : {0, 100, 41}) {
        shown.clear();
        r = families::PatternRecognizer(*mf, span, 90);
        EXPECT_TRUE(r.Similarity.empty()) << span;
        EXPECT_TRUE(shown.last().startsWith("Pattern Reconizer: a time span of")) << span;
    }
    families::PatternRecognizerRun(*mf);
    EXPECT_EQ(shown.last(), "Pattern Reconizer With Time Span :  3");
}

TEST_F(PricePatternResearch, DifferenceShareLevel) {
    setCloses({100, 100, 100});
    std::vector<double> q(families::kSeriesSize), r(families::kSeriesSize);
    const auto level = [&](std::vector<double> qs) {
        for (size_t d = 1; d <= qs.size(); ++d) {
            r[d] = 100;
            q[d] = qs[d - 1];
        }
        double result = -7;
        families::DifferenceShareLevel(*mf, result, r, q);
        return result;
    };
    // Differences 0, 5 and 10 %: every day reaches cell 0, two reach cells 1..50, one the rest.
    EXPECT_EQ(level({100, 105, 110}), 10.0 / 100 * 1);
    EXPECT_EQ(level({100, 100, 100}), 1); // no positive difference
    EXPECT_EQ(level({120, 130, 111}), 0); // every difference above 10 %: all cells reached
    EXPECT_EQ(level({90, 95, 99}), 1);    // only negative differences
    setCloses({});
    EXPECT_EQ(level({}), 1);
}

TEST_F(PricePatternResearch, Tables) {
    families::ResearchTable table(families::kResearchTableRows, std::vector<QString>(3));
    families::TableColumnAppend(1, "a", table);
    families::TableColumnAppend(1, "b", table);
    families::TableColumnAppend(2, "c", table);
    families::TableColumnAppend(7, "x", table); // no such column
    EXPECT_EQ(table[1][1], "a");
    EXPECT_EQ(table[2][1], "b");
    EXPECT_EQ(table[1][2], "c");
    EXPECT_TRUE(table[0][1].isEmpty());
    std::vector<QString> list(1001);
    families::ListAppendUnique(list, "x");
    families::ListAppendUnique(list, "x");
    EXPECT_EQ(list[1], "x");
    EXPECT_TRUE(list[2].isEmpty());
    families::ListAppendUnique(list, "y");
    EXPECT_EQ(list[1], "y");
    std::vector<double> p = {8, 8, 8, 8}, d = {2, 0, 4, 2};
    families::TableDivideByTable(1, 9, p, d);
    EXPECT_EQ(p, std::vector<double>({8, 8, 2, 4}));
}

} // namespace
