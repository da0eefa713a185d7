#pragma once
// The figures of one market-viewer row, computed from one price file's series in memory, and the
// market-breadth totals of a whole Load Data run. Series are contiguous arrays with the fixed bounds
// 0 to 32000, allocated once and reused from file to file.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

constexpr int kScanSeriesUpperBound = 32000;

// The records of the file being read, oldest first at indexes 1..n; index 0 is never written.
struct ScanPriceSeries {
    std::vector<double> date = std::vector<double>(kScanSeriesUpperBound + 1); // yyyymmdd as a number
    std::vector<double> open = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> high = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> low = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> close = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> volume = std::vector<double>(kScanSeriesUpperBound + 1);
};

// Work series of the figure steps, zero at the start of every file up to the file's last index.
struct ScanWorkSeries {
    std::vector<double> averageVolume = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> smoothedClose = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> smoothedRsi = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> trueRange = std::vector<double>(kScanSeriesUpperBound + 1);
    std::vector<double> averageTrueRange = std::vector<double>(kScanSeriesUpperBound + 1);
};

// The ten run totals of one Load Data run.
struct MarketBreadthSummary {
    double Advancer = 0;
    double Decliner = 0;
    double NoMover = 0;
    double BadFileCounter = 0;
    double AdvancerAboveAverageVol = 0;
    double AdvancerBelowAverageVol = 0;
    double DeclinerAboveAverageVol = 0;
    double DeclinerBelowAverageVol = 0;
    double BullishFactor = 0;
    double BearishFactor = 0;

    // The twelve lines of the "Composite Output Monitor", each ended by CR LF.
    QString text() const;
};

// The numbers of one row (the cells that carry numbers).
struct MarketViewerFigures {
    double open = 0, high = 0, low = 0, close = 0, volume = 0;
    double previousClose = 0;
    double percentChange = 0;
    double pointChange = 0;
    double averageVolume = 0;
    double plusMinusAverageVolume = 0;
    double weekHigh52 = 0;
    double weekLow52 = 0;
    double sixMonthGain = 0;
    int16_t srsi = 0;
    int16_t wildersPart = 0;
};

// The message line of the market viewer, and whether an error beep is wanted after a message.
using ScanMessage = std::function<void(const QString&)>;

// Simple moving average: output(i) = (input(i - span + 1) + ... + input(i)) / (span / factor) for i
// from span to lastIndex; every other entry from 0 to lastIndex is 0. A span of 0 or below only
// clears.
void MovingAverageSimpleVMV(int span, int lastIndex, std::vector<double>& output,
                            const std::vector<double>& input, double factor);

// Highest (switch true) or lowest value of series[first..last]; an entry replaces the value so far
// only when strictly beyond it, from the start value -999999999 (highest) or 999999999 (lowest),
// so the earliest of equal extremes wins. When no entry beats the start value, `index` is untouched.
void HighestLowestValueSearchVMV(double& value, int& index, int first, int last, const double* series,
                                 bool highest);

// Smoothed RSI over `period` records on a smoothed close, day `period` to lastIndex.
void SmoothedRSICalculation(std::vector<double>& output, std::vector<double>& smoothedClose,
                            const std::vector<double>& close, int period, int lastIndex,
                            const ScanMessage& message);

// Average true range: true ranges of days first..last (the third term is low minus the previous
// close), then their simple average over `span` records up to lastAverageIndex.
void WildersVolatilityCalculation(int onOff, int first, int last, const std::vector<double>& high,
                                  const std::vector<double>& low, const std::vector<double>& close,
                                  std::vector<double>& trueRange, std::vector<double>& output, int span,
                                  int lastAverageIndex, const ScanMessage& message);

// The bullish and bearish factors from the four volume classes; both stay when the classes are empty.
void BullishBearishFactorCalculation(double& bullish, double& bearish, double advancerAbove,
                                     double declinerBelow, double advancerBelow, double declinerAbove);

// Why a file's figures could not be computed: a value that does not fit a whole-number figure or an
// index outside the series.
struct FigureError {};

// The figure steps of one file of n records (1 <= n <= 32000): the row's numbers, and the breadth
// counters of `summary` updated with this file. `notEnoughData` is called when the file is too short
// for the volatility part (the caller beeps by its switch). Throws FigureError when a figure cannot
// be held.
MarketViewerFigures computeMarketViewerFigures(const ScanPriceSeries& series, int n, ScanWorkSeries& work,
                                               MarketBreadthSummary& summary, const ScanMessage& message,
                                               const std::function<void()>& notEnoughData);
