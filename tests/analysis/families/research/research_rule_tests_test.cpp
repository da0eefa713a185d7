/*
 * Exercises the research rule tests, from the single-trade helpers up to runRuleTest on loaded
 * bars. Table-driven loops feed percent profit, the signal-close limit entry and the four gap
 * rules with many inputs. runRuleTest is then driven over fixture bars given as open, high, low,
 * close, with a flag array indexed by day, a side and a reference day. The fixture's shown list
 * collects the reported texts, and it is cleared before each run whose messages are counted.
 */
#include "analysis/families/research/research_rule_tests.h"
#include "research_study_fixture.h"
#include <array>
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class RuleTests : public ResearchStudyTest {};

// Profit is a percent of the entry, signed by the side. Side 1 from 100 to 110 gives 10, and side
// -1 from 100 to 90 gives 10 while side -1 to 110 gives -10. An entry of 0, an invalid trade, or a
// side other than 1 or -1 gives no value.
TEST_F(RuleTests, PercentProfitOfOneTrade) {
    struct Case {
        double side;
        bool valid;
        double entry, exit;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {1, true, 100, 110, 10},
        {-1, true, 100, 90, 10},
        {-1, true, 100, 110, -10},
        {1, true, 0, 110, std::nullopt},
        {1, false, 100, 110, std::nullopt},
        {0, true, 100, 110, std::nullopt},
        {2, true, 100, 110, std::nullopt},
    };
    for (const Case& c : cases) {
        // Starting at 123 proves that the no-value cases clear the result instead of leaving it as
        // it was.
        std::optional<double> result = 123.0;
        TradeProfitInProcent(c.side, c.valid, result, c.entry, c.exit);
        EXPECT_EQ(result, c.expected) << c.side << " " << c.entry << " " << c.exit;
    }
    double entry = 0, exit = 0;
    TradeEntryExitOpenClose(entry, exit, 5, 7);
    EXPECT_EQ(entry, 5);
    EXPECT_EQ(exit, 7);
}

// The limit is 100 and the exit is 103. A long fills at an open below the limit (99), or at 100
// after a higher open once the low reaches it. A short mirrors this with the high. An open of
// exactly 100 fills neither side here, and side 0 never fills.
TEST_F(RuleTests, LimitEntryAtTheSignalClose) {
    struct Case {
        double side, open, high, low;
        bool filled;
        double entry; // -1: the entry keeps its value
    };
    const Case cases[] = {
        {1, 99, 105, 98, true, 99},    {1, 101, 105, 100, true, 100}, {1, 101, 105, 100.5, false, -1},
        {1, 100, 105, 95, false, -1},  {-1, 100, 105, 95, false, -1}, {-1, 99, 100, 95, true, 100},
        {-1, 101, 105, 95, true, 101}, {-1, 99, 99.5, 95, false, -1}, {0, 99, 105, 95, false, -1},
    };
    for (const Case& c : cases) {
        // Entry and exit start at -1, and filled starts at the opposite of the expected answer. So
        // each case proves that filled is written and that an unfilled order leaves both prices
        // alone.
        double entry = -1, exit = -1;
        bool filled = !c.filled;
        SignalCloseLimitEntry(entry, exit, c.open, c.high, c.low, 103, c.side, 100, filled);
        EXPECT_EQ(filled, c.filled) << c.side << " " << c.open;
        EXPECT_EQ(entry, c.entry) << c.side << " " << c.open;
        EXPECT_EQ(exit, c.filled ? 103 : -1) << c.side << " " << c.open;
    }
}

// In every rule an open of exactly 105 or 95 counts as no gap. The Reverse rules keep the side
// unless the gap applies: ReverseOnFavourableGap turns a long opening at 105.5 short, and
// ReverseOnAdverseGap turns a long opening at 94 short. The Opposite rules trade against the side
// unless the gap applies, and side 0 stays 0.
TEST_F(RuleTests, GapRulesPickTheSideTraded) {
    // ReferenceHigh 105, ReferenceLow 95.
    struct Case {
        GapRule rule;
        double side, open, traded;
    };
    const Case cases[] = {
        {GapRule::ReverseOnFavourableGap, 1, 105, 1},
        {GapRule::ReverseOnFavourableGap, 1, 105.5, -1},
        {GapRule::ReverseOnFavourableGap, -1, 94, 1},
        {GapRule::ReverseOnFavourableGap, -1, 106, -1},
        {GapRule::ReverseOnAdverseGap, -1, 106, 1},
        {GapRule::ReverseOnAdverseGap, 1, 94, -1},
        {GapRule::ReverseOnAdverseGap, 1, 106, 1},
        {GapRule::ReverseOnAdverseGap, -1, 95, -1},
        {GapRule::OppositeUnlessFavourableGap, 1, 104, -1},
        {GapRule::OppositeUnlessFavourableGap, 1, 106, 1},
        {GapRule::OppositeUnlessFavourableGap, -1, 94, -1},
        {GapRule::OppositeUnlessFavourableGap, -1, 100, 1},
        {GapRule::OppositeUnlessAdverseGap, -1, 106, -1},
        {GapRule::OppositeUnlessAdverseGap, 1, 94, 1},
        {GapRule::OppositeUnlessAdverseGap, 1, 105, -1},
        {GapRule::OppositeUnlessAdverseGap, 0, 94, 0},
    };
    for (const Case& c : cases) {
        // traded starts at 9, so even side 0 shows that the rule writes it. Whatever the rule,
        // entry becomes the open and exit the 101 passed after it.
        double entry = 0, exit = 0, traded = 9;
        applyGapRule(c.rule, entry, exit, c.open, 101, 105, 95, traded, c.side);
        EXPECT_EQ(traded, c.traded) << int(c.rule) << " " << c.side << " " << c.open;
        EXPECT_EQ(entry, c.open);
        EXPECT_EQ(exit, 101);
    }
    double entry = 0, exit = 0, traded = 0;
    // The named rules give the same sides as applyGapRule. traded is not reset, so the second call
    // overwrites the -1.
    ReverseOnFavourableGap(entry, exit, 105.5, 101, 105, 95, traded, 1);
    EXPECT_EQ(traded, -1);
    OppositeUnlessAdverseGap(entry, exit, 94, 101, 105, 95, traded, 1);
    EXPECT_EQ(traded, 1);
}

TEST_F(RuleTests, RuleTestsTradeTheDayAfterTheSignal) {
    // Day 2 is the signal and reference day (close 100, high 105, low 95); day 3 is traded.
    setBars({{90, 91, 89, 90}, {98, 105, 95, 100}, {106, 112, 99, 110}});
    std::array<bool, 10> flags{};
    flags[2] = true;
    struct Case {
        RuleTest test;
        double side;
        double traded;
        std::optional<double> percent;
    };
    // A market trade enters at day 3's open 106 and exits at its close 110: 4 / 1.06 ≈ 3.77
    // percent. The long limit enters at day 2's close 100, giving 10 percent. The short limit
    // fills at the open 106, so it gets the negative of the long gain.
    const double longGain = (110 - 106) / (106 / 100.0);
    const double limitGain = (110 - 100) / (100 / 100.0);
    const Case cases[] = {
        {RuleTest::OpenClose, 1, 1, longGain},
        {RuleTest::OpenClose, -1, -1, -longGain},
        {RuleTest::InvertedOpenClose, 1, -1, -longGain},
        {RuleTest::SignalCloseLimit, 1, 1, limitGain}, // opens at 106 above 100, low 99 reaches it
        {RuleTest::SignalCloseLimit, -1, -1, (106 - 110) / (106 / 100.0)},
        {RuleTest::ReverseOnFavourableGap, 1, -1, -longGain}, // 106 > 105: reversed to short
        {RuleTest::ReverseOnAdverseGap, 1, 1, longGain},
        {RuleTest::OppositeUnlessFavourableGap, 1, 1, longGain},
        {RuleTest::OppositeUnlessAdverseGap, 1, -1, -longGain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.test));
        shown.clear();
        // The arguments after the flags are the signal day, the side and the reference day. Each
        // run must report exactly one text, the rule's own.
        const std::optional<RuleTestResult> r = runRuleTest(*mf, c.test, flags, 2, c.side, 2);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->tradeDay, 3);
        EXPECT_EQ(r->tradedSide, c.traded);
        EXPECT_EQ(r->percentProfit, c.percent);
        EXPECT_EQ(shown, QStringList{ruleTestText(c.test, c.side)});
    }
    // The named tests are the same procedure.
    EXPECT_EQ(RuleTestOpenClose(*mf, flags, 2, 1, 2)->percentProfit, longGain);
    EXPECT_EQ(RuleTestInvertedOpenClose(*mf, flags, 2, 1, 2)->tradedSide, -1);
    EXPECT_EQ(RuleTestSignalCloseLimit(*mf, flags, 2, 1, 2)->entry, 100);
    EXPECT_EQ(RuleTestReverseOnFavourableGap(*mf, flags, 2, 1, 2)->tradedSide, -1);
    EXPECT_EQ(RuleTestReverseOnAdverseGap(*mf, flags, 2, -1, 2)->tradedSide, 1);
    EXPECT_EQ(RuleTestOppositeUnlessFavourableGap(*mf, flags, 2, -1, 2)->tradedSide, 1);
    EXPECT_EQ(RuleTestOppositeUnlessAdverseGap(*mf, flags, 2, -1, 2)->tradedSide, -1);
}

// Each rule is asked for its text with both sides. After duplicates are removed, 14 distinct texts
// must remain.
TEST_F(RuleTests, TestsTextsAndTheirOwnTextsForTheOppositeRules) {
    EXPECT_EQ(ruleTestText(RuleTest::OpenClose, 1),
              "Long = Open Position (Buy Open), Close Position (Sell Close)");
    EXPECT_EQ(ruleTestText(RuleTest::InvertedOpenClose, -1),
              "Original (Sell Open Buy Close) Invert = Buy Open Sell Close");
    EXPECT_EQ(ruleTestText(RuleTest::ReverseOnFavourableGap, -1),
              "Open Position = OpenK; Close Position = CloseK; Reverse Short To Long If TomorrowOpenK < "
              "YesterdayLowK");
    QStringList texts;
    for (int t = 0; t <= int(RuleTest::InvertedOpenClose); ++t)
        for (double side : {1.0, -1.0})
            texts << ruleTestText(RuleTest(t), side);
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 14);
}

// Bars exist on days 1 and 2, and both are flagged. An unset flag on day 3, day 7 beyond the five
// flags, and side 0 each return no result and report nothing.
TEST_F(RuleTests, NoTradeWithoutFlagSideOrLoadedDays) {
    setBars({{98, 105, 95, 100}, {106, 112, 99, 110}});
    std::array<bool, 5> flags{};
    flags[1] = true;
    flags[2] = true;
    // An unset flag, a day beyond the flags, no side: no text.
    EXPECT_FALSE(runRuleTest(*mf, RuleTest::OpenClose, flags, 3, 1, 1));
    EXPECT_FALSE(runRuleTest(*mf, RuleTest::OpenClose, flags, 7, 1, 1));
    EXPECT_FALSE(runRuleTest(*mf, RuleTest::OpenClose, flags, 1, 0, 1));
    EXPECT_TRUE(shown.isEmpty());
    // The limit order that does not fill: no profit.
    setBars({{98, 105, 95, 100}, {101, 112, 100.5, 110}});
    // Day 2 opens at 101, and its low of 100.5 stays above the limit at day 1's close of 100. The
    // result therefore exists but is unfilled and has no profit.
    const std::optional<RuleTestResult> open = runRuleTest(*mf, RuleTest::SignalCloseLimit, flags, 1, 1, 1);
    ASSERT_TRUE(open.has_value());
    EXPECT_FALSE(open->filled);
    EXPECT_FALSE(open->percentProfit.has_value());
    // The signal on the last loaded day has no trade day; a reference day outside the loaded days.
    shown.clear();
    // Day 2 is the last loaded day, so no next day exists to trade. The second call's reference
    // day of 30000 is not loaded.
    EXPECT_FALSE(runRuleTest(*mf, RuleTest::OpenClose, flags, 2, 1, 1));
    EXPECT_FALSE(runRuleTest(*mf, RuleTest::ReverseOnAdverseGap, flags, 1, 1, 30000));
    EXPECT_EQ(shown.size(), 4); // each shows its text, then the report
    EXPECT_TRUE(shownContains("not loaded"));
}

} // namespace
