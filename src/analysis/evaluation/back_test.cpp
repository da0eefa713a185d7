#include "analysis/evaluation/back_test.h"
#include "analysis/run/mainframe_variables.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "common/central_calculation.h"
#include "platform/vbtext.h"
#include <QStringView>
#include <algorithm>
#include <bit>
#include <cmath>
#include <immintrin.h>
#include <initializer_list>
#include <limits>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace evaluation {

namespace {

// The codes of `array` whose text is one of `names`, as a bit per code. The sizes are compared
// first: most texts differ from a name in length, and an empty text from every name.
unsigned codeMask(const mainframe::SignalArray& array, std::initializer_list<QStringView> names) {
    unsigned mask = 0;
    const QString* texts[] = {&array.firstText(), &array.secondText()};
    for (const QStringView name : names)
        for (int c = 0; c < 2; ++c)
            if (texts[c]->size() == name.size() && QStringView(*texts[c]) == name) mask |= 1u << (c + 1);
    return mask;
}

// Loop limits as the day loops take them: a day loop runs from the first whole day at or above
// `from` to the last at or below `to`. Kept inside -1..kSize.
int firstDay(double from) {
    const double d = std::clamp(std::ceil(from), -1.0, double(BacktestWorkspace::kSize));
    return std::isnan(d) ? 0 : static_cast<int>(d);
}
int lastDay(double to) {
    const double d = std::clamp(std::floor(to), -1.0, double(BacktestWorkspace::kSize));
    return std::isnan(d) ? -1 : static_cast<int>(d);
}

// Days from..from + 63 of `codes`, whose elements from `size` on are empty, that hold a mark, as a
// bit per day (day `from` the lowest). The array holds `capacity` elements: a block of 64 that lies
// inside it is read at once, also where it reaches past `size`.
[[gnu::always_inline]] inline uint64_t markedBits(const uint8_t* codes, int size, int capacity, int from) {
    if (from >= size) return 0;
    uint64_t bits = 0;
#if defined(__SSE2__)
    if (capacity - from >= 64) {
        const __m128i zero = _mm_setzero_si128();
        uint64_t empty = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + from + 16 * k));
            empty |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))} << (16 * k);
        }
        bits = ~empty;
        return size - from >= 64 ? bits : bits & ((uint64_t{1} << (size - from)) - 1);
    }
#endif
    const int n = std::min(size - from, 64);
    for (int k = 0; k < n; ++k)
        bits |= uint64_t{codes[from + k] != 0} << k;
    return bits;
}

// The sample standard deviation of n values from their sums, as the deviation routine works it out
// of a workspace series' elements 1..n against the series of zeros (taking 0 from a value leaves it
// as it is): more values than the series of zeros holds fail, fewer than two leave the result.
bool deviationOfSums(int n, double sum, double sumOfSquares, double& result) {
    if (n >= 1 && n > BacktestWorkspace::kSize - 1) return false;
    const double count = static_cast<double>(n);
    if (count < 2) return true;
    const double variance = (sumOfSquares - sum * sum / count) / (count - 1);
    if (!(variance >= 0)) return false;
    const double deviation = std::sqrt(variance);
    if (!std::isfinite(deviation)) return false;
    result = deviation;
    return true;
}

// A divisor of 0 leaves the result and is counted: the evaluation logs each as the division
// service does.
void guardedDivision(BacktestWorkspace& ws, double sum, double divisor, double& result) {
    if (divisor != 0)
        result = sum / divisor;
    else
        ++ws.zeroDivisions;
}

} // namespace

BacktestInput backtestInput(const mainframe::MainframeVariables& settings, std::span<const double> DatumK,
                            std::span<const double> OpenK, std::span<const double> HighK,
                            std::span<const double> CloseK, double PeriodenCounter) {
    BacktestInput in;
    in.DatumK = DatumK;
    in.OpenK = OpenK;
    in.HighK = HighK;
    in.CloseK = CloseK;
    in.PeriodenCounter = PeriodenCounter;
    in.BacktestTradingEquityInPts = settings.BacktestTradingEquityInPts;
    in.TradeComissionInPointsToOpenPosition = settings.TradeComissionInPointsToOpenPosition;
    in.TradeComissionInPointsToClosePosition = settings.TradeComissionInPointsToClosePosition;
    return in;
}

BacktestWorkspace::BacktestWorkspace()
    : equity(kSize), equityStretchStarts(kSize), equityStretchValues(kSize), tradePercents(kSize),
      inPositionReturns(kSize + 1), zeros(kSize) {}

ExecuteMarks::ExecuteMarks(const mainframe::SignalArray& OpenExecute,
                           const mainframe::SignalArray& CloseExecute)
    : open(OpenExecute.data()), close(CloseExecute.data()), openSize(OpenExecute.usedEnd()),
      closeSize(CloseExecute.usedEnd()), openCapacity(OpenExecute.size()), closeCapacity(CloseExecute.size()),
      openMask(codeMask(OpenExecute, {u"OpenLongBuyExecute", u"OpenShortSellExecute"})),
      closeLongMask(codeMask(CloseExecute, {u"CloseLongSellExecute"})),
      closeShortMask(codeMask(CloseExecute, {u"CloseShortBuyExecute"})) {}

BarRange barRange(double FromBar, double ToBar, const BacktestInput& input) {
    const size_t n = std::min({input.DatumK.size(), input.OpenK.size(), input.HighK.size(),
                               input.CloseK.size(), static_cast<size_t>(BacktestWorkspace::kSize)});
    BarRange r;
    r.from = std::max(firstDay(FromBar), 0);
    r.to = std::min(lastDay(ToBar), static_cast<int>(n) - 1);
    return r;
}

namespace {

// The steps below, inline in the back test's own loop.
[[gnu::always_inline]] inline double shareQuantity(double Capital, double Price) {
    const double quantity = vb::roundHalfEvenWhole(Capital / Price);
    return quantity == 0 ? 1 : quantity;
}

// Four sums at a time, each step as roundHalfEvenPlaces<2> takes it: the floor of the scaled sum is
// exact below 2^52 (where the whole-number conversion gives the same floor), the step up is a whole
// 1 added to it, and the quotient by 100 is the same division. A sum whose scaled fraction lies on
// or near a half, or that is 2^52 hundredths or more, NaN or infinite, is rounded the exact way.
[[gnu::target("avx2")]] void roundEquityValuesAvx2(const double* sums, double* values, int n) {
    const __m256d hundred = _mm256_set1_pd(100);
    const __m256d limit = _mm256_set1_pd(0x1p52);
    const __m256d magnitudeBits = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d one = _mm256_set1_pd(1);
    const __m256d nearHalf = _mm256_set1_pd(1e-15);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d scaled = _mm256_mul_pd(_mm256_loadu_pd(sums + k), hundred);
        const __m256d magnitude = _mm256_and_pd(scaled, magnitudeBits);
        const __m256d low = _mm256_round_pd(scaled, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m256d frac = _mm256_sub_pd(scaled, low);
        const __m256d offHalf = _mm256_and_pd(_mm256_sub_pd(frac, half), magnitudeBits);
        const __m256d quick =
            _mm256_and_pd(_mm256_cmp_pd(magnitude, limit, _CMP_LT_OQ),
                          _mm256_cmp_pd(offHalf, _mm256_mul_pd(magnitude, nearHalf), _CMP_GT_OQ));
        const __m256d up = _mm256_and_pd(_mm256_cmp_pd(frac, half, _CMP_NLT_UQ), one);
        // The steps are never -0 (-0 + 0 and -1 + 1 give +0), so neither is their quotient: a result
        // of 0 is +0, as the single rounding makes it.
        _mm256_storeu_pd(values + k, _mm256_div_pd(_mm256_add_pd(low, up), hundred));
        for (unsigned slow = ~static_cast<unsigned>(_mm256_movemask_pd(quick)) & 0xfu; slow != 0;
             slow &= slow - 1) {
            const int at = k + std::countr_zero(slow);
            values[at] = vb::roundHalfEven(sums[at], 2);
        }
    }
    for (; k < n; ++k)
        values[k] = vb::roundHalfEvenPlaces<2>(sums[k]);
}

void roundEquityValuesPortable(const double* sums, double* values, int n) {
    for (int k = 0; k < n; ++k)
        values[k] = vb::roundHalfEvenPlaces<2>(sums[k]);
}

// values[k] = equityValue(sums[k]) for k = 0..n-1.
void roundEquityValues(const double* sums, double* values, int n) {
    series::inVectorForm<&roundEquityValuesPortable, &roundEquityValuesAvx2>(series::activeKernelVersion(),
                                                                             sums, values, n);
}

} // namespace

void ShareQuantity(double& Quantity, double Capital, double Price) {
    Quantity = shareQuantity(Capital, Price);
}

void ExitAmount(double& Amount, double Quantity, double Price, double Commission) {
    Amount = Quantity * Price - Commission;
}

void SafeCountRatio(double& Count, double Value, double& Result) {
    if (Count == 0) Count = 1;
    Result = Count / Value;
}

namespace {

// `value` where `mask` is all ones, +0 where it is 0.
[[gnu::always_inline]] inline double masked(uint64_t mask, double value) {
    return std::bit_cast<double>(std::bit_cast<uint64_t>(value) & mask);
}

// Days from..to-1 of `equity` take `value`. The stretches of a range are written in the order of
// their days up to the day before `end`, each day by one of them: a stretch that ends kFillBlock
// days or more before `end` is written kFillBlock days at a time, past its own end too, into days
// that the stretches after it write over. Most stretches are then written by one block: no loop
// whose end hangs on the stretch's length, which the processor seldom foresees.
constexpr int kFillBlock = 32;
[[gnu::always_inline]] inline void fillStretch(double* equity, int from, int to, int end, double value) {
#if defined(__SSE2__)
    if (to <= end - kFillBlock) {
        const __m128d v = _mm_set1_pd(value);
        double* p = equity + from;
        double* const stop = equity + to;
        do {
            for (int k = 0; k < kFillBlock; k += 2)
                _mm_storeu_pd(p + k, v);
            p += kFillBlock;
        } while (p < stop);
        return;
    }
#endif
    std::fill(equity + from, equity + to, value);
}

// The larger of `value` and `highest`, as `value > highest ? value : highest` takes it (NaN leaves
// `highest`), without a branch.
[[gnu::always_inline]] inline double higher(double value, double highest) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(value), _mm_set_sd(highest)));
#else
    return value > highest ? value : highest;
#endif
}

// The two steps of the trade loop, inline in the back test's own loop.
// The dates are the exported steps' own: nothing the back test gives reads them.
// `opens`, `closesLong` and `closesShort` are the day's marks as ExecuteMarks gives them.
// `billHundredth` is the trade's entry bill / 100, which the loop works out when the trade opens.
[[gnu::always_inline]] inline bool openTrade(int bar, bool opens, const BacktestInput& input,
                                             BacktestTrade& trade, BacktestStatistics& stats) {
    if (trade.inPosition || !opens) return false;
    const double open = input.OpenK[static_cast<size_t>(bar)];
    if (open == 0) return false;
    trade.entryPrice = open;
    trade.entryBar = bar;
    trade.quantity = shareQuantity(input.BacktestTradingEquityInPts, trade.entryPrice);
    trade.entryBill = input.TradeComissionInPointsToOpenPosition + trade.entryPrice * trade.quantity;
    stats.CumTotalCommissionPaidInPoints += input.TradeComissionInPointsToOpenPosition;
    trade.inPosition = true;
    return true;
}

[[gnu::always_inline]] inline bool closeTrade(int bar, bool closesLong, bool closesShort,
                                              double billHundredth, const BacktestInput& input,
                                              BacktestTrade& trade, BacktestStatistics& stats,
                                              BacktestWorkspace& ws) {
    if (!trade.inPosition) return false;
    if (!closesLong && !closesShort) return false;
    stats.TradeCounter += 1;
    trade.exitPrice = input.OpenK[static_cast<size_t>(bar)];
    trade.exitBar = bar;
    trade.exitAmount = trade.quantity * trade.exitPrice - input.TradeComissionInPointsToClosePosition;
    stats.CumTotalCommissionPaidInPoints += input.TradeComissionInPointsToClosePosition;
    trade.resultInPoints =
        closesLong ? trade.exitAmount - trade.entryBill : trade.entryBill - trade.exitAmount;
    // An entry bill of 0 (a commission that cancels the price) has no percent: the trade counts 0 %.
    trade.resultInProcent = 0;
    guardedDivision(ws, trade.resultInPoints, billHundredth, trade.resultInProcent);
    ws.tradePercents[static_cast<size_t>(stats.TradeCounter)] = trade.resultInProcent;
    stats.NetCumGainLossInProcent += trade.resultInProcent;
    stats.PositionTime += trade.exitBar - trade.entryBar;
    stats.StartCapitalGainLossResult += trade.resultInPoints;

    // A trade wins or loses as a coin falls: both outcomes' figures are worked out and each kept or
    // masked to +0 by bits, not by a branch. Adding +0 leaves a sum as it is (none here can be -0:
    // each starts at +0 or 1), and taking the larger of a largest result and +0 leaves it (it is
    // never below 0). One of the two runs is 0 after every trade, so an outcome adds one to its run
    // and ends the other; the longest run only takes a run that went on.
    const bool won = trade.resultInProcent > 0;
    const uint64_t wonMask = uint64_t{0} - uint64_t{won};
    const uint64_t lostMask = ~wonMask;
    const double points = trade.resultInPoints;
    const double lostPoints = std::abs(points);
    stats.BTHT += masked(wonMask, 1.0);
    stats.BTMT += masked(lostMask, 1.0);
    stats.SumOfWinningPoints += masked(wonMask, points);
    stats.SumOfLosingPoints += masked(lostMask, lostPoints);
    stats.NetCumGainInProzent += masked(wonMask, trade.resultInProcent);
    stats.NetCumLossInProzent += masked(lostMask, std::abs(trade.resultInProcent));
    const uint64_t wentOnMask = (wonMask & (uint64_t{0} - uint64_t{stats.CurrentWinningRun != 0})) |
                                (lostMask & (uint64_t{0} - uint64_t{stats.CurrentLosingRun != 0}));
    const double winningRun = masked(wonMask, stats.CurrentWinningRun + 1);
    const double losingRun = masked(lostMask, stats.CurrentLosingRun + 1);
    stats.CurrentWinningRun = winningRun;
    stats.CurrentLosingRun = losingRun;
    stats.MaxBTHTInSerieCnt = std::max(stats.MaxBTHTInSerieCnt, masked(wentOnMask, winningRun));
    stats.MaxBTMTInSerieCnt = std::max(stats.MaxBTMTInSerieCnt, masked(wentOnMask, losingRun));
    stats.LargestWinningResultInPoints =
        std::max(stats.LargestWinningResultInPoints, masked(wonMask, points));
    stats.LargestLosingResultInPoints =
        std::max(stats.LargestLosingResultInPoints, masked(lostMask, lostPoints));

    trade.entryPrice = 0;
    trade.exitPrice = 0;
    trade.entryDate = 0;
    trade.exitDate = 0;
    trade.inPosition = false;
    return true;
}

} // namespace

void BacktestOpenTrade(int bar, const BacktestInput& input, const ExecuteMarks& marks, BacktestTrade& trade,
                       BacktestStatistics& stats) {
    if (openTrade(bar, marks.opens(bar), input, trade, stats))
        trade.entryDate = input.DatumK[static_cast<size_t>(bar)];
}

void BacktestCloseTrade(int bar, const BacktestInput& input, const ExecuteMarks& marks, BacktestTrade& trade,
                        BacktestStatistics& stats, BacktestWorkspace& ws) {
    // A closed trade keeps no dates: the step clears them.
    closeTrade(bar, marks.closesLong(bar), marks.closesShort(bar), trade.entryBill / 100, input, trade, stats,
               ws);
}

bool SingleTradesStandartDeviation(int FromIndex, int ToIndex, std::span<const double> Series, double& Result,
                                   std::span<const double> zeros) {
    return series::standartDeviation(FromIndex, ToIndex, Series, zeros, Result, 1) ==
           series::SeriesStatus::Ok;
}

namespace {

// The ratios, with the deviation of the trades' percents from `tradesDeviation(result)` (false when
// it failed).
template <class TradesDeviation>
void performanceRatios(BacktestStatistics& s, double PeriodenCounter, BacktestWorkspace& ws,
                       TradesDeviation&& tradesDeviation) {
    if (s.TradeCounter == 0) return;
    guardedDivision(ws, s.NetCumGainLossInProcent, s.TradeCounter, s.AverageGainLossPerTrade);
    guardedDivision(ws, s.BTHT, s.TradeCounter / 100, s.HitRate);
    s.HitRatio = (s.BTHT + 1) / (s.BTMT + 1);
    // A back test over a range of no loaded days has no trades per year.
    guardedDivision(ws, s.TradeCounter, PeriodenCounter / 250, s.AverageTradesPerYear);
    guardedDivision(ws, s.NetCumGainInProzent, s.NetCumLossInProzent, s.PayOutRatio);
    SafeCountRatio(s.PositionTime, s.TradeCounter, s.AveragePositionTime);
    guardedDivision(ws, s.NetCumGainLossInProcent, s.PositionTime, s.AverageBarReturnInProcent);
    guardedDivision(ws, s.NetCumGainInProzent, s.BTHT, s.AverageCumGain);
    guardedDivision(ws, s.NetCumLossInProzent, s.BTMT, s.AverageCumLoss);
    guardedDivision(ws, s.PositionTime, PeriodenCounter / 100, s.HoldPositionRisk);
    guardedDivision(ws, s.LargestWinningResultInPoints, s.SumOfWinningPoints / 100,
                    s.MaxBTGainTradeInProcentOfNGLIPts);
    guardedDivision(ws, s.LargestLosingResultInPoints, s.SumOfLosingPoints / 100,
                    s.MaxBTLossTradeInProcentOfNGLIPts);
    if (!tradesDeviation(s.BackTestSingleTradesStandartDeviation)) ++ws.deviationFailures;
    s.ProfitFactor = (s.AverageCumGain + 1) / (s.AverageCumLoss + 1) * (s.BTHT + 1) / (s.BTMT + 1);
}

} // namespace

void TradingSystemPerformanceRatios(BacktestStatistics& s, double PeriodenCounter, BacktestWorkspace& ws) {
    performanceRatios(s, PeriodenCounter, ws, [&](double& result) {
        return SingleTradesStandartDeviation(1, static_cast<int>(s.TradeCounter), ws.tradePercents, result,
                                             ws.zeros);
    });
}

namespace {

// The first days the equity line reads, 0 to PeriodenCounter and every day of the range, are the
// days a back test writes of its equity series: every day the trade loop does not reach is 0.
int equityLastUsedDay(const BarRange& range, const BacktestInput& input) {
    return std::clamp(std::max(range.to, lastDay(input.PeriodenCounter)) + 1, 0,
                      BacktestWorkspace::kSize - 1);
}

// A back test's statistics before its first day, and the workspace's counts cleared.
BacktestStatistics startStatistics(const BacktestInput& input, BacktestWorkspace& ws) {
    BacktestStatistics stats;
    stats.StartCapitalGainLossResult = input.BacktestTradingEquityInPts;
    ws.deviationFailures = 0;
    ws.zeroDivisions = 0;
    ws.inPositionDays = 0;
    return stats;
}

// The equity series as the fast trade loop hands it on, a stretch of days with one value at a time:
// written and its stretches noted (kept), its stretches noted only (the days written when they are
// read), or followed for the figures the statistics take from it only (its high and its value at
// the end day).
class EquityStretches {
public:
    EquityStretches(BacktestWorkspace& ws, const BarRange& range, int lastUsed, int endDay,
                    EquitySeries mode);

    // The days from..to-1 hold the equity of `sum`.
    [[gnu::always_inline]] void passed(int from, int to, double sum) {
        if (from >= to) return;
        if (kept_) {
            pending_[pendingStretches_++] = {from, to, sum};
            if (pendingStretches_ == kPendingStretches) writePending();
            return;
        }
        if (sum > highestSum_) highestSum_ = sum;
        if (endDay_ >= from && endDay_ < to) endSum_ = sum;
    }
    // After the range's last stretch: the rest written and the series' extent left in `ws`.
    void finish(BacktestWorkspace& ws);
    // Once finished: the series' high over the range, and its value at ToBar.
    double highest() const;
    double end(const BacktestWorkspace& ws, double ToBar) const;

private:
    struct Stretch {
        int from;
        int to;
        double sum;
    };
    static constexpr int kPendingStretches = 64;

    // Kept: each stretch of days written with one value is noted as it is written.
    void noted(int from, double value) {
        stretchStarts_[stretches_] = from;
        stretchValues_[stretches_++] = value;
    }
    void clearOutsideRange();
    void writePending();

    double* const equity_;
    double* const stretchStarts_;
    double* const stretchValues_;
    const BarRange range_;
    const int lastUsed_;
    const int endDay_;
    const int end_; // the day after the range: the stretches cover the range's days in turn
    const bool kept_;
    const bool daysWritten_;
    int stretches_ = 0;
    // Figures only: the sums the equity takes are followed unrounded. Rounding to 2 places never
    // puts a larger sum below a smaller one, so the high of the rounded series is the rounded high
    // of the sums, and only it and the end day's value are rounded.
    double highestSum_ = -std::numeric_limits<double>::infinity();
    double endSum_ = 0; // a written day outside the range holds 0, as does an end day before day 0
    // Kept: the high of the values written, taken as the search over the range would take it (only
    // a value above the one before; the days written are the range's, each once).
    double highestRounded_ = series::kHighestSearchStart;
    // Kept: the stretches the trade loop has passed are written a batch at a time. Each rounding
    // waits on a division; in a batch they are worked out side by side, not in the chain of a
    // trade's own steps.
    Stretch pending_[kPendingStretches];
    int pendingStretches_ = 0;
};

// Figures only, the series' high and its value at the end day are taken as the trade loop passes
// the days, in the order the search over the written series takes them. An end day past the days
// the series is written over reads what the series holds: the series is kept. Stretches only, the
// days are written when they are first read (writeEquityDays).
EquityStretches::EquityStretches(BacktestWorkspace& ws, const BarRange& range, int lastUsed, int endDay,
                                 EquitySeries mode)
    : equity_(ws.equity.data()), stretchStarts_(ws.equityStretchStarts.data()),
      stretchValues_(ws.equityStretchValues.data()), range_(range), lastUsed_(lastUsed), endDay_(endDay),
      end_(range.to + 1), kept_(mode != EquitySeries::FiguresOnly || endDay > lastUsed),
      daysWritten_(mode == EquitySeries::Kept || endDay > lastUsed) {
    if (kept_) clearOutsideRange();
}

// The days before and after the range take 0.
void EquityStretches::clearOutsideRange() {
    if (range_.from <= range_.to) {
        if (daysWritten_) std::fill(equity_, equity_ + range_.from, 0.0);
        if (range_.from > 0) noted(0, 0.0);
        if (daysWritten_ && range_.to < lastUsed_)
            std::fill(equity_ + range_.to + 1, equity_ + lastUsed_ + 1, 0.0);
    } else {
        if (daysWritten_) std::fill(equity_, equity_ + lastUsed_ + 1, 0.0);
        noted(0, 0.0);
    }
}

// All the batch's values are rounded before any is written: a stretch's writing ends in a jump that
// is hard to foresee, and the roundings after it would be started anew each time. Inline where it
// is called: as a call of its own, it would keep every member of the series' state in memory
// throughout the trade loop.
[[gnu::always_inline]] inline void EquityStretches::writePending() {
    double sums[kPendingStretches];
    double rounded[kPendingStretches];
    for (int k = 0; k < pendingStretches_; ++k)
        sums[k] = pending_[k].sum;
    roundEquityValues(sums, rounded, pendingStretches_);
    for (int k = 0; k < pendingStretches_; ++k) {
        const Stretch& stretch = pending_[k];
        if (daysWritten_) fillStretch(equity_, stretch.from, stretch.to, end_, rounded[k]);
        noted(stretch.from, rounded[k]);
        highestRounded_ = higher(rounded[k], highestRounded_);
    }
    pendingStretches_ = 0;
}

void EquityStretches::finish(BacktestWorkspace& ws) {
    writePending();
    if (kept_ && range_.from <= range_.to && range_.to < lastUsed_) noted(range_.to + 1, 0.0);
    ws.equityStretches = stretches_;
    ws.equityDays = kept_ ? lastUsed_ + 1 : 0;
    ws.equityDaysWritten = daysWritten_ || !kept_;
}

double EquityStretches::highest() const {
    if (kept_) return highestRounded_;
    // The search takes only a value above its start (never NaN; -infinity when no day passed).
    double highest = series::kHighestSearchStart;
    const double roundedHigh = vb::roundHalfEven(highestSum_, 2);
    if (roundedHigh > highest) highest = roundedHigh;
    return highest;
}

double EquityStretches::end(const BacktestWorkspace& ws, double ToBar) const {
    return kept_ ? equityAt(ws, ToBar) : vb::roundHalfEven(endSum_, 2);
}

// The days of a range that hold an open or a close mark, handed out in order. They are found 64 at
// a time, as a bit per day.
class MarkedDays {
public:
    MarkedDays(const ExecuteMarks& marks, int from, int end)
        : marks_(marks), end_(end), blockStart_(from), blockBits_(from < end ? blockAt(from) : 0) {}

    // The first marked day after the last one handed out (`end` when none is left).
    [[gnu::always_inline]] int next() {
        while (blockBits_ == 0) {
            blockStart_ += 64;
            if (blockStart_ >= end_) return end_;
            blockBits_ = blockAt(blockStart_);
        }
        const int day = blockStart_ + std::countr_zero(blockBits_);
        blockBits_ &= blockBits_ - 1;
        return day;
    }

private:
    [[gnu::always_inline]] uint64_t blockAt(int from) const {
        uint64_t bits = markedBits(marks_.open, marks_.openSize, marks_.openCapacity, from) |
                        markedBits(marks_.close, marks_.closeSize, marks_.closeCapacity, from);
        if (end_ - from < 64) bits &= (uint64_t{1} << (end_ - from)) - 1;
        return bits;
    }

    const ExecuteMarks& marks_;
    const int end_;
    int blockStart_;
    uint64_t blockBits_;
};

// The in-position returns at the highs, in the trade loop's pass but from the raw marks: an entry
// that the trade refused (open of 0) still counts its days, without a return. Their deviation's sums
// are added up as they are written, in the order the deviation routine would add them.
class InPositionReturns {
public:
    InPositionReturns(BacktestWorkspace& ws, const BacktestInput& input)
        : returns_(ws.inPositionReturns.data()), highs_(input.HighK.data()), opens_(input.OpenK.data()) {}

    // The days from..to-1, which hold no mark.
    [[gnu::always_inline]] void unmarked(int from, int to) {
        if (!holding_) return;
        if (entryPrice_ != 0) {
            for (int b = from; b < to; ++b)
                add((highs_[b] - entryPrice_) / hundredth_);
        } else {
            for (int b = from; b < to; ++b)
                add(0.0);
        }
    }
    // A marked day: an open mark enters at the day's open (also where a position is held), a close
    // mark ends the holding after the day.
    [[gnu::always_inline]] void marked(int day, bool opens, bool closes) {
        if (opens) {
            holding_ = true;
            entryPrice_ = opens_[day];
            hundredth_ = entryPrice_ / 100;
        }
        if (holding_) {
            add(entryPrice_ != 0 ? (highs_[day] - entryPrice_) / hundredth_ : 0.0);
            if (closes) holding_ = false;
        }
    }
    int days() const { return n_; }
    // False when the deviation routine would fail (the result kept).
    bool deviation(double& result) const { return deviationOfSums(n_, sum_, sumOfSquares_, result); }

private:
    [[gnu::always_inline]] void add(double r) {
        returns_[++n_] = r;
        sum_ = sum_ + r;
        sumOfSquares_ = sumOfSquares_ + r * r;
    }

    double* const returns_;
    const double* const highs_;
    const double* const opens_;
    bool holding_ = false;
    double entryPrice_ = 0;
    double hundredth_ = 0; // entryPrice_ / 100
    int n_ = 0;
    double sum_ = 0;
    double sumOfSquares_ = 0;
};

// The trades' percents' sums for their deviation, added up in the order of the trades, as the
// deviation routine adds up the series of them.
struct TradesPercentSums {
    double sum = 0;
    double sumOfSquares = 0;

    void add(double percent) {
        sum = sum + percent;
        sumOfSquares = sumOfSquares + percent * percent;
    }
    bool deviation(int trades, double& result) const {
        return deviationOfSums(trades, sum, sumOfSquares, result);
    }
};

// The fast form's trade loop over the range. Only a day with an open or a close mark can change the
// trade or the holding; the days between take the equity of the day before, a stretch at a time.
[[gnu::always_inline]] inline void fastTradeLoop(const BacktestInput& input, const ExecuteMarks& marks,
                                                 const BarRange& range, BacktestStatistics& stats,
                                                 BacktestWorkspace& ws, EquityStretches& equity,
                                                 InPositionReturns& held, TradesPercentSums& trades) {
    const int end = range.to + 1;
    MarkedDays markedDays(marks, range.from, end);
    BacktestTrade trade;
    // The open trade's entry bill / 100: worked out as the trade opens, off the closing day's path.
    double billHundredth = 0;
    // The sum changes only when a trade closes: a stretch of the series ends only then. It ends at
    // every close, also one that leaves the sum as it was (a trade of 0 %): the two stretches then
    // hold the same value, as one would. Whether a day closes a trade is known from its marks, long
    // before the trade's percent is worked out.
    double lastSum = 0;
    int stretchStart = range.from;
    for (int bar = range.from; bar <= range.to;) {
        const int next = markedDays.next();
        held.unmarked(bar, next);
        if (next == end) break;
        const bool opens = marks.opens(next);
        const bool closesLong = marks.closesLong(next);
        const bool closesShort = marks.closesShort(next);
        if (openTrade(next, opens, input, trade, stats)) billHundredth = trade.entryBill / 100;
        if (closeTrade(next, closesLong, closesShort, billHundredth, input, trade, stats, ws)) {
            trades.add(trade.resultInProcent);
            equity.passed(stretchStart, next, lastSum);
            stretchStart = next;
            lastSum = stats.NetCumGainLossInProcent;
        }
        held.marked(next, opens, closesLong || closesShort);
        bar = next + 1;
    }
    equity.passed(stretchStart, end, lastSum);
}

// The fast form: one pass over the marked days only, the equity written by stretches and the
// deviations taken from sums added up on the way.
[[gnu::always_inline]] inline BacktestStatistics
fastBacktest(const BacktestInput& input, const mainframe::SignalArray& OpenExecute,
             const mainframe::SignalArray& CloseExecute, double FromBar, double ToBar, BacktestWorkspace& ws,
             EquitySeries equitySeries) {
    BacktestStatistics stats = startStatistics(input, ws);
    const ExecuteMarks marks(OpenExecute, CloseExecute);
    const BarRange range = barRange(FromBar, ToBar, input);
    EquityStretches equity(ws, range, equityLastUsedDay(range, input), lastDay(ToBar), equitySeries);
    InPositionReturns held(ws, input);
    TradesPercentSums trades;
    fastTradeLoop(input, marks, range, stats, ws, equity, held, trades);
    equity.finish(ws);
    ws.inPositionDays = held.days();
    if (!held.deviation(stats.HighestLongPositionSTD)) ++ws.deviationFailures;
    ws.equityEnd = equity.end(ws, ToBar);
    stats.DiffBTHighestCumGainLossProcentToEndValue = equity.highest() - ws.equityEnd;
    performanceRatios(stats, input.PeriodenCounter, ws, [&](double& result) {
        return trades.deviation(static_cast<int>(stats.TradeCounter), result);
    });
    return stats;
}

// The close of a trade written out plainly, a branch per outcome.
bool plainCloseTrade(int bar, const BacktestInput& input, const ExecuteMarks& marks, BacktestTrade& trade,
                     BacktestStatistics& stats, BacktestWorkspace& ws) {
    const bool closesLong = marks.closesLong(bar);
    if (!trade.inPosition || (!closesLong && !marks.closesShort(bar))) return false;
    stats.TradeCounter += 1;
    trade.exitPrice = input.OpenK[static_cast<size_t>(bar)];
    trade.exitBar = bar;
    trade.exitAmount = trade.quantity * trade.exitPrice - input.TradeComissionInPointsToClosePosition;
    stats.CumTotalCommissionPaidInPoints += input.TradeComissionInPointsToClosePosition;
    trade.resultInPoints =
        closesLong ? trade.exitAmount - trade.entryBill : trade.entryBill - trade.exitAmount;
    // An entry bill of 0 (a commission that cancels the price) has no percent: the trade counts 0 %.
    trade.resultInProcent = 0;
    guardedDivision(ws, trade.resultInPoints, trade.entryBill / 100, trade.resultInProcent);
    ws.tradePercents[static_cast<size_t>(stats.TradeCounter)] = trade.resultInProcent;
    stats.NetCumGainLossInProcent += trade.resultInProcent;
    stats.PositionTime += trade.exitBar - trade.entryBar;
    stats.StartCapitalGainLossResult += trade.resultInPoints;
    if (trade.resultInProcent > 0) {
        stats.BTHT += 1;
        stats.SumOfWinningPoints += trade.resultInPoints;
        stats.NetCumGainInProzent += trade.resultInProcent;
        if (stats.CurrentWinningRun != 0) {
            stats.CurrentWinningRun += 1;
            if (stats.CurrentWinningRun > stats.MaxBTHTInSerieCnt)
                stats.MaxBTHTInSerieCnt = stats.CurrentWinningRun;
        } else {
            stats.CurrentWinningRun = 1;
            stats.CurrentLosingRun = 0;
        }
        if (trade.resultInPoints > stats.LargestWinningResultInPoints)
            stats.LargestWinningResultInPoints = trade.resultInPoints;
    } else {
        const double points = std::abs(trade.resultInPoints);
        stats.BTMT += 1;
        stats.SumOfLosingPoints += points;
        stats.NetCumLossInProzent += std::abs(trade.resultInProcent);
        if (stats.CurrentLosingRun != 0) {
            stats.CurrentLosingRun += 1;
            if (stats.CurrentLosingRun > stats.MaxBTMTInSerieCnt)
                stats.MaxBTMTInSerieCnt = stats.CurrentLosingRun;
        } else {
            stats.CurrentLosingRun = 1;
            stats.CurrentWinningRun = 0;
        }
        if (points > stats.LargestLosingResultInPoints) stats.LargestLosingResultInPoints = points;
    }
    trade.entryPrice = 0;
    trade.exitPrice = 0;
    trade.entryDate = 0;
    trade.exitDate = 0;
    trade.inPosition = false;
    return true;
}

// The in-position returns at the highs over the range, from the raw marks: an entry that the trade
// refused (open of 0) still counts its days, without a return.
void plainInPositionReturns(const BacktestInput& input, const ExecuteMarks& marks, const BarRange& range,
                            BacktestWorkspace& ws) {
    bool holding = false;
    double entryPrice = 0;
    int n = 0;
    for (int bar = range.from; bar <= range.to; ++bar) {
        if (marks.opens(bar)) {
            holding = true;
            entryPrice = input.OpenK[static_cast<size_t>(bar)];
        }
        if (holding) {
            ++n;
            ws.inPositionReturns[static_cast<size_t>(n)] =
                entryPrice != 0 ? (input.HighK[static_cast<size_t>(bar)] - entryPrice) / (entryPrice / 100)
                                : 0.0;
        }
        if (holding && (marks.closesLong(bar) || marks.closesShort(bar))) holding = false;
    }
    ws.inPositionDays = n;
}

// The back test's definition: a plain loop over every day of the range, each step written out. The
// fast form must give its statistics, its series (equity, stretches, trades' percents, in-position
// returns) and its counts of failed deviations and divisions by 0 bit for bit; it leaves the whole
// equity series, whatever the caller asks of it. Kept out of the fast form's code.
[[gnu::noinline]] BacktestStatistics plainBacktest(const BacktestInput& input,
                                                   const mainframe::SignalArray& OpenExecute,
                                                   const mainframe::SignalArray& CloseExecute, double FromBar,
                                                   double ToBar, BacktestWorkspace& ws) {
    BacktestStatistics stats = startStatistics(input, ws);
    const ExecuteMarks marks(OpenExecute, CloseExecute);
    const BarRange range = barRange(FromBar, ToBar, input);
    const int lastUsed = equityLastUsedDay(range, input);
    std::fill(ws.equity.begin(), ws.equity.begin() + lastUsed + 1, 0.0);
    // A stretch of the equity starts on day 0, on the range's first day, on every day a trade
    // closes, and on the day after the range.
    int stretches = 0;
    const auto note = [&](int day) {
        ws.equityStretchStarts[static_cast<size_t>(stretches)] = day;
        ws.equityStretchValues[static_cast<size_t>(stretches++)] = ws.equity[static_cast<size_t>(day)];
    };
    if (range.from > 0 || range.from > range.to) note(0);
    BacktestTrade trade;
    for (int bar = range.from; bar <= range.to; ++bar) {
        BacktestOpenTrade(bar, input, marks, trade, stats);
        const bool closed = plainCloseTrade(bar, input, marks, trade, stats, ws);
        ws.equity[static_cast<size_t>(bar)] = vb::roundHalfEven(stats.NetCumGainLossInProcent, 2);
        if (closed || bar == range.from) note(bar);
    }
    if (range.from <= range.to && range.to < lastUsed) note(range.to + 1);
    ws.equityStretches = stretches;
    ws.equityDays = lastUsed + 1;
    ws.equityDaysWritten = true;
    plainInPositionReturns(input, marks, range, ws);
    if (!SingleTradesStandartDeviation(1, ws.inPositionDays, ws.inPositionReturns,
                                       stats.HighestLongPositionSTD, ws.zeros))
        ++ws.deviationFailures;
    double highest = 0;
    int at = 0;
    series::highestLowestValueSearch(highest, at, range.from, range.to, ws.equity, -1);
    ws.equityEnd = equityAt(ws, ToBar);
    stats.DiffBTHighestCumGainLossProcentToEndValue = highest - ws.equityEnd;
    TradingSystemPerformanceRatios(stats, input.PeriodenCounter, ws);
    return stats;
}

} // namespace

BacktestStatistics BacktestCalculation(const BacktestInput& input, const mainframe::SignalArray& OpenExecute,
                                       const mainframe::SignalArray& CloseExecute, double FromBar,
                                       double ToBar, BacktestWorkspace& ws, EquitySeries equitySeries) {
    if (ws.form == BacktestForm::Plain)
        return plainBacktest(input, OpenExecute, CloseExecute, FromBar, ToBar, ws);
    return fastBacktest(input, OpenExecute, CloseExecute, FromBar, ToBar, ws, equitySeries);
}

double equityValue(double sum) {
    return vb::roundHalfEvenPlaces<2>(sum);
}

void equityValues(std::span<const double> sums, std::span<double> values) {
    roundEquityValues(sums.data(), values.data(), static_cast<int>(std::min(sums.size(), values.size())));
}

namespace {

// The value of the last stretch that starts at or before `day` (the first one does).
double stretchValueAt(const BacktestWorkspace& ws, int day) {
    int k = ws.equityStretches - 1;
    while (k > 0 && ws.equityStretchStarts[static_cast<size_t>(k)] > day)
        --k;
    return ws.equityStretchValues[static_cast<size_t>(k)];
}

} // namespace

void writeEquityDays(BacktestWorkspace& ws) {
    if (ws.equityDaysWritten) return;
    ws.equityDaysWritten = true;
    double* equity = ws.equity.data();
    for (int k = 0; k < ws.equityStretches; ++k) {
        const auto from = static_cast<int>(ws.equityStretchStarts[static_cast<size_t>(k)]);
        const int to = k + 1 < ws.equityStretches
                           ? static_cast<int>(ws.equityStretchStarts[static_cast<size_t>(k) + 1])
                           : ws.equityDays;
        std::fill(equity + from, equity + to, ws.equityStretchValues[static_cast<size_t>(k)]);
    }
}

double equityAt(const BacktestWorkspace& ws, double day) {
    const double d = std::floor(day);
    if (!(d >= 0 && d < double(ws.equity.size()))) return 0;
    const auto at = static_cast<int>(d);
    if (ws.equityDaysWritten || at >= ws.equityDays) return ws.equity[static_cast<size_t>(at)];
    return stretchValueAt(ws, at);
}

double equityEndValue(const BacktestWorkspace& ws) {
    return ws.equityEnd;
}

namespace {

// `head`, the number's text and "%" written into `text`.
template <std::size_t N> void percentText(const char16_t (&head)[N], double value, QString& text) {
    char number[vb::kNumberTextSize];
    const int length = vb::strChars(value, number);
    const auto size = static_cast<qsizetype>(N - 1 + length + 1);
    if (!text.isDetached() || text.capacity() < size) {
        QString made;
        made.reserve(std::max<qsizetype>(size, 64));
        text = std::move(made);
    }
    text.resize(size);
    char16_t* out = std::copy(head, head + N - 1, reinterpret_cast<char16_t*>(text.data()));
    out = std::copy(number, number + length, out);
    *out = u'%';
}

} // namespace

void longGainLossEndValueText(double equityEndValue, QString& text) {
    percentText(u"Long Gain / Loss end value : ", equityEndValue, text);
}

void buyAndHoldPerformanceText(double firstClose, double lastClose, QString& text) {
    percentText(u"Buy and Hold Performance : ", vb::roundHalfEven(lastClose / (firstClose / 100) - 100, 2),
                text);
}

} // namespace evaluation
