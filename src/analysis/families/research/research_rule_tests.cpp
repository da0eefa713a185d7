/*
 * Turns one flagged signal day into a simulated trade on the next loaded day and prices it in
 * percent. runRuleTest is the only path: it checks the flag and side, shows the test's text from
 * kRuleTests, and finds the trade day. For all but the two open-to-close tests it also finds a
 * reference day. It then hands the trade day's open, high, low and close to one execution rule,
 * which fills entry, exit and the traded side, and TradeProfitInProcent prices the result last.
 * The seven RuleTest wrappers only choose which rule runs.
 */
#include "analysis/families/research/research_rule_tests.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <cmath>

namespace families::research {

namespace {

struct RuleTestRow {
    const char* longText;
    const char* shortText;
};

// In the order of RuleTest.
constexpr RuleTestRow kRuleTests[] = {
    {"Long = Open Position (Buy Open), Close Position (Sell Close)",
     "Short = Open Position (Sell Open), Close Position (Buy Close)"},
    {"Try Go Long Open With Signal Day Close Price Or Less, Close Position With Close Preis",
     "Try Go Short Open With Signal Day Close Price Or Higher, Close Position With Close Preis"},
    {"Open Position = OpenK; Close Position = CloseK; Reverse Long To Short If TomorrowOpenK > "
     "YesterdayHighK",
     "Open Position = OpenK; Close Position = CloseK; Reverse Short To Long If TomorrowOpenK < "
     "YesterdayLowK"},
    {"Invert this Instruction : Open Position = OpenK; Close Position = CloseK; Reverse Long To Short If "
     "TomorrowOpenK > YesterdayHighK",
     "Invert this Instruction : Open Position = OpenK; Close Position = CloseK; Reverse Short To Long If "
     "TomorrowOpenK < YesterdayLowK"},
    {"Trade Opposite (Sell Open Buy Close); Stay Long If TomorrowOpenK > YesterdayHighK",
     "Trade Opposite (Buy Open Sell Close); Stay Short If TomorrowOpenK < YesterdayLowK"},
    {"Trade Opposite (Sell Open Buy Close); Stay Long If TomorrowOpenK < YesterdayLowK",
     "Trade Opposite (Buy Open Sell Close); Stay Short If TomorrowOpenK > YesterdayHighK"},
    {"Original(Buy Open Sell Close) Invert = Sell Open Buy Close",
     "Original (Sell Open Buy Close) Invert = Buy Open Sell Close"},
};

} // namespace

// Profit is a percent of the entry, (exit - entry) / (entry / 100) for a long and the sign flipped
// for a short: entry 100 and exit 103 give 3 long and -3 short. Result is cleared first, so a
// rejected trade never keeps an earlier value.
void TradeProfitInProcent(double Side, bool Valid, std::optional<double>& Result, double EntryPrice,
                          double ExitPrice) {
    Result.reset();
    // A zero entry is turned away here before it can divide by zero; a side other than 1 or -1
    // falls through both branches below and leaves Result empty.
    if (EntryPrice == 0 || !Valid) return;
    if (Side == 1)
        Result = (ExitPrice - EntryPrice) / (EntryPrice / 100);
    else if (Side == -1)
        Result = (EntryPrice - ExitPrice) / (EntryPrice / 100);
}

void TradeEntryExitOpenClose(double& Entry, double& Exit, double Open, double Close) {
    Entry = Open;
    Exit = Close;
}

// Long example with a signal close of 50: an open of 48 fills at the better open of 48; an open of
// 52 with a low of 49.5 fills at 50; an open of 52 with a low of 50.5 never reaches the limit and
// leaves Filled false. The short side mirrors this with the high.
void SignalCloseLimitEntry(double& Entry, double& Exit, double Open, double High, double Low, double Close,
                           double Side, double SignalClose, bool& Filled) {
    Filled = false;
    if (Side == 1) {
        if (Open < SignalClose) {
            Entry = Open;
            Filled = true;
        } else if (Open > SignalClose && Low <= SignalClose) {
            Entry = SignalClose;
            Filled = true;
        }
    } else if (Side == -1) {
        if (Open > SignalClose) {
            Entry = Open;
            Filled = true;
        } else if (Open < SignalClose && High >= SignalClose) {
            Entry = SignalClose;
            Filled = true;
        }
    }
    if (Filled) Exit = Close;
}

// The two opposite rules start from the reversed side and the two reverse rules from the signal's
// side, and the gap may then switch it. With ReverseOnFavourableGap, Side 1 and a reference high
// of 10, an open of 10.5 gaps up and the day trades short, while an open of 9.8 stays long.
void applyGapRule(GapRule rule, double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                  double ReferenceLow, double& TradedSide, double Side) {
    Entry = Open;
    Exit = Close;
    const bool opposite =
        rule == GapRule::OppositeUnlessFavourableGap || rule == GapRule::OppositeUnlessAdverseGap;
    // A side other than 1 or -1 is copied unchanged, and no case below alters it because each case
    // tests for 1 or -1.
    TradedSide = opposite && (Side == 1 || Side == -1) ? -Side : Side;
    // Both comparisons are strict, so an open exactly at the reference high or low counts as no
    // gap.
    const bool gapUp = Open > ReferenceHigh;
    const bool gapDown = Open < ReferenceLow;
    switch (rule) {
    case GapRule::ReverseOnFavourableGap:
        if (Side == 1 && gapUp) TradedSide = -1;
        if (Side == -1 && gapDown) TradedSide = 1;
        break;
    case GapRule::ReverseOnAdverseGap:
        if (Side == -1 && gapUp) TradedSide = 1;
        if (Side == 1 && gapDown) TradedSide = -1;
        break;
    case GapRule::OppositeUnlessFavourableGap:
        if (Side == 1 && gapUp) TradedSide = 1;
        if (Side == -1 && gapDown) TradedSide = -1;
        break;
    case GapRule::OppositeUnlessAdverseGap:
        if (Side == -1 && gapUp) TradedSide = -1;
        if (Side == 1 && gapDown) TradedSide = 1;
        break;
    }
}

// The four wrappers only pick the GapRule and leave all the work to applyGapRule.
void ReverseOnFavourableGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                            double ReferenceLow, double& TradedSide, double Side) {
    applyGapRule(GapRule::ReverseOnFavourableGap, Entry, Exit, Open, Close, ReferenceHigh, ReferenceLow,
                 TradedSide, Side);
}
void ReverseOnAdverseGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                         double ReferenceLow, double& TradedSide, double Side) {
    applyGapRule(GapRule::ReverseOnAdverseGap, Entry, Exit, Open, Close, ReferenceHigh, ReferenceLow,
                 TradedSide, Side);
}
void OppositeUnlessFavourableGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                                 double ReferenceLow, double& TradedSide, double Side) {
    applyGapRule(GapRule::OppositeUnlessFavourableGap, Entry, Exit, Open, Close, ReferenceHigh, ReferenceLow,
                 TradedSide, Side);
}
void OppositeUnlessAdverseGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                              double ReferenceLow, double& TradedSide, double Side) {
    applyGapRule(GapRule::OppositeUnlessAdverseGap, Entry, Exit, Open, Close, ReferenceHigh, ReferenceLow,
                 TradedSide, Side);
}

// The table is indexed by the enum's value, so kRuleTests must keep RuleTest's order and count.
// Any side other than 1 reads the short text.
QString ruleTestText(RuleTest test, double Side) {
    const RuleTestRow& row = kRuleTests[static_cast<int>(test)];
    return QString::fromLatin1(Side == 1 ? row.longText : row.shortText);
}

bool signalFlagSet(std::span<const bool> SignalFlags, double day) {
    // The negated comparison rejects NaN as well as negative days, and a day at or past the end
    // counts as unset instead of reading past the span.
    if (!(day >= 0) || day >= static_cast<double>(SignalFlags.size())) return false;
    return SignalFlags[static_cast<size_t>(vb::toWhole(day))];
}

int loadedDay(const QuintaroAnalysis& mf, double day) {
    // Day 0, fractional days and NaN all become 0, which is why 0 means "not loaded" in
    // runRuleTest. With 250 periods held, day 5 returns 5 and day 251 returns 0.
    if (!(day >= 1) || day != std::floor(day)) return 0;
    return day <= periodsHeld(mf) ? static_cast<int>(day) : 0;
}

std::optional<RuleTestResult> runRuleTest(QuintaroAnalysis& mf, RuleTest test,
                                          std::span<const bool> SignalFlags, double SignalDay, double Side,
                                          double ReferenceDay) {
    // Both early returns come before the message, so an unset flag or a missing side shows no text
    // at all.
    if (!signalFlagSet(SignalFlags, SignalDay)) return std::nullopt;
    if (Side != 1 && Side != -1) return std::nullopt;
    mf.Message(ruleTestText(test, Side));
    RuleTestResult r;
    // The trade is always on the day after the signal, so a signal on the last held day has no
    // trade day and is refused below.
    r.tradeDay = loadedDay(mf, SignalDay + 1);
    // Only the limit rule and the four gap rules read the reference day, so the two open-to-close
    // tests never fail because of an unloaded ReferenceDay.
    const bool usesReference = test != RuleTest::OpenClose && test != RuleTest::InvertedOpenClose;
    const int reference = usesReference ? loadedDay(mf, ReferenceDay) : 0;
    if (r.tradeDay == 0 || (usesReference && reference == 0)) {
        refuse(mf, QStringLiteral("Rule test : the trade day or the reference day is not loaded, no trade"));
        return std::nullopt;
    }
    const auto t = static_cast<size_t>(r.tradeDay);
    const auto ref = static_cast<size_t>(reference);
    const double open = mf.OpenK[t], high = mf.HighK[t], low = mf.LowK[t], close = mf.CloseK[t];
    r.tradedSide = Side;
    switch (test) {
    case RuleTest::OpenClose:
        TradeEntryExitOpenClose(r.entry, r.exit, open, close);
        break;
    case RuleTest::InvertedOpenClose:
        TradeEntryExitOpenClose(r.entry, r.exit, open, close);
        r.tradedSide = -Side;
        break;
    case RuleTest::SignalCloseLimit:
        SignalCloseLimitEntry(r.entry, r.exit, open, high, low, close, Side, mf.CloseK[ref], r.filled);
        // An unfilled limit returns at once with entry and exit still 0 and percentProfit empty,
        // while tradeDay is still reported.
        if (!r.filled) return r;
        break;
    case RuleTest::ReverseOnFavourableGap:
    case RuleTest::ReverseOnAdverseGap:
    case RuleTest::OppositeUnlessFavourableGap:
    case RuleTest::OppositeUnlessAdverseGap: {
        // This relies on the four gap members of RuleTest being consecutive and in GapRule's
        // order, so ReverseOnFavourableGap maps to 0 and OppositeUnlessAdverseGap to 3. Reordering
        // either enum would silently swap the rules.
        const auto rule =
            static_cast<GapRule>(static_cast<int>(test) - static_cast<int>(RuleTest::ReverseOnFavourableGap));
        applyGapRule(rule, r.entry, r.exit, open, close, mf.HighK[ref], mf.LowK[ref], r.tradedSide, Side);
        break;
    }
    }
    // filled stays true for every test except an unfilled limit, so this prices the side actually
    // traded: an inverted open-close from 100 to 102 on a long signal gives -2.
    TradeProfitInProcent(r.tradedSide, r.filled, r.percentProfit, r.entry, r.exit);
    return r;
}

// Each wrapper fixes one RuleTest and passes everything else through unchanged.
std::optional<RuleTestResult> RuleTestOpenClose(QuintaroAnalysis& mf, std::span<const bool> SignalFlags,
                                                double SignalDay, double Side, double ReferenceDay) {
    return runRuleTest(mf, RuleTest::OpenClose, SignalFlags, SignalDay, Side, ReferenceDay);
}
std::optional<RuleTestResult> RuleTestSignalCloseLimit(QuintaroAnalysis& mf,
                                                       std::span<const bool> SignalFlags, double SignalDay,
                                                       double Side, double ReferenceDay) {
    return runRuleTest(mf, RuleTest::SignalCloseLimit, SignalFlags, SignalDay, Side, ReferenceDay);
}
std::optional<RuleTestResult> RuleTestReverseOnFavourableGap(QuintaroAnalysis& mf,
                                                             std::span<const bool> SignalFlags,
                                                             double SignalDay, double Side,
                                                             double ReferenceDay) {
    return runRuleTest(mf, RuleTest::ReverseOnFavourableGap, SignalFlags, SignalDay, Side, ReferenceDay);
}
std::optional<RuleTestResult> RuleTestReverseOnAdverseGap(QuintaroAnalysis& mf,
                                                          std::span<const bool> SignalFlags, double SignalDay,
                                                          double Side, double ReferenceDay) {
    return runRuleTest(mf, RuleTest::ReverseOnAdverseGap, SignalFlags, SignalDay, Side, ReferenceDay);
}
std::optional<RuleTestResult> RuleTestOppositeUnlessFavourableGap(QuintaroAnalysis& mf,
                                                                  std::span<const bool> SignalFlags,
                                                                  double SignalDay, double Side,
                                                                  double ReferenceDay) {
    return runRuleTest(mf, RuleTest::OppositeUnlessFavourableGap, SignalFlags, SignalDay, Side, ReferenceDay);
}
std::optional<RuleTestResult> RuleTestOppositeUnlessAdverseGap(QuintaroAnalysis& mf,
                                                               std::span<const bool> SignalFlags,
                                                               double SignalDay, double Side,
                                                               double ReferenceDay) {
    return runRuleTest(mf, RuleTest::OppositeUnlessAdverseGap, SignalFlags, SignalDay, Side, ReferenceDay);
}
std::optional<RuleTestResult> RuleTestInvertedOpenClose(QuintaroAnalysis& mf,
                                                        std::span<const bool> SignalFlags, double SignalDay,
                                                        double Side, double ReferenceDay) {
    return runRuleTest(mf, RuleTest::InvertedOpenClose, SignalFlags, SignalDay, Side, ReferenceDay);
}

} // namespace families::research
