/*
 * Runs the price-file filters in three stages: before loading, after loading and among the
 * families. Before loading, the filters test the file name and the ticker info table. After
 * loading, the history is cut to a date or a day count, and the file is then checked on its day
 * count, newest date, prices, zero values, gaps, turnover and up/down ratio. Among the families,
 * the gap-day share is written to a file and drawn as a line. Each group entry point sets skipFlag
 * to 0, clears the stored reason and calls its filters in order, stopping at the first that sets
 * -1. Day positions arrive as Doubles and become indexes through dayIndex, and reads outside an
 * array give 0. The reason and the scratch vectors live in the workspace's PriceFilterBuffers
 * part, so they persist from call to call on the same QuintaroAnalysis.
 */
#include "analysis/run/price_filters.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace mainframe {

namespace {

// An index of the price arrays as the runtime forms it from a Double (halves to even).
int64_t dayIndex(double day) {
    // For example, 2.5 becomes 2 and 3.5 becomes 4.
    return vb::toWhole(day);
}

bool inside(std::span<const double> a, int64_t i) {
    return i >= 0 && i < static_cast<int64_t>(a.size());
}

// The element at a day, 0 outside the array.
double at(std::span<const double> a, double day) {
    const int64_t i = dayIndex(day);
    return inside(a, i) ? a[static_cast<size_t>(i)] : 0.0;
}

vb::DateSerial dateOnly(vb::DateSerial date) {
    // Drops the time-of-day fraction so that dates compare by whole day.
    return std::trunc(date);
}

// The runtime's counted loop over Doubles: day = from, from + 1, ... while day <= to. `body` answers
// false to leave the loop.
template <class Body> void forEachDay(double from, double to, Body body) {
    // Also returns at once for a NaN bound, because every comparison with NaN is false.
    if (!(from <= to)) return;
    // Capping at 1e15 keeps the cast to int64_t in range for a huge span. For example, from 1 to
    // 3.7 gives floor(2.7) = 2, so days 1, 2 and 3 run.
    const auto steps = static_cast<int64_t>(std::min(std::floor(to - from), 1e15));
    for (int64_t k = 0; k <= steps; ++k)
        if (!body(from + static_cast<double>(k))) return;
}

// Columns of the ticker info table are numbered 1 to 11.
const QString& tickerInfoCell(const QuintaroAnalysis& mf, double row, int column) {
    // Rows outside the table return this static empty text, so callers can keep the result as a
    // const reference. The column is not range-checked and must lie within a row's cells.
    static const QString empty;
    const int64_t r = dayIndex(row);
    if (r < 0 || r >= static_cast<int64_t>(mf.TickerInfoTable.size())) return empty;
    return mf.TickerInfoTable[static_cast<size_t>(r)][static_cast<size_t>(column - 1)];
}

// What the filters keep from file to file: the days a cut keeps and the trade-able gap line.
struct PriceFilterBuffers {
    // Scratch for DataPeriodesToAnalyse, cleared for each series and reused from file to file.
    std::vector<double> window;
    // Reassigned by each call to TradeAbleGapFilterCalculation.
    std::vector<double> line;
    // The last reason a filter gave; callers read it through leftOutReason.
    LeftOutReason reason;
};

LeftOutReason& reasonOf(QuintaroAnalysis& mf) {
    // Lives in the same workspace part as the buffers, so a reason set by a filter is still there
    // when the caller reads it afterwards.
    return mf.workspace().part<PriceFilterBuffers>().reason;
}

void clearReason(QuintaroAnalysis& mf) {
    LeftOutReason& reason = reasonOf(mf);
    // A reason with text is reset to its defaults, which empties the text and sets followed to
    // false.
    if (!reason.text.isEmpty()) reason = {};
}

} // namespace

const LeftOutReason& leftOutReason(QuintaroAnalysis& mf) {
    return reasonOf(mf);
}

// ---- before loading ----

void FilterBeforeLoadMainControl(QuintaroAnalysis& mf, int16_t& skipFlag) {
    // Each file starts as kept and with no reason, so nothing from the previous file carries over.
    skipFlag = 0;
    clearReason(mf);
    TickerContainsStringFilter(mf, mf.PLPDTickerContainsStringFilterOnOff, skipFlag, mf.aFileName);
    // The index lookup runs only when the name filter kept the file.
    if (skipFlag != -1) TickerMemberOfIndexFilter(mf, mf.PLPDTickerMustBeMemberOfIndexFilterOnOff, skipFlag);
}

void TickerContainsStringFilter(QuintaroAnalysis& mf, int16_t OnOff, int16_t& skipFlag,
                                const QString& fileName) {
    if (OnOff == 0) return;
    mf.Message("Pre Load Price Data Ticker Contains String Filter calculation ...");
    const QString& text = mf.PLPDTickerContainsStringFilterValue;
    if (text.isEmpty() || fileName.contains(text, Qt::CaseSensitive)) skipFlag = -1;
    mf.Message("Pre Load Price Data Ticker Contains String Filter calculation, completed");
}

void TickerMemberOfIndexFilter(QuintaroAnalysis& mf, int16_t OnOff, int16_t& skipFlag) {
    if (OnOff == 0) return;
    mf.Message("PLPD Ticker Must Be Member of Index Filter calculation ...");
    QString information;
    double row = 0;
    // row comes back as 0 when no ticker matched. information is filled but not read here.
    LookUpTickerInfo(mf, information, mf.aFileName, mf.HS, row);
    // The matched row's column 7 must equal the filter value exactly, with case counted. No match
    // (row 0) also leaves the file out.
    if (!(row != 0 && tickerInfoCell(mf, row, 7) == mf.PLPDTickerMustBeMemberOfIndexFilterValue))
        skipFlag = -1;
    mf.Message("PLPD Ticker Must Be Member of Index Filter calculation, completed");
}

void LookUpTickerInfo(QuintaroAnalysis& mf, QString& information, const QString& fileName,
                      const QString& delimiter, double& row) {
    row = 0;
    // The placeholders are appended to whatever information already holds. A match later clears
    // the text and refills it from the row.
    for (int i = 0; i < kTickerInfoColumns; ++i)
        information += "NO DATA FOUND" + delimiter;
    // Drops the last four characters, so "ABC.csv" gives "ABC". A name shorter than four
    // characters gives an empty ticker.
    const QString ticker = fileName.left(std::max<qsizetype>(fileName.size() - 4, 0)).toUpper();
    // Walks rows 1 to TickerInfoRowCount and stops at the first match, so with duplicate tickers
    // the lowest row wins. Rows past the table read as empty cells.
    forEachDay(1, mf.TickerInfoRowCount, [&](double r) {
        if (tickerInfoCell(mf, r, 2).toUpper() != ticker) return true;
        information.clear();
        for (int c = 1; c <= kTickerInfoColumns; ++c)
            information += tickerInfoCell(mf, r, c) + delimiter;
        row = r;
        return false;
    });
}

// ---- after loading ----

void ChartDateScrollMainControl(QuintaroAnalysis& mf, double loadedDays) {
    mf.Message("Chart Date Scroll Main Control calculation ...");
    // With fewer than 20 days the scroll bars keep their earlier settings.
    if (loadedDays >= 20) {
        // Both values are rounded and clamped to int's range. For example, 250 days gives a
        // maximum of 250 and a large change of 12.5, which rounds half to even to 12.
        const int maximum = static_cast<int>(std::clamp<int64_t>(vb::toWhole(loadedDays), 0, INT32_MAX));
        const int largeChange =
            static_cast<int>(std::clamp<int64_t>(vb::toWhole(loadedDays / 20), 0, INT32_MAX));
        mf.setChartScroll(maximum, largeChange);
    }
    mf.Message("Chart Date Scroll Main Control calculation, completed");
}

void EndChartDateAndPeriodsFilter(QuintaroAnalysis& mf, int16_t& skipFlag) {
    skipFlag = 0;
    clearReason(mf);
    ManualPredictionDate(mf, skipFlag);
    // The day-count cut runs only on a kept file, and after the date cut, so it counts back from
    // the chosen date.
    if (skipFlag != -1) DataPeriodesToAnalyse(mf);
}

void ManualPredictionDate(QuintaroAnalysis& mf, int16_t& skipFlag) {
    if (mf.ManualPredictionDateOnOff == 0) return;
    mf.Message("Manual Prediction Date calculation ...");
    // The file starts as left out, and a match resets the flag to 0.
    skipFlag = -1;
    const double count = mf.PeriodenCounter;
    const vb::DateSerial wanted = dateOnly(mf.ManualPredictionDateValue);
    // From both ends towards the middle.
    forEachDay(1, count, [&](double c) {
        // Step c tests day c from the front and then day count - c + 1 from the back, and stops at
        // the first hit. The hit nearest either end wins, with the front preferred in a tie; for
        // count 10, step 1 tests days 1 and 10 and step 2 tests days 2 and 9. PeriodenCounter
        // becomes the hit day, which drops all later days.
        if (dateOnly(at(mf.DatumK, c)) == wanted) {
            mf.PeriodenCounter = c;
            skipFlag = 0;
        } else if (dateOnly(at(mf.DatumK, count - c + 1)) == wanted) {
            mf.PeriodenCounter = count - c + 1;
            skipFlag = 0;
        }
        return skipFlag != 0;
    });
    if (skipFlag == -1) mf.Message("Manual Prediction Date calculation, completed");
}

void DataPeriodesToAnalyse(QuintaroAnalysis& mf) {
    if (mf.PeriodenToAnalyseOnOff == 0) return;
    // For example, PeriodenCounter 500 with PeriodenToAnalyse 200 gives 301, so days 301 to 500
    // are kept. When the history is no longer than the wanted count, first is 0 or less and
    // nothing is cut.
    const double first = mf.PeriodenCounter - mf.PeriodenToAnalyse + 1;
    if (!(first > 0)) return;
    mf.Message("Data periodes to analyse calculation ...");
    std::array<std::vector<double>*, 6> series = {&mf.DatumK, &mf.OpenK,  &mf.HighK,
                                                  &mf.LowK,   &mf.CloseK, &mf.VolumeK};
    // The days kept, read out before any is written.
    std::vector<double>& window = mf.workspace().part<PriceFilterBuffers>().window;
    // Past what the loader may have written every element is zero already.
    const size_t nonZeroEnd = mf.workingSeries().nonZeroEnd(mf.PeriodenCounter);
    // Ends as the count for the last series. Every series walks the same days, so the count is the
    // same for each, and it becomes the new PeriodenCounter.
    size_t copied = 0;
    for (std::vector<double>* s : series) {
        window.clear();
        copied = 0;
        forEachDay(first, mf.PeriodenCounter, [&](double x) {
            ++copied;
            // Stops collecting once the count would reach the series' size, so the window plus
            // slot 0 always fits and the copy below stays inside the vector.
            if (copied < s->size()) window.push_back(at(*s, x));
            return true;
        });
        // They move to day 1 on; every other element becomes 0.
        if (s->empty()) continue;
        (*s)[0] = 0;
        // rest points just past the moved values. From there up to nonZeroEnd, clamped to the
        // size, the old values become 0; keeping 200 of 500 days clears days 201 to 500.
        const auto rest = std::copy(window.begin(), window.end(), s->begin() + 1);
        const auto end = s->begin() + static_cast<std::ptrdiff_t>(std::min(nonZeroEnd, s->size()));
        if (rest < end) std::fill(rest, end, 0.0);
    }
    mf.PeriodenCounter = static_cast<double>(copied);
    mf.Message("Data periodes to analyse calculation, completed");
}

void AfterLoadPriceDataFilters(QuintaroAnalysis& mf, int16_t& skipFlag, UpDownTickRatio upDownTickRatio) {
    skipFlag = 0;
    clearReason(mf);
    // Each filter that is switched on first resets skipFlag to 0, so each check below sees only
    // that filter's verdict.
    PeriodenCounterFilter(mf, mf.ALPDPeriodenCounterMinimumFilterOnOff, QStringLiteral("Minimum"),
                          mf.PeriodenCounter, mf.ALPDPeriodenCounterMinimumFilterValue, skipFlag);
    if (skipFlag == -1) return;
    PeriodenCounterFilter(mf, mf.ALPDPeriodenCounterMaximumFilterOnOff, QStringLiteral("Maximum"),
                          mf.PeriodenCounter, mf.ALPDPeriodenCounterMaximumFilterValue, skipFlag);
    if (skipFlag == -1) return;
    NewestDataDateValidationFilter(mf, mf.ALPDNewestDataDateValidationFilterOnOff, skipFlag);
    if (skipFlag == -1) return;
    JunkPriceFilterCalculation(mf, mf.ALPDJunkPriceMaximumFilterOnOff, mf.ALPDJunkPriceMaximumFilterValue,
                               mf.CloseK, mf.PeriodenCounter, QStringLiteral("IfBiggerSkip"), skipFlag);
    if (skipFlag == -1) return;
    JunkPriceFilterCalculation(mf, mf.ALPDJunkPriceMinimumFilterOnOff, mf.ALPDJunkPriceMinimumFilterValue,
                               mf.CloseK, mf.PeriodenCounter, QStringLiteral("IfSmallerSkip"), skipFlag);
    if (skipFlag == -1) return;
    // Pairs each switch with its series, so one loop tests open, high, low and close, in that
    // order, over days 1 to PeriodenCounter.
    const std::pair<int16_t, const std::vector<double>*> zeroFilters[] = {
        {mf.ALPDOpenKZeroValueFilterOnOff, &mf.OpenK},
        {mf.ALPDHighKZeroValueFilterOnOff, &mf.HighK},
        {mf.ALPDLowKZeroValueFilterOnOff, &mf.LowK},
        {mf.ALPDCloseKZeroValueFilterOnOff, &mf.CloseK},
    };
    for (const auto& [onOff, values] : zeroFilters) {
        ArrayZeroValueFilter(mf, onOff, *values, 1, mf.PeriodenCounter, skipFlag);
        if (skipFlag == -1) return;
    }
    // The gap check reads its own switch and limit from mf instead of taking them as arguments.
    TradeAbleGapFilterCheck(mf, skipFlag);
    if (skipFlag == -1) return;
    VolumeFilterCalculation(mf, mf.ALPDVolumeFilterOnOff, mf.VolumeK, mf.ALPDFilterVolumeTimeSpan,
                            mf.ALPDTransactionBlockInPointsFilterValue,
                            mf.ALPDTBIPMustBeLessThanXProFromAvrgVolume, skipFlag);
    if (skipFlag == -1) return;
    UpDownRatioFilter(mf, skipFlag, upDownTickRatio);
}

void PeriodenCounterFilter(QuintaroAnalysis& mf, int16_t OnOff, const QString& kind, double periodenCounter,
                           double limit, int16_t& skipFlag) {
    if (OnOff == 0) return;
    mf.Message(kind + " Perioden Counter Filter calculation ...");
    skipFlag = 0;
    // kind is compared as exact text. Any other text matches neither line, so the file is kept.
    if (kind == "Minimum" && periodenCounter < limit) skipFlag = -1;
    if (kind == "Maximum" && periodenCounter > limit) skipFlag = -1;
    mf.Message(kind + " Perioden Counter Filter calculation, completed");
}

void NewestDataDateValidationFilter(QuintaroAnalysis& mf, int16_t OnOff, int16_t& skipFlag) {
    if (OnOff == 0) return;
    mf.Message("After Load Price Data Newest Data Date Valiation calculation ...");
    skipFlag = 0;
    // Compares the newest loaded day's date with the filter value by whole day. A day outside the
    // array reads as 0.
    if (dateOnly(at(mf.DatumK, mf.PeriodenCounter)) != dateOnly(mf.ALPDNewestDataDateValidationFilterValue)) {
        const QString text = "Newest Date Data does not match the filter value. " + mf.CurrentPriceFilePath;
        // The rejection is appended to the error file, shown, and stored with followed set to
        // true.
        mf.FileOpenForAppend(mf.ErrorFileName, text);
        mf.Message(text);
        skipFlag = -1;
        reasonOf(mf) = {text, true};
    }
    mf.Message("After Load Price Data Newest Data Date Valiation calculation, completed");
}

void JunkPriceFilterCalculation(QuintaroAnalysis& mf, int16_t OnOff, double value,
                                std::span<const double> closeK, double periodenCounter, const QString& kind,
                                int16_t& skipFlag) {
    if (OnOff == 0) return;
    mf.Message("After load price data Junk Price Filter calculation ...");
    skipFlag = 0;
    // Tests only the newest close. A PeriodenCounter outside the array reads as 0.
    const double newest = at(closeK, periodenCounter);
    if (kind == "IfBiggerSkip" && newest > value) skipFlag = -1;
    if (kind == "IfSmallerSkip" && newest < value) skipFlag = -1;
    mf.Message("After load price data Junk Price Filter calculation, completed");
}

void ArrayZeroValueFilter(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> series, double from,
                          double to, int16_t& skipFlag) {
    if (OnOff == 0) return;
    skipFlag = 0;
    mf.Message("Array Zero Value Filter calculation ...");
    // Stops at the first zero. For days 1 to 3 holding 5, 0 and 7, it stops at day 2 with -1.
    forEachDay(from, to, [&](double d) {
        if (at(series, d) != 0) return true;
        skipFlag = -1;
        return false;
    });
    mf.Message("Array Zero Value Filter calculation, completed");
}

void TradeAbleGapFilterCheck(QuintaroAnalysis& mf, int16_t& skipFlag) {
    if (mf.TradeAbleProMethodeGapFilterOnOff == 0) return;
    CentralCalculation& cc = mf.calculation();
    double totalMove = 0, gapUp = 0, gapDown = 0;
    // Clamped to CloseK's last index. HighK and LowK must be at least as long, because they are
    // indexed over the same days.
    const int64_t last =
        std::min<int64_t>(dayIndex(mf.PeriodenCounter), static_cast<int64_t>(mf.CloseK.size()) - 1);
    // Starts at day 2 because each day is compared with the day before it.
    for (int64_t d = 2; d <= last; ++d) {
        const double previousClose = mf.CloseK[d - 1];
        // A zero previous close would be a divisor in the percent terms, so that day adds nothing.
        if (previousClose == 0) continue;
        // Moves are in percent of the previous close, so a close of 100 followed by 103 adds 3. A
        // gap up is a low above the previous day's high, and a gap down is a high below the
        // previous day's low.
        cc.ADD(totalMove, std::abs(mf.CloseK[d] - previousClose) / (previousClose / 100));
        if (mf.LowK[d] > mf.HighK[d - 1])
            cc.ADD(gapUp, (mf.LowK[d] - mf.HighK[d - 1]) / (previousClose / 100));
        if (mf.HighK[d] < mf.LowK[d - 1])
            cc.ADD(gapDown, (mf.LowK[d - 1] - mf.HighK[d]) / (previousClose / 100));
    }
    // Without any close-to-close movement the share stays 0.
    double gapShare = 0;
    // The gap sum as a percent of all movement: a total of 50 with gaps of 5 gives 5 / 0.5 = 10.
    cc.DivisionCalc(gapUp + gapDown, totalMove / 100, gapShare);
    if (gapShare > mf.TradeAbleProMethodeFilterValue) skipFlag = -1;
}

void VolumeFilterCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> volumeK,
                             double timeSpanInProcent, double transactionBlock, double limitInProcent,
                             int16_t& skipFlag) {
    if (OnOff == 0) return;
    mf.Message("Volume Filter calculation ...");
    skipFlag = 0;
    CentralCalculation& cc = mf.calculation();
    // The span's day count as a percent of the loaded days: 500 days at 10 percent gives 50.
    const double n = vb::roundHalfEven(mf.PeriodenCounter / 100 * timeSpanInProcent);
    // Days before the arrays trade nothing: a span from a profile far beyond the history starts at
    // the last of them, so the loop never runs longer than the arrays.
    double first = mf.PeriodenCounter - n + 1;
    // Raises the start by whole days into the range above -2 and at most -1, so -10 becomes -1 and
    // -7.5 becomes -1.5. The days below index 0 read as 0 through at.
    if (first < -1) first += std::floor(-1 - first);
    double turnover = 0;
    forEachDay(first, mf.PeriodenCounter, [&](double d) {
        // Each day's turnover is its volume times its close, summed over the span.
        cc.ADD(turnover, at(volumeK, d) * at(mf.CloseK, d));
        return true;
    });
    // A span that rounds to no day, or no turnover at all, leaves average and share at 0.
    double average = 0;
    // Divides by n, not by the number of days summed, which is smaller when the start was raised
    // above.
    cc.DivisionCalc(turnover, n, average);
    double blockShare = 0;
    // The block as a percent of the average: a block of 5000 against an average of 100000 gives 5.
    cc.DivisionCalc(transactionBlock, average / 100, blockShare);
    if (blockShare > limitInProcent) skipFlag = -1;
    mf.Message("Volume Filter calculation, completed");
}

void UpDownRatioFilter(QuintaroAnalysis& mf, int16_t& skipFlag, UpDownTickRatio upDownTickRatio) {
    if (mf.UpDwTicksFilterOnOff == 0) return;
    skipFlag = 0;
    double ratio = 0;
    // Without a callback the ratio stays 0, and the file passes unless UpDwTicksFilterValue is
    // negative.
    if (upDownTickRatio) upDownTickRatio(mf, ratio);
    if (ratio > mf.UpDwTicksFilterValue) {
        skipFlag = -1;
        const QString text =
            "Up Down Ratio Filter Applied; Up Dw Ratio : " + vb::str(vb::roundHalfEven(ratio, 2)) + "%";
        mf.Message(text);
        reasonOf(mf) = {text, false};
    }
}

// ---- among the families ----

QString tradeAbleFilterFile() {
    return platform::programPath("c:\\windows\\desktop\\qt\\TradeAbleFilter.csv");
}

void TradeAbleGapFilterCalculation(QuintaroAnalysis& mf) {
    if (mf.TradeAbleProMethodeGapFilterOnOff == 0) return;
    const int64_t last =
        std::min<int64_t>(dayIndex(mf.PeriodenCounter), static_cast<int64_t>(mf.CloseK.size()) - 1);
    double gapUpDays = 0, gapDownDays = 0;
    for (int64_t d = 2; d <= last; ++d) {
        // Counts gap days, not their size, unlike TradeAbleGapFilterCheck.
        if (mf.LowK[d] > mf.HighK[d - 1]) gapUpDays += 1;
        if (mf.HighK[d] < mf.LowK[d - 1]) gapDownDays += 1;
    }
    // A single day has no day before it: the share stays 0.
    double share = 0;
    // Gap days as a percent of the PeriodenCounter - 1 days that have a day before them: 12 gap
    // days over 101 days gives 12 / 1 = 12.
    mf.calculation().DivisionCalc(gapUpDays + gapDownDays, (mf.PeriodenCounter - 1) / 100, share);
    // One line per file, written even when nothing is drawn below.
    mf.FileOpenForAppend(tradeAbleFilterFile(), mf.aFileName + mf.HS + vb::str(share));
    // Drawing needs a painter and at least day 1 inside the arrays.
    if (!mf.seriesLinePainter || last < 1) return;

    // A flat line at the share's height on a 0 to 100 scale: days 1 and 2 hold the scale's ends.
    std::vector<double>& line = mf.workspace().part<PriceFilterBuffers>().line;
    // Sized to last + 1, so indexes 0 to last exist. A share of 12 gives 0, 0, 100, 12, 12 and so
    // on, and because drawing starts at day 4, only the flat part shows.
    line.assign(static_cast<size_t>(last) + 1, share);
    line[0] = 0;
    line[1] = 0;
    if (last >= 2) line[2] = 100;
    mainframe::SeriesLineDrawing drawing;
    drawing.screen = &mf.ScreenIndicator;
    // Widens the scale by RightEdgeFreeSpace percent of the days, which leaves free space to the
    // right of the line.
    drawing.scaleWidth = mf.PeriodenCounter + mf.PeriodenCounter / 100 * mf.RightEdgeFreeSpace;
    drawing.scaleSeries = line;
    drawing.scaleFrom = 1;
    drawing.scaleTo = mf.PeriodenCounter;
    drawing.drawFrom = 4;
    drawing.drawTo = mf.PeriodenCounter;
    drawing.series = line;
    drawing.colorNumber = 14;
    mf.seriesLinePainter(drawing);
}

void CentredCloseAverageCalculation(std::span<const double> closeK, double periodenCounter,
                                    std::span<double> out) {
    // Runs from day 100 to 50 days before the last, so that every window d - 50 to d + 50 lies
    // within the history. Indexes outside out are not written.
    forEachDay(100, periodenCounter - 50, [&](double d) {
        double sum = 0;
        forEachDay(d - 50, d + 50, [&](double k) {
            sum += at(closeK, k);
            return true;
        });
        const int64_t i = dayIndex(d);
        if (i >= 0 && i < static_cast<int64_t>(out.size())) out[static_cast<size_t>(i)] = sum / 100;
        return true;
    });
}

} // namespace mainframe
