#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/trade_conditions_file.h"
#include "channel_test_support.h"
#include "platform/files.h"
#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using channel_tests::wavy;
using families::CeMAWTradingSystem;

// The centred weighted average by a plain loop: W(i) over the closes with the newest close past
// day N, moved to day i + 1 - root rounded.
std::vector<double> centredMiddle(const std::vector<double>& closes, int span) {
    const int n = static_cast<int>(closes.size());
    const double root = std::sqrt(double(span));
    const auto close = [&](int k) { return closes[std::min(k, n) - 1]; };
    std::vector<double> m(n + 3);
    for (int i = span; i <= n + root; ++i) {
        double sum = 0, weights = 0;
        for (int j = 0; j < span; ++j) {
            sum += (span - j) * close(i - j);
            weights += span - j;
        }
        const int k = static_cast<int>(std::nearbyint(i + 1 - root));
        if (k <= n + 2) m[k] = sum / weights;
    }
    return m;
}

// The live system's trades by its rules tested on each day in a plain loop from day 14 to `last`,
// starting flat: an exit rule on a day without a position skips that day's percent stops, and the
// stops are 4.5 % up and 1.5 % down.
struct LiveTrades {
    std::vector<int> opens, exits;
    int flag = 0;
    double entry = 0;
};
template <class Close, class Entry, class Exit>
LiveTrades liveRulesByPlainLoop(int last, const Close& c, const Entry& entryRule, const Exit& exitRule) {
    LiveTrades r;
    for (int t = 14; t <= last; ++t) {
        if (r.flag == 0 && entryRule(t)) {
            r.flag = 1;
            r.entry = c(t);
            r.opens.push_back(t);
        }
        if (exitRule(t)) {
            if (r.flag != 1) continue;
            r.flag = 0;
            r.exits.push_back(t);
        }
        const double gain = (c(t) - r.entry) / (r.entry / 100);
        if (r.flag == 1 && (gain > 4.5 || gain < -1.5)) {
            r.flag = 0;
            r.exits.push_back(t);
        }
    }
    return r;
}

class CentredChannel : public FamilyTest {
protected:
    bool calculate(double span, double up, double down, int16_t draw = 0, int16_t risk = 1) {
        for (auto* v : {&upper, &middle, &lower})
            v->assign(25001, 0);
        families::CeMAWChannelArgs a;
        a.OnOff = 1;
        a.RiskOnOff = risk;
        a.Name = "Centered MAW Channel 1";
        a.Span = span;
        a.UpperSTD = up;
        a.LowerSTD = down;
        a.DrawUpper = a.DrawMiddle = a.DrawLower = a.DrawRisk = draw;
        a.Upper = upper;
        a.Middle = middle;
        a.Lower = lower;
        return families::CeMAWChannel1Calculation(*mf, a);
    }
    std::vector<double> closesHeld(int n) const {
        return std::vector<double>(mf->CloseK.begin(), mf->CloseK.begin() + n + 1);
    }
    QString conditionsPath() const { return platform::programPath("\\ActualTradeConditions.csv"); }
    QStringList conditionsLines() const {
        QStringList lines;
        platform::readLines(conditionsPath(), lines, platform::kListFileLimit);
        return lines;
    }
    const CeMAWTradingSystem& live() const { return families::ceMAWTradingSystems[0]; }
    std::vector<double> upper, middle, lower;
};

TEST_F(CentredChannel, WorkedChannelAgreesWithPlainLoops) {
    struct Case {
        std::vector<double> closes;
        int span;
        double up, down;
        int firstMiddle, devFrom, devToBeforeEnd; // deviation over devFrom .. N - devToBeforeEnd
    };
    const Case cases[] = {{wavy(80), 13, 2, 2, 10, 10, 1},
                          {wavy(50), 3, 1, 1.5, 2, 2, 1},
                          {wavy(40), 9, 2, 1, 7, 7, 0},
                          {{5, 6, 7, 6, 5, 6, 7, 8, 7, 6}, 3, 2, 2, 2, 2, 1}};
    for (const Case& c : cases) {
        setCloses(c.closes);
        const int n = static_cast<int>(c.closes.size());
        ASSERT_TRUE(calculate(c.span, c.up, c.down, 1)); // drawn, so with the risk tables
        const std::vector<double> m = centredMiddle(c.closes, c.span);
        for (int t = 1; t <= n; ++t)
            EXPECT_NEAR(middle[t], m[t], 1e-9) << c.span << " day " << t;
        EXPECT_EQ(middle[c.firstMiddle - 1], 0) << c.span;
        EXPECT_NE(middle[c.firstMiddle], 0) << c.span;
        const double sd = channel_tests::sampleDeviation(closesHeld(n), m, c.devFrom, n - c.devToBeforeEnd);
        for (int t = c.firstMiddle; t <= n; ++t) {
            EXPECT_NEAR(upper[t], m[t] + c.up * sd, 1e-9) << c.span << " day " << t;
            EXPECT_NEAR(lower[t], m[t] - c.down * sd, 1e-9) << c.span << " day " << t;
            const double cl = c.closes[t - 1];
            EXPECT_NEAR(families::ceMAWRiskUp(*mf)[t], (upper[t] - cl) / (cl / 100), 1e-9);
            EXPECT_NEAR(families::ceMAWRiskDown(*mf)[t], (cl - lower[t]) / (cl / 100), 1e-9);
        }
        // Before the middle line starts the bands stand at the distances themselves.
        EXPECT_NEAR(upper[c.firstMiddle - 1], c.up * sd, 1e-9) << c.span;
    }
    // Span 3 by hand: the day before, the day and the day after weigh 1, 2 and 3; the newest day
    // counts the newest close for the day after it.
    const std::vector<double> closes = wavy(30);
    setCloses(closes);
    ASSERT_TRUE(calculate(3, 1, 1));
    const auto c = [&](int d) { return closes[d - 1]; };
    EXPECT_NEAR(middle[12], (c(11) + 2 * c(12) + 3 * c(13)) / 6, 1e-12);
    EXPECT_NEAR(middle[30], (c(29) + 5 * c(30)) / 6, 1e-12);
    // Span 13 on its newest day: the newest close weighs 13 + 12 + 11 + 10.
    ASSERT_TRUE(calculate(13, 1, 1));
    double sum = 46 * c(30);
    for (int k = 21; k <= 29; ++k)
        sum += (k - 20) * c(k);
    EXPECT_NEAR(middle[30], sum / 91, 1e-9);
}

TEST_F(CentredChannel, SpanOneAndFlatPricesPutTheLinesOnTheClose) {
    setCloses(wavy(40));
    ASSERT_TRUE(calculate(1, 2, 2));
    for (int t = 1; t <= 40; ++t) {
        EXPECT_DOUBLE_EQ(middle[t], mf->CloseK[t]) << t;
        EXPECT_DOUBLE_EQ(upper[t], mf->CloseK[t]) << t;
        EXPECT_DOUBLE_EQ(lower[t], mf->CloseK[t]) << t;
    }
    setCloses(std::vector<double>(40, 50));
    ASSERT_TRUE(calculate(13, 2, 2));
    for (int t = 10; t <= 40; ++t)
        EXPECT_DOUBLE_EQ(upper[t], 50) << t;
}

TEST_F(CentredChannel, FullHistoryStaysInsideItsTables) {
    // 25,000 days with a square span: the middle value of day N + 1 and the bands up to N + 3 lie
    // past the arrays and are left out.
    std::vector<double> closes(25000);
    for (int d = 1; d <= 25000; ++d)
        closes[d - 1] = 100 + std::sin(d / 7.0);
    setCloses(closes);
    ASSERT_TRUE(calculate(9, 2, 2));
    double sum = 0;
    for (int j = 0; j < 9; ++j)
        sum += (9 - j) * closes[std::min(25002 - j, 25000) - 1];
    EXPECT_NEAR(middle[25000], sum / 45, 1e-9);
    ASSERT_TRUE(calculate(13, 2, 2));
    EXPECT_NE(upper[25000], 0);
}

TEST_F(CentredChannel, MessagesSwitchesAndRefusedSpans) {
    setCloses(wavy(100));
    mf->CeMAWChannel1ChartIndicatorOnOff = 0;
    mf->CeMAWChannelStaticTradingSystemOnOff = 0;
    mainframe::runFamily(*mf, "CeMAWChannel1MainControl");
    EXPECT_TRUE(shown.isEmpty());

    mf->ScreenMain.cls();
    mf->ScreenIndicator.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator.image();
    ASSERT_TRUE(calculate(13, 2, 2, 2));
    EXPECT_EQ(shown, QStringList({"Centered MAW Channel 1 calculation ...",
                                  "Centered MAW Channel 1 calculation, completed"}));
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator.image(), indicator);
    mf->CeMAWChannel1ChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "CeMAWChannel1MainControl");
    EXPECT_NE(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);

    for (double span : {0.0, 2.5, -4.0, 25001.0}) {
        shown.clear();
        EXPECT_FALSE(calculate(span, 2, 2));
        EXPECT_TRUE(shown.last().startsWith("Centered MAW Channel 1 calculation: the time span")) << span;
        EXPECT_EQ(middle[50], 0);
    }
}

TEST_F(CentredChannel, VariantsFollowTheirRowsRules) {
    const std::vector<double> closes = wavy(240);
    setCloses(closes);
    for (int d = 1; d <= 240; ++d) {
        mf->HighK[d] = closes[d - 1] + 0.9;
        mf->LowK[d] = closes[d - 1] - 0.7;
    }
    const auto c = [&](int d) { return closes[d - 1]; };
    using R = families::CeMAWRule;
    const auto rule = [&](R r, int t) {
        switch (r) {
        case R::LowUnderLower:
            return mf->LowK[t] < lower[t];
        case R::HighOverUpper:
            return mf->HighK[t] > upper[t];
        case R::CloseUnderLower:
            return c(t) < lower[t];
        case R::CloseOverUpper:
            return c(t) > upper[t];
        case R::CloseUpThroughMiddle:
            return c(t) > middle[t] && c(t - 1) <= middle[t - 1];
        case R::CloseDownOntoMiddle:
            return c(t) <= middle[t] && c(t - 1) > middle[t - 1];
        case R::CloseDownThroughMiddle:
            return c(t) < middle[t] && c(t - 1) >= middle[t - 1];
        case R::CloseBackUpOntoMiddle:
            return c(t) >= middle[t] && c(t - 1) < middle[t - 1];
        }
        return false;
    };
    ASSERT_EQ(families::ceMAWTradingSystems.size(), 7u);
    for (const CeMAWTradingSystem& row : families::ceMAWTradingSystems) {
        if (row.parameters.Live) continue;
        EXPECT_FALSE(row.dispatched) << row.SystemName;
        const families::CeMAWSystemParameters& p = row.parameters;
        ASSERT_TRUE(calculate(p.SpanFromSettings ? mf->CeMAWChannel1TimeSpan : p.Span,
                              p.MultipliersFromSettings ? mf->CeChannelWMAUpperSTD1 : p.Multiplier,
                              p.MultipliersFromSettings ? mf->CeChannelWMALowerSTD1 : p.Multiplier));
        std::vector<int> opens, exits;
        bool held = false;
        double entry = 0;
        for (int t = 14; t <= 240; ++t) {
            if (!held && rule(p.Entry, t)) {
                held = true;
                entry = c(t);
                opens.push_back(t);
            }
            const double gain = (c(t) - entry) / (entry / 100);
            if (held && (rule(p.Exit, t) || gain > 4.5 || gain < -1.5)) {
                held = false;
                exits.push_back(t);
            }
        }
        ASSERT_FALSE(opens.empty()) << row.SystemName;
        evaluation::runSystem(*mf, row);
        EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens) << row.SystemName;
        EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits) << row.SystemName;
    }
    EXPECT_TRUE(conditionsLines().isEmpty()); // the variants keep their position to themselves
}

TEST_F(CentredChannel, LiveSystemKeepsItsPositionInTheFile) {
    const std::vector<double> closes = wavy(200);
    setCloses(closes);
    const std::vector<double> m = centredMiddle(closes, 3);
    const auto c = [&](int d) { return closes[d - 1]; };
    // The live rules by a plain loop, starting flat.
    const LiveTrades t = liveRulesByPlainLoop(
        200, c, [&](int d) { return c(d) < m[d] && c(d - 1) >= m[d - 1]; },
        [&](int d) { return c(d) >= m[d] && c(d - 1) < m[d - 1]; });
    const std::vector<int>&opens = t.opens, &exits = t.exits;
    const int flag = t.flag;
    const double entry = t.entry;
    ASSERT_GE(opens.size(), 3u);
    evaluation::runSystem(*mf, live());
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens);
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits);
    const QStringList expected =
        flag == 1 ? QStringList{"OpenLongPositionFlag", " 1", "OpenPositionPrice", vb::str(entry)}
                  : QStringList{"OpenLongPositionFlag", " 0"};
    EXPECT_EQ(conditionsLines(), expected);
    EXPECT_EQ(systems(results()), QStringList({"CeMAWChSTSLong6CKbCMAcTS3cPS45cSL15cInverted"}));
}

// The live system's day loop with every pair of the rules as its entry and exit, against the rules
// tested on each day in a plain loop: the same entries and exits, and the file left with the state
// of the last trade.
TEST_F(CentredChannel, LiveRulesOfEveryPairAgreeWithAPlainLoop) {
    const std::vector<double> closes = wavy(220);
    setCloses(closes);
    for (int d = 1; d <= 220; ++d) {
        mf->HighK[d] = closes[d - 1] + 0.6;
        mf->LowK[d] = closes[d - 1] - 0.5;
    }
    // A few flat days: the crossings that a touch makes or not.
    for (int d = 100; d <= 104; ++d)
        mf->CloseK[d] = mf->CloseK[99];
    const auto c = [&](int d) { return mf->CloseK[d]; };
    using R = families::CeMAWRule;
    const R rules[] = {R::LowUnderLower,          R::HighOverUpper,        R::CloseUnderLower,
                       R::CloseOverUpper,         R::CloseUpThroughMiddle, R::CloseDownOntoMiddle,
                       R::CloseDownThroughMiddle, R::CloseBackUpOntoMiddle};
    const auto rule = [&](R r, int t) {
        switch (r) {
        case R::LowUnderLower:
            return mf->LowK[t] < lower[t];
        case R::HighOverUpper:
            return mf->HighK[t] > upper[t];
        case R::CloseUnderLower:
            return c(t) < lower[t];
        case R::CloseOverUpper:
            return c(t) > upper[t];
        case R::CloseUpThroughMiddle:
            return c(t) > middle[t] && c(t - 1) <= middle[t - 1];
        case R::CloseDownOntoMiddle:
            return c(t) <= middle[t] && c(t - 1) > middle[t - 1];
        case R::CloseDownThroughMiddle:
            return c(t) < middle[t] && c(t - 1) >= middle[t - 1];
        case R::CloseBackUpOntoMiddle:
            return c(t) >= middle[t] && c(t - 1) < middle[t - 1];
        }
        return false;
    };
    ASSERT_EQ(mf->CeMAWChannel1TimeSpan, 13); // the loop opens on day 14 whatever the system's span
    int pairsTrading = 0;
    for (const R entryRule : rules)
        for (const R exitRule : rules) {
            families::CeMAWSystemParameters p;
            p.Span = 5;
            p.Multiplier = 0.8;
            p.Entry = entryRule;
            p.Exit = exitRule;
            p.Live = true;
            ASSERT_TRUE(calculate(p.Span, p.Multiplier, p.Multiplier));
            const LiveTrades t = liveRulesByPlainLoop(
                220, c, [&](int d) { return rule(entryRule, d); }, [&](int d) { return rule(exitRule, d); });
            const std::vector<int>&opens = t.opens, &exits = t.exits;
            const int flag = t.flag;
            const double entry = t.entry;
            QFile::remove(conditionsPath());
            families::CeMAWChannelSTSLong(*mf, QStringLiteral("CeMAWLivePair"), p);
            const std::string pair = std::to_string(int(entryRule)) + "/" + std::to_string(int(exitRule));
            EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens) << pair;
            EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits) << pair;
            const QStringList expected =
                opens.empty() ? QStringList{}
                : flag == 1   ? QStringList{"OpenLongPositionFlag", " 1", "OpenPositionPrice", vb::str(entry)}
                              : QStringList{"OpenLongPositionFlag", " 0"};
            EXPECT_EQ(conditionsLines(), expected) << pair;
            pairsTrading += opens.size() >= 2 && !exits.empty() ? 1 : 0;
        }
    EXPECT_GE(pairsTrading, 32); // at least half the pairs open and close more than once
}

TEST_F(CentredChannel, OpenPositionCarriesOverToTheNextPriceFile) {
    // A position opened at 90 on an earlier file: the first day of a file trading near 100 is more
    // than 4.5 % up, so the system exits there without an entry of its own.
    ASSERT_TRUE(platform::writeLinesAtomic(conditionsPath(),
                                           {"OpenLongPositionFlag", " 1", "OpenPositionPrice", " 90"}));
    setCloses(std::vector<double>(30, 100));
    evaluation::runSystem(*mf, live());
    EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty());
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), std::vector<int>({14}));
    EXPECT_EQ(conditionsLines(), QStringList({"OpenLongPositionFlag", " 0"}));

    // A file that ends long: the next run starts long at that price and a fall of more than
    // 1.5 % exits.
    // Day 15 crosses below its centred middle, the slow rise then stays under it until the close
    // of day 29 crosses back; the last day's drop opens again.
    std::vector<double> prices(30, 100);
    prices[14] = 99;
    for (int d = 16; d <= 29; ++d)
        prices[d - 1] = 99 + 0.1 * (d - 15);
    prices[29] = 99.5;
    setCloses(prices);
    evaluation::runSystem(*mf, live());
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), std::vector<int>({15, 30}));
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), std::vector<int>({29}));
    EXPECT_EQ(conditionsLines(), QStringList({"OpenLongPositionFlag", " 1", "OpenPositionPrice", " 99.5"}));
    setCloses(std::vector<double>(30, 97));
    evaluation::runSystem(*mf, live());
    EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty());
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), std::vector<int>({14}));
}

// A position carried over in the file meets flat closes at the edge of a stop (no rule fires on flat
// closes): the live system exits on its first day exactly where the plain move since the file's
// entry close is beyond 4.5 % up or 1.5 % down, and keeps the position otherwise.
TEST_F(CentredChannel, LiveStopsFireWhereThePlainMoveIsBeyondTheirLevel) {
    using channel_tests::closesAtTheEdge;
    using channel_tests::plainMove;
    std::vector<double> entries{100.0, 33.33, 7.77, 1234.5678, 0.07};
    for (double level : {4.5, -1.5})
        entries.push_back(channel_tests::entryOneStepPastTheEdge(100, level));
    int exited = 0;
    for (double entry : entries)
        for (double level : {4.5, -1.5})
            for (double close : closesAtTheEdge(entry, level)) {
                const QString price = vb::str(entry);
                SCOPED_TRACE(price.toStdString() + " -> " + vb::str(close).toStdString());
                ASSERT_EQ(price.trimmed().toDouble(), entry); // the file holds the very close
                ASSERT_TRUE(platform::writeLinesAtomic(
                    conditionsPath(), {"OpenLongPositionFlag", " 1", "OpenPositionPrice", price}));
                setCloses(std::vector<double>(30, close));
                evaluation::runSystem(*mf, live());
                const double move = plainMove(close, entry);
                const bool exits = move > 4.5 || move < -1.5;
                EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty());
                EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal),
                          exits ? std::vector<int>{14} : std::vector<int>{});
                EXPECT_EQ(conditionsLines(),
                          exits ? QStringList({"OpenLongPositionFlag", " 0"})
                                : QStringList({"OpenLongPositionFlag", " 1", "OpenPositionPrice", price}));
                exited += exits ? 1 : 0;
            }
    EXPECT_EQ(exited, int(entries.size()) * 2 * 2); // the two closes beyond each edge
}

TEST_F(CentredChannel, UnreadableFileReadsAsNoPosition) {
    const QStringList bad[] = {{"OpenLongPositionFlag", " yes"},
                               {"OpenLongPositionFlag", " 1", "OpenPositionPrice", " 0"},
                               {"OpenLongPositionFlag", " 1", "OpenPositionPrice", "-5"},
                               {"OpenLongPositionFlag", " 1"},
                               {"OpenLongPositionFlag", " 7"}};
    for (const QStringList& lines : bad) {
        ASSERT_TRUE(platform::writeLinesAtomic(conditionsPath(), lines));
        shown.clear();
        families::channels::TradeConditionsFile file(*mf);
        int16_t flag = -3;
        double price = -3;
        file.read(flag, price);
        EXPECT_EQ(flag, 0) << lines.join('|').toStdString();
        EXPECT_EQ(price, 0) << lines.join('|').toStdString();
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.last().contains("unreadable")) << lines.join('|').toStdString();
    }
    // A point is the decimal separator whatever the locale; a missing key keeps the value.
    ASSERT_TRUE(platform::writeLinesAtomic(conditionsPath(), {"OpenLongPositionFlag", " 0"}));
    families::channels::TradeConditionsFile exitState(*mf);
    int16_t flag = 1;
    double price = 12.5;
    exitState.read(flag, price);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(price, 12.5);
    QLocale::setDefault(QLocale(QLocale::German));
    ASSERT_TRUE(platform::writeLinesAtomic(conditionsPath(),
                                           {"OpenLongPositionFlag", " 1", "OpenPositionPrice", " 101.25"}));
    families::channels::TradeConditionsFile entryState(*mf);
    entryState.read(flag, price);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(price, 101.25);
}

TEST_F(CentredChannel, UnwritableFileIsReportedOncePerRun) {
    mf->ActualTradeConditionsFile = folder.path() + "/missing/folder/ActualTradeConditions.csv";
    setCloses(wavy(200));
    evaluation::runSystem(*mf, live());
    EXPECT_GE(marked(mf->signalArrays.OpenLongBuySignal).size(), 2u);
    EXPECT_EQ(shown.filter("Could Not Write to Result File : ").size(), 1);
    EXPECT_FALSE(QFile::exists(mf->ActualTradeConditionsFile));
}

// In a batch the first change of each file is written at once, also of a file named after the
// batch has written another: one that cannot be written fails at that change, not at the batch's end.
TEST_F(CentredChannel, InABatchTheFirstChangeOfEveryFileIsWrittenAtOnce) {
    families::channels::TradeConditionsBatch batch(*mf);
    families::channels::TradeConditionsFile first(*mf);
    first.writeEntry(101.5);
    ASSERT_TRUE(first.flush());
    QStringList lines;
    ASSERT_TRUE(platform::readLines(conditionsPath(), lines, platform::kListFileLimit));
    EXPECT_EQ(lines, QStringList({"OpenLongPositionFlag", " 1", "OpenPositionPrice", " 101.5"}));

    mf->ActualTradeConditionsFile = folder.path() + "/other.csv";
    families::channels::TradeConditionsFile second(*mf);
    second.writeEntry(7.25);
    ASSERT_TRUE(second.flush());
    ASSERT_TRUE(platform::readLines(mf->ActualTradeConditionsFile, lines, platform::kListFileLimit));
    EXPECT_EQ(lines, QStringList({"OpenLongPositionFlag", " 1", "OpenPositionPrice", " 7.25"}));

    mf->ActualTradeConditionsFile = folder.path() + "/missing/folder/ActualTradeConditions.csv";
    families::channels::TradeConditionsFile unwritable(*mf);
    unwritable.writeExit();
    shown.clear();
    EXPECT_FALSE(unwritable.flush());
    EXPECT_EQ(shown.filter("Could Not Write to Result File : ").size(), 1);
}

TEST_F(CentredChannel, DispatcherRunsTheLiveSystemWithoutTheChart) {
    setCloses(wavy(120));
    mf->CeMAWChannel1ChartIndicatorOnOff = 0;
    mf->CeMAWChannelStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "CeMAWChannel1MainControl");
    EXPECT_EQ(systems(results()), QStringList({"CeMAWChSTSLong6CKbCMAcTS3cPS45cSL15cInverted"}));
    EXPECT_EQ(shown.first(), "CeMAWChSTSLong6CKbCMAcTS3cPS45cSL15cInverted calculation ...");
    EXPECT_TRUE(shown.contains("Centered MAW Channel 1 calculation, completed"));
}

} // namespace
