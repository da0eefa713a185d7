#include "analysis/control/main_control.h"
#include "analysis/families/momentum/moma.h"
#include "kernel_versions.h"
#include "momentum_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

using families::MOMATradingSystem;

namespace {

// The MOMA by its definition: each of the last n closes weighted by the size of its own change,
// divided by the sum of the changes (by 1 when there is none).
std::vector<double> referenceMoma(const std::vector<double>& p, int last, int n) {
    std::vector<double> out(size_t(last) + 1, 0.0);
    for (int x = n + 1; x <= last; ++x) {
        double v = 0;
        for (int j = 0; j < n; ++j)
            v += std::fabs(p[size_t(x - j)] - p[size_t(x - j - 1)]);
        double m = 0;
        for (int j = 0; j < n; ++j)
            m += p[size_t(x - j)] * std::fabs(p[size_t(x - j)] - p[size_t(x - j - 1)]) / (v == 0 ? 1 : v);
        out[size_t(x)] = m;
    }
    return out;
}

class Moma : public MomentumTest {
protected:
    std::vector<double> result = std::vector<double>(families::kSeriesSize);
    bool calc(double span, int16_t line = 0, int16_t histogram = 0) {
        std::fill(result.begin(), result.end(), 0.0);
        return families::MOMACalculation(*mf, 1, "MOMA Test", span, mf->CloseK, line, histogram,
                                         mf->ScreenMain, result);
    }
    double h(int day) const { return families::momaHistogram(*mf)[size_t(day)]; }
    void run(const char* name) { runRow(families::momaTradingSystems, name); }
};

TEST_F(Moma, ValuesAgreeWithTheDefinitionAndTheHistogramIsCentred) {
    std::vector<double> closes = wavyCloses(80);
    for (int d = 30; d < 36; ++d) // a flat stretch: a window without change
        closes[size_t(d)] = closes[29];
    setCloses(closes);
    for (int span : {1, 2, 5, 15}) {
        SCOPED_TRACE(span);
        ASSERT_TRUE(calc(span));
        const std::vector<double> ref = referenceMoma(mf->CloseK, 80, span);
        double hi = -1e300, lo = 1e300;
        for (int x = 0; x <= 80; ++x) {
            EXPECT_EQ(result[size_t(x)], ref[size_t(x)]) << x;
            if (x > span) {
                hi = std::max(hi, mf->CloseK[size_t(x)] - ref[size_t(x)]);
                lo = std::min(lo, mf->CloseK[size_t(x)] - ref[size_t(x)]);
                if (x > 2) {
                    EXPECT_EQ(h(x), mf->CloseK[size_t(x)] - ref[size_t(x)]) << x;
                }
            }
        }
        const double bound = std::max(std::fabs(hi), std::fabs(lo));
        EXPECT_EQ(h(1), bound);
        EXPECT_EQ(h(2), -bound);
    }
    // Span 5 over the flat days 31..36: on day 36 the last five changes are all 0.
    ASSERT_TRUE(calc(5));
    EXPECT_EQ(result[36], 0);
    EXPECT_EQ(h(36), mf->CloseK[36]);
    EXPECT_EQ(shown.last(), "MOMA Test calculation, completed");
}

// With every vector version, whose blocks of days leave a few over (worked again in a block ending
// on the last day, or one by one where fewer days than a register holds are computed at all): the
// definition's values bit for bit, over flat stretches (windows without change), a far-off close
// and spans from 1 to wider than a block. Every run starts a day further into the closes, so that
// no day keeps a value an earlier run left.
TEST_F(Moma, EveryVectorVersionGivesTheDefinitionsValues) {
    std::vector<double> closes = wavyCloses(400);
    for (int d = 60; d < 75; ++d)
        closes[size_t(d)] = closes[59];
    for (int d = 200; d < 203; ++d)
        closes[size_t(d)] = closes[199];
    closes[150] = 1e7;
    size_t start = 0;
    test_support::withEveryKernelVersion([&] {
        for (const int span : {1, 2, 5, 15, 40}) {
            for (const int more : {1, 3, 7, 8, 9, 13, 31, 33, 41, 300}) {
                const int days = span + more;
                setCloses(std::vector<double>(closes.begin() + ptrdiff_t(start),
                                              closes.begin() + ptrdiff_t(start) + days));
                start = (start + 7) % 60;
                ASSERT_TRUE(calc(span));
                const std::vector<double> ref = referenceMoma(mf->CloseK, days, span);
                for (int x = 0; x <= days; ++x)
                    ASSERT_EQ(result[size_t(x)], ref[size_t(x)])
                        << "span " << span << ", " << days << " days, day " << x;
            }
        }
    });
}

TEST_F(Moma, SpanEdges) {
    setCloses({10, 11, 11, 13, 12, 12});
    ASSERT_TRUE(calc(1));
    EXPECT_EQ(result[2], 11);
    EXPECT_EQ(result[3], 0); // unchanged close
    EXPECT_EQ(result[4], 13);
    EXPECT_EQ(h(2), -h(1));
    ASSERT_TRUE(calc(0));
    for (int x = 1; x <= 6; ++x)
        EXPECT_EQ(result[size_t(x)], 0) << x;
    EXPECT_EQ(h(3), 11);
    EXPECT_EQ(h(1), 13); // the largest close minus a MOMA of 0
    // No more days than the span: nothing computed, the search's start values stand.
    ASSERT_TRUE(calc(6));
    EXPECT_EQ(h(1), 999999999);
    EXPECT_EQ(h(2), -999999999);
    EXPECT_EQ(result[6], 0);
    shown.clear();
    EXPECT_FALSE(calc(-1));
    EXPECT_TRUE(shown.contains("MOMA Test calculation: TimeSpan-1 is not a usable time span"));
}

TEST_F(Moma, ChartSwitchAndHistogramSwitch) {
    setCloses(wavyCloses(60));
    clearScreens();
    mainframe::runFamily(*mf, "MOMAMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenMain));
    mf->MOMAChartIndicatorOnOff = 1;
    mf->DrawMOMAHistogramOnOff = 2;
    mainframe::runFamily(*mf, "MOMAMainControl");
    EXPECT_EQ(shown.first(), "MOMA Chart Indicator calculation ...");
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    mf->DrawMOMAHistogramOnOff = 1;
    mainframe::runFamily(*mf, "MOMAMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    EXPECT_TRUE(systems(results()).isEmpty());
}

TEST_F(Moma, DispatchedSystemsMarkEveryCrossing) {
    const int n = 200;
    setCloses(wavyCloses(n));
    struct Case {
        const char* name;
        int span, reference, first;
        const char* calculation;
    };
    const Case cases[] = {{"MOMASTSLong1FTS10MOMAbCLOSEKInverted", 10, 0, 11, "MOMA STS Long 2"},
                          {"MOMASTSLong2FTS5MOMAbCLOSEKInverted", 5, 0, 6, "MOMA STS Long 4"},
                          {"MOMASTSLong6FTS15MOMAbFTS15SMAInverted", 15, 15, 16, "MOMA STS Long 12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> m = referenceMoma(mf->CloseK, n, c.span);
        std::vector<double> r(mf->CloseK.begin(), mf->CloseK.begin() + n + 1);
        if (c.reference) {
            std::fill(r.begin(), r.end(), 0.0);
            for (int x = c.reference; x <= n; ++x) {
                double sum = 0;
                for (int d = x - c.reference + 1; d <= x; ++d)
                    sum += mf->CloseK[size_t(d)];
                r[size_t(x)] = sum / c.reference;
            }
        }
        std::vector<int> wantOpens, wantExits;
        for (int x = c.first; x <= n; ++x) {
            if (m[size_t(x - 1)] > r[size_t(x - 1)] && m[size_t(x)] <= r[size_t(x)]) wantOpens.push_back(x);
            if (m[size_t(x - 1)] <= r[size_t(x - 1)] && m[size_t(x)] > r[size_t(x)]) wantExits.push_back(x);
        }
        shown.clear();
        run(c.name);
        EXPECT_EQ(opens(), wantOpens);
        EXPECT_EQ(exits(), wantExits);
        EXPECT_FALSE(wantOpens.empty());
        EXPECT_EQ(shown.first(), QString(c.name) + " calculation ...");
        EXPECT_TRUE(shown.contains(QString(c.calculation) + " calculation, completed"));
    }
    mf->MOMASTSOnOff = 1;
    mainframe::runFamilySystems(*mf, "MOMAMainControl");
    EXPECT_EQ(systems(results()).mid(3),
              QStringList({"MOMASTSLong1FTS10MOMAbCLOSEKInverted", "MOMASTSLong2FTS5MOMAbCLOSEKInverted",
                           "MOMASTSLong6FTS15MOMAbFTS15SMAInverted"}));
}

TEST_F(Moma, SparesCompareAnEmptySeriesWithTheirReference) {
    setCloses(wavyCloses(100));
    int spares = 0;
    for (const MOMATradingSystem& s : families::momaTradingSystems) {
        if (s.dispatched) continue;
        ++spares;
        run(s.SystemName);
        EXPECT_TRUE(opens().empty()) << s.SystemName;
        EXPECT_TRUE(exits().empty()) << s.SystemName;
    }
    EXPECT_EQ(spares, 9);
    // A close that drops below 0 and back: the rising rule opens on the drop and closes on the rise,
    // the falling rule the other way round.
    std::vector<double> closes(20, 5.0);
    closes[16] = -1; // day 17, tested by both spares
    setCloses(closes);
    run("MOMASTSSpare1");
    EXPECT_EQ(opens(), std::vector<int>({17}));
    EXPECT_EQ(exits(), std::vector<int>({18}));
    run("MOMASTSSpare4");
    EXPECT_EQ(opens(), std::vector<int>({18}));
    EXPECT_EQ(exits(), std::vector<int>({17}));
}

} // namespace
