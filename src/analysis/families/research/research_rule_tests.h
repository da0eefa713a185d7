#pragma once
// Trade profit and execution-rule tests, run by nothing: the percent profit of one trade, the rules
// that turn a trade day's prices into entry, exit and the side actually traded, and the seven rule
// tests that apply one rule to the trade after a signal day.
#include <QString>
#include <optional>
#include <span>

class QuintaroAnalysis;

namespace families::research {

// Side: 1 long, -1 short, anything else no trade. Result stays empty when the entry is 0, the
// trade is not valid or there is no side.
void TradeProfitInProcent(double Side, bool Valid, std::optional<double>& Result, double EntryPrice,
                          double ExitPrice);
// Entry at the open, exit at the close.
void TradeEntryExitOpenClose(double& Entry, double& Exit, double Open, double Close);
// An entry order limited to the signal day's close; Entry and Exit keep their values when it does
// not fill (an open equal to SignalClose fills neither side).
void SignalCloseLimitEntry(double& Entry, double& Exit, double Open, double High, double Low, double Close,
                           double Side, double SignalClose, bool& Filled);

// Open to close, and the side traded by the day's gap beyond the reference day's high or low.
enum class GapRule {
    ReverseOnFavourableGap,
    ReverseOnAdverseGap,
    OppositeUnlessFavourableGap,
    OppositeUnlessAdverseGap
};
void applyGapRule(GapRule rule, double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                  double ReferenceLow, double& TradedSide, double Side);
void ReverseOnFavourableGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                            double ReferenceLow, double& TradedSide, double Side);
void ReverseOnAdverseGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                         double ReferenceLow, double& TradedSide, double Side);
void OppositeUnlessFavourableGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                                 double ReferenceLow, double& TradedSide, double Side);
void OppositeUnlessAdverseGap(double& Entry, double& Exit, double Open, double Close, double ReferenceHigh,
                              double ReferenceLow, double& TradedSide, double Side);

// What a rule test found for its trade.
struct RuleTestResult {
    int tradeDay = 0;
    double entry = 0;
    double exit = 0;
    double tradedSide = 0;
    bool filled = true;                  // the limit rule: whether the order filled
    std::optional<double> percentProfit; // empty when no profit could be formed
};

enum class RuleTest {
    OpenClose,
    SignalCloseLimit,
    ReverseOnFavourableGap,
    ReverseOnAdverseGap,
    OppositeUnlessFavourableGap,
    OppositeUnlessAdverseGap,
    InvertedOpenClose,
};
// The test's status texts for a long (Side 1) and a short signal.
QString ruleTestText(RuleTest test, double Side);

// When SignalFlags(SignalDay) is set and Side is 1 or -1: shows the test's text and trades the day
// after the signal day (its open, high, low and close) by the test's rule, the reference values
// (the limit's close, the gap rules' high and low) taken from ReferenceDay. Nothing (no text) for
// an unset flag or no side; a trade day or reference day outside the loaded days is reported and
// trades nothing.
std::optional<RuleTestResult> runRuleTest(QuintaroAnalysis& mf, RuleTest test,
                                          std::span<const bool> SignalFlags, double SignalDay, double Side,
                                          double ReferenceDay);

std::optional<RuleTestResult> RuleTestOpenClose(QuintaroAnalysis& mf, std::span<const bool> SignalFlags,
                                                double SignalDay, double Side, double ReferenceDay);
std::optional<RuleTestResult> RuleTestSignalCloseLimit(QuintaroAnalysis& mf,
                                                       std::span<const bool> SignalFlags, double SignalDay,
                                                       double Side, double ReferenceDay);
std::optional<RuleTestResult> RuleTestReverseOnFavourableGap(QuintaroAnalysis& mf,
                                                             std::span<const bool> SignalFlags,
                                                             double SignalDay, double Side,
                                                             double ReferenceDay);
std::optional<RuleTestResult> RuleTestReverseOnAdverseGap(QuintaroAnalysis& mf,
                                                          std::span<const bool> SignalFlags, double SignalDay,
                                                          double Side, double ReferenceDay);
std::optional<RuleTestResult> RuleTestOppositeUnlessFavourableGap(QuintaroAnalysis& mf,
                                                                  std::span<const bool> SignalFlags,
                                                                  double SignalDay, double Side,
                                                                  double ReferenceDay);
std::optional<RuleTestResult> RuleTestOppositeUnlessAdverseGap(QuintaroAnalysis& mf,
                                                               std::span<const bool> SignalFlags,
                                                               double SignalDay, double Side,
                                                               double ReferenceDay);
std::optional<RuleTestResult> RuleTestInvertedOpenClose(QuintaroAnalysis& mf,
                                                        std::span<const bool> SignalFlags, double SignalDay,
                                                        double Side, double ReferenceDay);

// True when the flag of `day` is set (a day outside the flags is unset).
bool signalFlagSet(std::span<const bool> SignalFlags, double day);
// The loaded day `day` names (1..PeriodenCounter, inside the price arrays), or 0 when none.
int loadedDay(const QuintaroAnalysis& mf, double day);

} // namespace families::research
