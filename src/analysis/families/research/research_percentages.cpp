/*
 * Turns day series into percentages and captions, compresses the loaded prices into five-day bars,
 * and exports two eight-column tables into a text file and a combined table. Each routine checks
 * its inputs first and, when they cannot be used, posts the reason through refuse and returns
 * before writing any output. Only the bar compression changes the analysis object: its
 * PeriodenCounter and its buffer series.
 */
#include "analysis/families/research/research_percentages.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace families::research {

void PercentAboveLevelCaption(QuintaroAnalysis& mf, double& Percent, std::span<const double> Values,
                              double Level, int16_t Above, int FromDay, int ToDay, QString& Caption,
                              const QString& Label, const QString& Suffix) {
    // The range is cut to the indexes Values holds, so Days counts only existing days: FromDay -5
    // and ToDay 9 over 8 values count days 0 to 7.
    const int from = std::max(FromDay, 0);
    const int to = std::min<int64_t>(ToDay, static_cast<int64_t>(Values.size()) - 1);
    if (from > to) {
        refuse(mf, QStringLiteral("Percent Above Level : no day from") + vb::str(FromDay) +
                       QStringLiteral(" to") + vb::str(ToDay) + QStringLiteral(", nothing to divide by"));
        return;
    }
    double Days = 0, Hits = 0;
    for (int x = from; x <= to; ++x) {
        Days += 1;
        const double v = Values[static_cast<size_t>(x)];
        if ((Above == -1 && v > Level) || (Above == 0 && v <= Level)) Hits += 1;
    }
    // Days is at least 1 here, so the division is defined; 3 hits in 12 days give 3 / 0.12 = 25.
    Percent = Hits / (Days / 100);
    if (Percent == 0) Percent = 1;
    Caption = Label + QStringLiteral(" : ") + vb::str(Percent) + Suffix;
}

void RatioPercentCaption(QuintaroAnalysis& mf, double& Percent, double Base, double PartValue,
                         QString& Caption, const QString& Prefix, const QString& Suffix) {
    if (Base == 0) {
        refuse(mf, QStringLiteral("Ratio Percent : a base of 0, nothing to divide by"));
        return;
    }
    // Base 200 and PartValue 50 give 50 / 2 = 25; a PartValue of 300 gives 150, which is shown as
    // 100.
    Percent = PartValue / (Base / 100);
    if (Percent > 100) Percent = 100;
    if (Percent == 0) Percent = 1;
    Caption = Prefix + vb::str(vb::roundHalfEven(Percent, 2)) + Suffix;
}

void WindowPercentSum(QuintaroAnalysis& mf, double Span, std::span<const double> Values, double& Result,
                      double Day) {
    // The negated test refuses a NaN Span as well as 0 or a negative one.
    if (!(Span >= 1)) {
        refuse(mf, QStringLiteral("Window Percent Sum : a span below 1, nothing to divide by"));
        return;
    }
    // Too few days for a full window, a Day past the series, or a Day or Span that is not whole
    // all return quietly and leave Result untouched.
    if (Day < Span) return;
    const double last = static_cast<double>(Values.size()) - 1;
    if (Day > last || Day != std::floor(Day) || Span != std::floor(Span)) return;
    double sum = 0;
    const auto d = static_cast<int64_t>(Day);
    const auto s = static_cast<int64_t>(Span);
    for (int64_t k = 0; k < s; ++k)
        sum += Values[static_cast<size_t>(d - k)];
    // Span 3 at Day 5 with Values 3 to 5 holding 1, 2 and 3 gives 6 / 0.03 = 200.
    Result = sum / (Span / 100);
}

void FiveDayBarCompression(QuintaroAnalysis& mf, int16_t OnOff, int Start, int End, int Step,
                           const PriceSeriesRefs& Series) {
    if (OnOff == 0) return;
    if (Step == 0) {
        refuse(mf, QStringLiteral("Five Day Bars : a step of 0 never ends, no bars built"));
        return;
    }
    // Start 5, End 23 and Step 5 give 18 / 5 + 1 = 4 passes, at x = 5, 10, 15 and 20; a step
    // pointing away from End gives 0 passes.
    const int64_t passes =
        (Step > 0 ? End >= Start : End <= Start) ? (static_cast<int64_t>(End) - Start) / Step + 1 : 0;
    const int64_t lastX = Start + (passes - 1) * static_cast<int64_t>(Step);
    const int64_t lastIndex = std::min<int64_t>(Series.lastIndex(), mainframe::kPriceArraySize - 1);
    // lastX is the last x actually read (20 in the example above, not End). Each bar reads days x
    // - 4 to x, so every x must lie between 4 and the last index held.
    if (passes > 0 && (std::min<int64_t>(Start, lastX) < 4 || std::max<int64_t>(Start, lastX) > lastIndex)) {
        refuse(mf, QStringLiteral("Five Day Bars : the walk leaves the loaded days, no bars built"));
        return;
    }
    const auto bars = static_cast<size_t>(passes);
    // The bars go into local arrays first because Series is both their source and, after it is
    // cleared, their destination; index 0 is left unused so bar n sits at index n.
    std::vector<double> date(bars + 1), open(bars + 1), high(bars + 1), low(bars + 1), close(bars + 1),
        volume(bars + 1);
    for (size_t n = 1; n <= bars; ++n) {
        const auto x = static_cast<size_t>(Start + static_cast<int64_t>(n - 1) * Step);
        date[n] = Series.DatumK[x];
        open[n] = Series.OpenK[x - 4];
        double h = -999999999, l = 999999999, v = 0;
        for (size_t d = x - 4; d <= x; ++d) {
            if (Series.HighK[d] > h) h = Series.HighK[d];
            if (Series.LowK[d] < l) l = Series.LowK[d];
            v += Series.VolumeK[d];
        }
        high[n] = h;
        low[n] = l;
        close[n] = Series.CloseK[x];
        volume[n] = v;
    }
    mf.PeriodenCounter = static_cast<double>(bars);
    const PriceSeriesRefs buffer = mf.bufferSeries();
    Series.clear();
    buffer.clear();
    for (size_t m = 1; m <= bars; ++m) {
        // y runs from the last bar built back to the first: with 4 bars, index 1 gets the bar of x
        // = 20 and index 4 gets the bar of x = 5.
        const size_t y = bars + 1 - m;
        for (const PriceSeriesRefs* s : {&Series, &buffer}) {
            s->DatumK[m] = date[y];
            s->OpenK[m] = open[y];
            s->HighK[m] = high[y];
            s->LowK[m] = low[y];
            s->CloseK[m] = close[y];
            s->VolumeK[m] = volume[y];
        }
    }
}

void LongShortTableExport(QuintaroAnalysis& mf, const ResearchTable& LongTable,
                          const ResearchTable& ShortTable, int Rows, const QString& FilePath,
                          ResearchTable& Combined) {
    // Row 0 and column 0 are never read, so a table holds firstCount - 1 rows; columns 1 to 8 need
    // 9 column slots, and Combined needs 17 slots for columns 1 to 16.
    const int held = std::min({LongTable.firstCount(), ShortTable.firstCount(), Combined.firstCount()}) - 1;
    if (Rows > held || LongTable.secondCount() < 9 || ShortTable.secondCount() < 9 ||
        Combined.secondCount() < 17) {
        refuse(mf, QStringLiteral("Long Short Table Export : the tables do not hold") + vb::str(Rows) +
                       QStringLiteral(" rows of eight columns, nothing written"));
        return;
    }
    QString text;
    for (const char* side : {"L", "S"})
        for (int c = 1; c <= 8; ++c)
            text += u'S' + QString::number(c) + QLatin1String(side) + u',';
    text += QStringLiteral("\r\n");
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= 8; ++c) {
            text += vb::str(vb::roundHalfEven(LongTable.value(r, c), 2)) + u',';
            Combined.set(r, c, LongTable.value(r, c));
        }
        for (int c = 1; c <= 8; ++c) {
            text += vb::str(vb::roundHalfEven(ShortTable.value(r, c), 2)) + u',';
            Combined.set(r, 8 + c, ShortTable.value(r, c));
        }
        text += QStringLiteral("\r\n");
    }
    // The extra CRLF after the last row's own CRLF gives the closing empty line.
    writeStudyText(mf, FilePath, text + QStringLiteral("\r\n"));
}

} // namespace families::research
