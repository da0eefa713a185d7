#pragma once
// Numeric kernels of the analysis window's series routines: moving averages, rate of change,
// standard deviation, smoothing, percent values and the highest/lowest search.
//
// Every family, chart painter and evaluation step computes through these, and their numbers reach
// files, grids, charts and comparisons, so each kernel keeps the routine's order of operations
// exactly (no sliding sums, no reassociation). They allocate nothing, pump no events and show no
// text: QuintaroAnalysis wraps each one with its status-line messages, beeps and drawing, as noted
// per function below ("wrapper:").
//
// Series are indexed like the price arrays: index 0 to 25000, periods numbered from 1, oldest
// first. `lastIndex` is the analysis window's PeriodenCounter. Spans carry their bounds: a kernel
// never reads or writes outside them, whatever a span or range argument says (a span or range
// coming from a profile may be anything); what happens at the bounds is stated per function.
//
// The averages, the smoothing and the rate of change are computed for several days at once, one
// day per vector lane, each lane doing its own day's operations in the order stated below, so the
// vector forms give the very bits of the plain loops. The program holds one version per
// instruction set (portable, AVX2, AVX-512) and uses the fastest the processor runs; every version
// gives the same bits.
#include <span>
#include <vector>

namespace series {

enum class SeriesStatus {
    Ok,
    Failed, // the wrapper reports it as noted at the function
};

// Where the extremes search starts: the value it gives when nothing beats it.
inline constexpr double kHighestSearchStart = -999999999.0;
inline constexpr double kLowestSearchStart = 999999999.0;

// Highest (searchSwitch -1) or lowest (searchSwitch 0) element over from..to. The search starts
// from kHighestSearchStart or kLowestSearchStart and takes only a strictly better element, so
// the first of equal extremes wins. An empty range, or a range where nothing beats the start
// value, leaves `value` at the start value and `index` as it was; any other switch changes
// nothing. Indexes outside the array are not searched.
// wrapper: no messages.
void highestLowestValueSearch(double& value, int& index, int from, int to, std::span<const double> array,
                              int searchSwitch);

// result = factor x sample standard deviation of d(i) = a(i) - b(i) over from..to.
// Fewer than two periods: `result` keeps its value, Ok. A variance that rounding made negative, a
// result out of the double range, or a range reaching outside a or b: Failed, `result` kept.
// wrapper: on Failed, "Error in StandartDeviation" on the status line and a beep.
[[nodiscard]] SeriesStatus standartDeviation(int from, int to, std::span<const double> a,
                                             std::span<const double> b, double& result, double factor);
// The same from the count of periods and the sums of d and of d x d over them, each added in the
// order of the days from +0: what standartDeviation gives for a range inside both series.
[[nodiscard]] SeriesStatus standartDeviationOfSums(double n, double sum, double sumsq, double& result,
                                                   double factor);

// out(x) = sum of (T - i) x in(x - i), i = 0..T-1, divided by the weight sum, for x = T..lastIndex.
// Indexes below T keep what the caller's array held. T of 0 or less (no weights): Failed, nothing
// written. lastIndex beyond the arrays: written up to their end, then Failed.
// wrapper: "Moving Average Weighted calculation ..." before; on Ok the drawing (DrawOnOff 1) and
// "Moving Average Weighted calculation, completed"; on Failed a beep and
// "Error in 'Private Sub MovingAverageWeightedCalculation'" instead (the values written stay).
[[nodiscard]] SeriesStatus movingAverageWeighted(int timeSpan, std::span<double> out,
                                                 std::span<const double> in, int lastIndex);

// For x = from..to: base = in(x - T + 1) (the window of T periods ends on day x);
// out(x) = 100 x (in(x) - base) / base, or 100 x (in(x) - base) when base is 0. Other indexes are
// not written, nor is an x whose base or own index lies outside the arrays.
// wrapper: when OnOff is 0 call nothing and show nothing; otherwise "Rate of Change calculation ..."
// before, the drawing (DrawOnOff 1, span from the RateOfChangeTimeSpan setting) and
// "Rate of Change calculation, completed" after.
void rateOfChange(int timeSpan, int from, int to, std::span<double> out, std::span<const double> in);

// Erases out, then out(x) = factor x (in(x) + in(x - 1) + ... + in(x - T + 1)) / T for
// x = T..lastIndex. A span of 0 (or less) leaves out all 0. out must not be in (it is erased first).
// wrapper: no messages.
void movingAverageSimple(int timeSpan, int lastIndex, std::span<double> out, std::span<const double> in,
                         double factor);
// The same for a caller that reads only days 0..lastIndex: those are written (0 below T, the
// average from T on), indexes above lastIndex keep what they held. A caller whose buffer held
// nothing above lastIndex (cleared once per file) gets the very array movingAverageSimple gives,
// without erasing the whole of it on every call.
void movingAverageSimpleDays(int timeSpan, int lastIndex, std::span<double> out, std::span<const double> in,
                             double factor);

// alpha = 2 / (T + 1); for x = 1..lastIndex: base = in(1) while x <= T, then out(x - 1);
// out(x) = base + (in(x) - base) x alpha. T of -1 has no alpha: Failed, out untouched.
// wrapper: when OnOff is 0 call nothing and show nothing; otherwise
// "Exponetioneller Moving Average calculation ..." before and
// "Exponetioneller Moving Average calculation, completed" after. The routine defines no text for
// Failed: beep and show "Error in 'Private Sub ExponetionellerMovingAverage'" in place of the
// completed message, as the weighted average does.
[[nodiscard]] SeriesStatus exponentialMovingAverage(std::span<const double> in, double timeSpan,
                                                    std::span<double> out, int lastIndex);
// The days 1 to k of exponentialMovingAverage's days 1 to `last` that each start from the input's
// day 1 rather than from the average's day before: k is `last` for a span of `last` or more, the
// span's whole part from 1 on, and 0 for a span below 1 or no number.
int exponentialStartDays(double timeSpan, int last);

// Erases out; for x = 1..lastIndex where r(x) is not 0: out(x) = (q(x) - r(x)) / (r(x) / 100).
// out must be neither q nor r (it is erased first).
// wrapper: no messages.
void differenceInProcentArray(std::span<double> out, std::span<const double> q, std::span<const double> r,
                              int lastIndex);

// out(i) = (in(i) + 2 x in(i - 1) + 2 x in(i - 2) + in(i - 3)) / 6 for i = from..to, each value
// from the unchanged input, so out may be the same array as in. Other indexes of out are not
// written; an i below 3 or beyond the arrays is skipped. Any other overlap of out and in is not
// supported.
// wrapper: when OnOff is 0 call nothing and show nothing; otherwise "Smooth Function calculation ..."
// before and "Smooth Function calculation, completed" after.
void smoothFunction(int from, int to, std::span<const double> in, std::span<double> out);

// low + r x (high - low + 1), rounded to `decimals` places with halves to even; r in [0, 1).
// wrapper: no messages.
double randomValueInRange(double high, double low, int decimals, double r);

// The five price series that the percent rescaling changes, as bits of PricesInProcentReport.
enum class PriceSeries : unsigned { OpenK, HighK, LowK, CloseK, TypicalPriceK };

struct PricesInProcentReport {
    unsigned flatSeries = 0; // bit per PriceSeries left unchanged because it has no range
    bool isFlat(PriceSeries s) const { return (flatSeries >> static_cast<unsigned>(s)) & 1u; }
    bool anyFlat() const { return flatSeries != 0; }
};

// Rescales each series over 1..lastIndex to percent of its own range:
// v(x) = (v(x) - lowest) / ((highest - lowest) / 100). All ten highest/lowest searches run before
// any value changes. A series whose range is 0 (a flat series, a single period, a typical price
// not yet filled) would divide by zero: it is left unchanged and named in the report.
// wrapper: when PricesInProcentOnOff is 0 call nothing and show nothing; otherwise
// "Prices In Procent calculation ..." before and "Prices In Procent calculation, completed" after.
// Each flat series is a guarded division, reported as frmCC.DivisionCalc reports a zero divisor;
// the run of the file goes on.
PricesInProcentReport pricesInProcent(std::span<double> openK, std::span<double> highK,
                                      std::span<double> lowK, std::span<double> closeK,
                                      std::span<double> typicalPriceK, int lastIndex);

// The instruction-set versions the averages are compiled in, each running what the ones before it
// run. The version in use chooses every vector form of the program (families, transforms, charts,
// back test) through series::inVectorForm (analysis/run/vector_forms.h), so that tests selecting each
// version reach each form; nothing else asks the processor.
enum class KernelVersion { Portable, Avx2, Avx512 };
// The versions this processor runs, Portable first.
std::vector<KernelVersion> supportedKernelVersions();
// One load: read it once per loop, not per day.
KernelVersion activeKernelVersion();
// Makes every later call use `version` (tests run each version on the same data); false, and
// nothing changed, when the processor cannot run it.
bool selectKernelVersion(KernelVersion version);

} // namespace series
