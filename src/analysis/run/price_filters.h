#pragma once
// The price-data filters before and after loading, the end chart date and the days to analyse that
// cut the loaded history, the chart-date scroll step, and the trade-able gap line.
//
// The skip flag is the run's (-1: leave the file out). A filter that is switched off does nothing,
// not even a status text. Every index stays inside the price arrays, whatever a setting says;
// divisions that can meet a zero divisor (gap share, turnover average, block share, gap-day share)
// go through frmCC.DivisionCalc, which keeps the result as it was and logs the zero divisor.
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace mainframe {

// What a filter that left the current file out said about it: its own rejection text (the
// newest-date and the up/down ratio filters have one), and whether later texts of the filter
// followed it on the status line. Empty when no filter gave a reason; each filter group clears it
// when it starts.
struct LeftOutReason {
    QString text;
    bool followed = false;
};
const LeftOutReason& leftOutReason(QuintaroAnalysis& mf);

// ---- before loading ----
void FilterBeforeLoadMainControl(QuintaroAnalysis& mf, int16_t& skipFlag);
// Leaves the file out when PLPDTickerContainsStringFilterValue occurs in the file name
// (case-sensitive; an empty text occurs in every name).
void TickerContainsStringFilter(QuintaroAnalysis& mf, int16_t OnOff, int16_t& skipFlag,
                                const QString& fileName);
// Leaves the file out unless the ticker info table names it a member of
// PLPDTickerMustBeMemberOfIndexFilterValue.
void TickerMemberOfIndexFilter(QuintaroAnalysis& mf, int16_t OnOff, int16_t& skipFlag);
// Row of the ticker info table whose ticker (column 2) equals the file name less its last four
// characters, ignoring case; 0 when none. The text gets the row's eleven cells, each followed by
// the delimiter, or eleven "NO DATA FOUND" parts when no row matches.
void LookUpTickerInfo(QuintaroAnalysis& mf, QString& information, const QString& fileName,
                      const QString& delimiter, double& row);

// ---- after loading ----
// Scroll bars HScroll1 and HScroll2 get the loaded day count as maximum and a twentieth of it as
// large change, once at least 20 days are loaded.
void ChartDateScrollMainControl(QuintaroAnalysis& mf, double loadedDays);
void EndChartDateAndPeriodsFilter(QuintaroAnalysis& mf, int16_t& skipFlag);
// Cuts the history at ManualPredictionDateValue; a file without that date is left out.
void ManualPredictionDate(QuintaroAnalysis& mf, int16_t& skipFlag);
// Keeps only the newest PeriodenToAnalyse days, moved down to day 1.
void DataPeriodesToAnalyse(QuintaroAnalysis& mf);

// The up/down tick ratio of the newest day as the volume family computes it without drawing (the
// family builds on this library: its caller passes it in).
using UpDownTickRatio = void (*)(QuintaroAnalysis& mf, double& Ratio);

void AfterLoadPriceDataFilters(QuintaroAnalysis& mf, int16_t& skipFlag, UpDownTickRatio upDownTickRatio);
// kind "Minimum": left out below the limit; "Maximum": left out above it.
void PeriodenCounterFilter(QuintaroAnalysis& mf, int16_t OnOff, const QString& kind, double periodenCounter,
                           double limit, int16_t& skipFlag);
void NewestDataDateValidationFilter(QuintaroAnalysis& mf, int16_t OnOff, int16_t& skipFlag);
// kind "IfBiggerSkip": left out when the newest close is above the value; "IfSmallerSkip": below.
void JunkPriceFilterCalculation(QuintaroAnalysis& mf, int16_t OnOff, double value,
                                std::span<const double> closeK, double periodenCounter, const QString& kind,
                                int16_t& skipFlag);
// Left out when any value from `from` to `to` is 0.
void ArrayZeroValueFilter(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> series, double from,
                          double to, int16_t& skipFlag);
// Left out when more of the close-to-close movement, in percent, happened in gaps than
// TradeAbleProMethodeFilterValue.
void TradeAbleGapFilterCheck(QuintaroAnalysis& mf, int16_t& skipFlag);
// Left out when one transaction block is more than the given percentage of the recent average
// daily turnover (volume x close).
void VolumeFilterCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> volumeK,
                             double timeSpanInProcent, double transactionBlock, double limitInProcent,
                             int16_t& skipFlag);
// Left out when the up/down ratio of the newest day (percent of up days among that day and the 20
// days before it, 0 with fewer than 22 days) is above UpDwTicksFilterValue.
void UpDownRatioFilter(QuintaroAnalysis& mf, int16_t& skipFlag, UpDownTickRatio upDownTickRatio);

// ---- among the families ----
// Appends the file's share of gap days, in percent, to the trade-able gap list in the program folder.
void TradeAbleGapFilterCalculation(QuintaroAnalysis& mf);
// The list's path: the program folder's "windows/desktop/qt/TradeAbleFilter.csv".
QString tradeAbleFilterFile();

// Centred average of 101 closes around each day d = 100..PeriodenCounter - 50, divided by 100.
// Nothing calls it.
void CentredCloseAverageCalculation(std::span<const double> closeK, double periodenCounter,
                                    std::span<double> out);

} // namespace mainframe
