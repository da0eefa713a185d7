/*
 * Searches the loaded price history for earlier repeats of its newest days, and holds a few small
 * table helpers. The up/down detector codes each close as up, down or equal and counts what
 * followed earlier runs of today's last 2 to 10 codes. The recognizer rasterises windows of candle
 * bodies and bars into grids and scores each window against today's. The difference level is read
 * off a cumulative histogram. The code and difference series live in the analysis workspace, so
 * each call overwrites the last one's.
 */
#include "analysis/families/volume/price_pattern_research.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>

namespace families {

namespace {

// Days 0 and 1 get code 0, so patterns start on day 2.
int directionCode(const std::vector<double>& close, int i) {
    if (i < 2) return 0;
    const double c = close[size_t(i)], before = close[size_t(i - 1)];
    return c > before ? 1 : (c < before ? -1 : 0);
}

// The day codes of the pattern detector and the percent differences of the difference level, kept
// from call to call.
struct ResearchSeries {
    std::vector<int> code;
    std::vector<double> difference = std::vector<double>(kSeriesSize);
};
ResearchSeries& researchSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<ResearchSeries>();
}

void reportResearchError(QuintaroAnalysis& mf, const QString& text) {
    refuse(mf, text);
}

} // namespace

UpDownPatternResult UpDownPatternDetector(QuintaroAnalysis& mf) {
    UpDownPatternResult result;
    if (mf.UpDownPatternDetectorOnOff == 0) return result;
    mf.Message(QStringLiteral("Up Down Pattern Detector"));
    const int n = lastDay(mf.PeriodenCounter);
    std::vector<int>& code = researchSeries(mf).code;
    code.assign(size_t(n) + 1, 0);
    for (int i = 2; i <= n; ++i)
        code[size_t(i)] = directionCode(mf.CloseK, i);
    const std::vector<double>& close = mf.CloseK;
    for (int L = 2; L <= 10; ++L) {
        if (n - L + 1 < 1) continue;
        const int* today = &code[size_t(n - L + 1)];
        double ups = 0, downs = 0, equals = 0;
        // h is the last day of an earlier window. From L + 1, its first day is 2, the first coded
        // day. Up to n - L, it ends before today's window starts, so close(h + 1) exists.
        for (int h = L + 1; h <= n - L; ++h) {
            if (!std::equal(today, today + L, &code[size_t(h - L + 1)])) continue;
            const double next = close[size_t(h + 1)], now = close[size_t(h)];
            if (next > now)
                ups += 1;
            else if (next < now)
                downs += 1;
            else
                equals += 1;
        }
        const double sum = ups + downs + equals;
        if (sum == 0) continue;
        const std::pair<double, const char*> shares[] = {
            {ups / (sum / 100), "UP"}, {downs / (sum / 100), "Dw"}, {equals / (sum / 100), "EQ"}};
        // Each share must beat the rounded Best of all lengths so far, and ties keep the earlier
        // word. With 2 ups and 1 down, UP gets 2 / 0.03 = 66.67, stored as 67.
        for (const auto& [share, word] : shares)
            if (share > result.Best) {
                result.Word = QLatin1String(word);
                result.Best = static_cast<int>(vb::roundHalfEven(share));
            }
    }
    return result;
}

void PatternGrid(QuintaroAnalysis& mf, int From, int To, std::span<const double> First,
                 std::span<const double> Second, PatternGridTable& Grid) {
    for (auto& column : Grid)
        column.fill(0);
    double high = 0, low = 0, at = 0;
    mf.HighestLowestValueSearch(high, at, From, To, mf.HighK, -1);
    mf.HighestLowestValueSearch(low, at, From, To, mf.LowK, 0);
    // Each window is scaled on its own high-low range, so the grids compare shapes, not price
    // levels.
    const double range = high - low;
    int c = 0;
    // c counts columns from 1 and stops at 99.
    for (int d = From; d <= To && c + 1 < kPatternGridDays; ++d) {
        ++c;
        const bool up = mf.OpenK[size_t(d)] < mf.CloseK[size_t(d)];
        const double lower = std::min(First[size_t(d)], Second[size_t(d)]);
        const double upper = std::max(First[size_t(d)], Second[size_t(d)]);
        for (int r = 1; r < kPatternGridLevels; ++r) {
            // Row r is low + (r - 1) percent of the range, so the high itself has no row. With low
            // 10 and high 20, an up day opening at 12 and closing at 13 fills rows 21 to 31 with
            // 1.
            const double v = low + (r - 1) * range / 100;
            if (lower <= v && v <= upper) Grid[size_t(c)][size_t(r)] = up ? 1 : -1;
        }
    }
}

PatternRecognizerResult PatternRecognizer(QuintaroAnalysis& mf, int TimeSpan, double Threshold) {
    PatternRecognizerResult result;
    mf.Message(QStringLiteral("Pattern Reconizer With Time Span : ") + vb::str(TimeSpan));
    const int n = lastDay(mf.PeriodenCounter);
    if (TimeSpan < 1 || TimeSpan >= kPatternGridDays || TimeSpan > n) {
        reportResearchError(mf, QStringLiteral("Pattern Reconizer: a time span of") + vb::str(TimeSpan) +
                                    QStringLiteral(" does not fit the") + vb::str(n) +
                                    QStringLiteral(" days of the file"));
        return result;
    }
    PatternGridTable todayBody{}, todayRange{}, body{}, range{};
    PatternGrid(mf, n - TimeSpan + 1, n, mf.OpenK, mf.CloseK, todayBody);
    PatternGrid(mf, n - TimeSpan + 1, n, mf.HighK, mf.LowK, todayRange);
    result.Similarity.assign(size_t(n) + 1, 0.0);
    for (int x = TimeSpan; x <= n; ++x) {
        PatternGrid(mf, x - TimeSpan + 1, x, mf.OpenK, mf.CloseK, body);
        PatternGrid(mf, x - TimeSpan + 1, x, mf.HighK, mf.LowK, range);
        double equal = 0, unequal = 0;
        for (int c = 1; c <= TimeSpan; ++c)
            for (int r = 0; r < kPatternGridLevels; ++r) {
                (body[size_t(c)][size_t(r)] == todayBody[size_t(c)][size_t(r)] ? equal : unequal) += 1;
                (range[size_t(c)][size_t(r)] == todayRange[size_t(c)][size_t(r)] ? equal : unequal) += 1;
            }
        // Row 0 counts as equal cells too. For TimeSpan 1 there are 2 * 101 = 202 cells, so 198
        // equal cells give 98.02 percent. Day n compares today with itself and scores 100.
        result.Similarity[size_t(x)] = equal / ((equal + unequal) / 100);
    }
    // Only windows ending by n - TimeSpan + 1 are counted; later ones overlap today's window by
    // more than one day.
    for (int x = TimeSpan; x <= n - TimeSpan + 1; ++x)
        if (result.Similarity[size_t(x)] >= Threshold) ++result.Count;
    result.Name = QStringLiteral("PatternReconizerTS") + vb::str(TimeSpan) + QStringLiteral("PMA") +
                  vb::str(Threshold) + QStringLiteral("%");
    // Matches need at least six counted windows, but they are listed over all days up to n.
    if (result.Count >= 6)
        for (int x = TimeSpan; x <= n; ++x)
            if (result.Similarity[size_t(x)] >= Threshold) {
                result.Matches.push_back(x);
                mf.EmptyThreeArgumentHook(x, result.Name,
                                          QStringLiteral("Today Pattern Matches History Pattern"));
            }
    return result;
}

void PatternRecognizerRun(QuintaroAnalysis& mf) {
    PatternRecognizer(mf, 1, 98);
    PatternRecognizer(mf, 2, 95);
    PatternRecognizer(mf, 3, 91);
}

void DifferenceShareLevel(QuintaroAnalysis& mf, double& Result, std::span<const double> R,
                          std::span<const double> Q) {
    Result = 0;
    std::vector<double>& d = researchSeries(mf).difference;
    mf.DifferenceInProcentArray(d, Q, R);
    const int n = std::min(lastDay(mf.PeriodenCounter), static_cast<int>(d.size()) - 1);
    double max = 0, at = 0;
    mf.HighestLowestValueSearch(max, at, 1, mf.PeriodenCounter, d, -1);
    max = std::min(max, 10.0);
    // Without a positive highest difference the levels have no size: no histogram.
    if (n < 1 || !(max > 0)) {
        Result = 1;
        return;
    }
    std::array<double, 101> cells{};
    double days = 0;
    for (int x = 1; x <= n; ++x) {
        days += 1;
        // cells(k) counts the days reaching k hundredths of max, so the cells never rise with k. A
        // negative day reaches not even cell 0.
        for (int k = 0; k <= 100 && max / 100 * k <= d[size_t(x)]; ++k)
            cells[size_t(k)] += 1;
    }
    for (int k = 0; k <= 100; ++k)
        if (cells[size_t(k)] < days * 67 / 100) {
            Result = max / 100 * k;
            return;
        }
}

void TableColumnAppend(int Column, const QString& Value, ResearchTable& Table) {
    // A row too short for Column ends the search without storing anything.
    for (int row = 1; row <= 1000 && row < static_cast<int>(Table.size()); ++row) {
        std::vector<QString>& cells = Table[size_t(row)];
        if (Column < 0 || Column >= static_cast<int>(cells.size())) return;
        if (cells[size_t(Column)].isEmpty()) {
            cells[size_t(Column)] = Value;
            return;
        }
    }
}

void ListAppendUnique(std::vector<QString>& List, const QString& Value) {
    if (List.size() < 2 || List[1] == Value) return;
    List[1] = Value;
}

void TableDivideByTable(int From, int To, std::span<double> P, std::span<const double> Q) {
    const int last = std::min({To, static_cast<int>(P.size()) - 1, static_cast<int>(Q.size()) - 1});
    // A zero divisor leaves P(x) undivided.
    for (int x = std::max(From, 0); x <= last; ++x)
        if (Q[size_t(x)] != 0) P[size_t(x)] = P[size_t(x)] / Q[size_t(x)];
}

} // namespace families
