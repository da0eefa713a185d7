/*
 * Builds test outputs from the loaded price days 1 to N: study files rewritten whole through
 * writeStudyFile, and drawings on ScreenMain through PaintMultiLine with the arguments of
 * loadedDaysArgs. The eye trainer runs in two steps. EyeTrainerMoveExport writes pairs of dates to
 * its file, and EyeTrainerReplay reads them back and calls the caller's main control for each
 * date. Each routine reports bad input through refuse.
 */
#include "analysis/families/research/research_test_exports.h"
#include "analysis/chart/series_painter.h"
#include "analysis/families/research/research_table.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families::research {

namespace {

constexpr int kEyeTrainerEntries = 1000;

// The loaded days 1..N, kept inside the price arrays.
int loadedDays(const QuintaroAnalysis& mf) {
    return periodsHeld(mf);
}

// A painter call on ScreenMain over days 1 to N, scaled on `scale` over the same days without free
// space.
PaintMultiLineArgs loadedDaysArgs(QuintaroAnalysis& mf, int N, std::span<const double> scale) {
    PaintMultiLineArgs a;
    a.RefScreen = &mf.ScreenMain;
    // The scale reaches RightEdgeFreeSpace percent of N past the last day: N = 200 with 10 gives
    // 220.
    a.RefScaleWidth = N + N / 100.0 * mf.RightEdgeFreeSpace;
    a.RefScaleArray = scale;
    a.RefScaleFrom = 1;
    a.RefScaleTo = N;
    a.RefAutoScaleOnOff = -1;
    a.RefDrawFrom = 1;
    a.RefDrawTo = N;
    a.RefDrawStep = 1;
    return a;
}

// The formatted date passes through a number, so the file holds what vb::str writes for that
// number rather than the formatted text.
QString yyyymmddNumber(double date) {
    return vb::str(vb::val(vb::formatDate(date, QStringLiteral("yyyymmdd"))));
}

} // namespace

void EyeTrainerMoveExport(QuintaroAnalysis& mf) {
    const double span = mf.MoveTimeSpan;
    // The negated test also turns away a NaN span, and a span beyond the price arrays is refused
    // before any index is formed.
    if (!(span >= 1) || span != std::floor(span) || span > mainframe::kPriceArraySize) {
        refuse(mf, QStringLiteral("Eye Trainer : MoveTimeSpan must be a whole number of days of at least 1"));
        return;
    }
    const int s = static_cast<int>(span);
    const int N = loadedDays(mf);
    QStringList lines;
    for (int i = 1; i + s <= N; ++i) {
        for (int j = 1; j <= s; ++j) {
            double Move = 0;
            const double c = mf.CloseK[static_cast<size_t>(i)];
            // Move is the fall in percent from the start close: 100 to 97 gives 3. A start close
            // of 0 leaves it 0, so that day never records.
            if (c != 0) Move = (c - mf.CloseK[static_cast<size_t>(i + j)]) / (c / 100);
            if (Move > mf.MoveDelta) {
                lines << yyyymmddNumber(mf.DatumK[static_cast<size_t>(i)]) + mf.HS +
                             yyyymmddNumber(mf.DatumK[static_cast<size_t>(i + s)]);
                // With the loop's ++i the next start is i + s + 1. With s = 5 and a fall found
                // after day 10, days 10 and 15 are recorded and the search goes on at day 16.
                i += s;
                break;
            }
        }
    }
    writeStudyFile(mf, eyeTrainerFilePath(), lines);
}

int EyeTrainerReplay(QuintaroAnalysis& mf, const std::function<void()>& mainControl) {
    const QString path = eyeTrainerFilePath();
    QByteArray bytes;
    const platform::FileRead read =
        platform::readFileBytes(path, bytes, platform::tableFileLimit(kPriceSeriesUpperBound + 1));
    if (!read) {
        refuse(mf, read.tooLarge() ? read.refusal
                                   : QStringLiteral("Eye Trainer file missing or unreadable : ") + path);
        return 0;
    }
    std::vector<std::pair<double, double>> moves;
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view item;
    // Only a text of exactly eight characters is parsed; any other length leaves ok false and ends
    // the reading.
    auto readDate = [&](double& date) {
        bool ok = false;
        const QString text = itemText(item);
        date = text.size() == 8 ? vb::dateFromYyyymmdd(text, &ok) : 0;
        return ok;
    };
    while (reader.next(item)) {
        // An empty last item, as after a final line end, ends the list without a refusal.
        if (item.empty() && reader.atEnd()) break;
        // Checked before a pair is read, so the refusal comes only when a 1001st pair begins.
        if (moves.size() == kEyeTrainerEntries) {
            refuse(mf,
                   QStringLiteral("Eye Trainer file holds more than 1000 moves, the rest is not replayed"));
            break;
        }
        double start = 0, end = 0;
        bool ok = readDate(start);
        if (ok && !reader.next(item)) {
            refuse(mf,
                   QStringLiteral("Eye Trainer file ends without the end date of its last move : ") + path);
            break;
        }
        ok = ok && readDate(end);
        if (!ok) {
            refuse(mf, QStringLiteral("Eye Trainer file unreadable after move") +
                           vb::str(static_cast<double>(moves.size())) + QStringLiteral(" : ") + path);
            break;
        }
        moves.emplace_back(start, end);
    }
    // Every pair is read before any run, so a fault in the file still replays the pairs before it.
    for (const auto& [start, end] : moves) {
        mf.ManualPredictionDateOnOff = 1;
        mf.ManualPredictionDateValue = start;
        mainControl();
        mf.ManualPredictionDateValue = end;
        mainControl();
    }
    return static_cast<int>(moves.size());
}

void SignalMarkerLevels(double Day, std::span<double> MarkerLow, std::span<double> MarkerHigh,
                        std::span<const double> Prices) {
    // A negative Day or one beyond Prices changes nothing; each marker is written only where its
    // own span holds the index.
    const int64_t d = vb::toWhole(Day);
    if (d < 0) return;
    const auto i = static_cast<size_t>(d);
    if (i >= Prices.size()) return;
    if (i < MarkerLow.size()) MarkerLow[i] = 0.97 * Prices[i];
    if (i < MarkerHigh.size()) MarkerHigh[i] = 0.99 * Prices[i];
}

void MirroredPriceExport(QuintaroAnalysis& mf) {
    const int N = loadedDays(mf);
    if (N < 1) {
        refuse(mf, QStringLiteral("Mirrored Price Export : no loaded days"));
        return;
    }
    double Top = 0, Bottom = 0, at = 0;
    // Top is the highest high and Bottom the lowest low of days 1 to N. With Top 1.20 and Bottom
    // 1.00, a close of 1.05 becomes 1.15.
    mf.HighestLowestValueSearch(Top, at, 1, N, mf.HighK, -1);
    mf.HighestLowestValueSearch(Bottom, at, 1, N, mf.LowK, 0);
    const auto size = static_cast<size_t>(N + 1);
    std::vector<double> open(size), high(size), low(size), close(size);
    QStringList lines;
    for (int i = 1; i <= N; ++i) {
        const auto x = static_cast<size_t>(i);
        open[x] = Top - mf.OpenK[x] + Bottom;
        // The mirror turns the low into the highest price of the day.
        high[x] = Top - mf.LowK[x] + Bottom;
        low[x] = Top - mf.HighK[x] + Bottom;
        close[x] = Top - mf.CloseK[x] + Bottom;
        lines << QStringLiteral("^EURUSD,D,") + vb::formatDate(mf.DatumK[x], QStringLiteral("yyyymmdd")) +
                     u',' + vb::str(open[x]) + u',' + vb::str(high[x]) + u',' + vb::str(low[x]) + u',' +
                     vb::str(close[x]) + QStringLiteral(",1000,0");
    }
    writeStudyFile(mf, mirroredPriceFilePath(), lines);

    // The mirrored close sets the scale and high and low are the drawn pair. Open and close go in
    // as the compare series, with RefCompareColorOnOff set.
    PaintMultiLineArgs a = loadedDaysArgs(mf, N, close);
    a.RefTopEdgeFreeSpace = mf.TOPedgeFREEspace;
    a.RefLowEdgeFreeSpace = mf.LOWedgeFREEspace;
    a.RefFirstSeries = high;
    a.RefSecondSeries = low;
    a.RefColorNumber = 10;
    a.RefCompareColorOnOff = -1;
    a.RefCompareSeriesA = open;
    a.RefCompareSeriesB = close;
    PaintMultiLine(mf, a);
}

void YearlyCloseChangeExport(QuintaroAnalysis& mf) {
    const int N = loadedDays(mf);
    if (N < 1) {
        refuse(mf, QStringLiteral("Yearly Close Change Export : no loaded days"));
        return;
    }
    QStringList lines;
    auto yearLine = [](double date, double sum) { return vb::str(vb::year(date)) + u';' + vb::str(sum); };
    double Sum = 0;
    // A year's line is written when day i opens a new year, and the change into that day starts
    // the new sum. With days 1 to 3 in one year and day 4 in the next, the changes into days 2 and
    // 3 go on the first line and the change into day 4 on the next.
    for (int i = 2; i <= N; ++i) {
        const auto x = static_cast<size_t>(i);
        const double previous = mf.CloseK[x - 1];
        double Change = 0;
        if (previous != 0) {
            Change = (mf.CloseK[x] - previous) / (previous / 100);
        } else {
            // Reported for each zero close; the change stays 0 and adds nothing to the sum.
            refuse(mf, QStringLiteral("Yearly Close Change Export : close of 0 on day") +
                           vb::str(static_cast<double>(i - 1)) + QStringLiteral(", the change into day") +
                           vb::str(static_cast<double>(i)) + QStringLiteral(" is left out"));
        }
        if (vb::year(mf.DatumK[x]) != vb::year(mf.DatumK[x - 1])) {
            lines << yearLine(mf.DatumK[x - 1], Sum);
            Sum = Change;
        } else {
            Sum = Sum + Change;
        }
    }
    // The last year's line follows the loop. With N = 1 the file holds one line: the year of day 1
    // and a sum of 0.
    lines << yearLine(mf.DatumK[static_cast<size_t>(N)], Sum);
    writeStudyFile(mf, yearlyCloseChangeFilePath(), lines);
}

void HorizontalLevelLines(QuintaroAnalysis& mf, double FromLevel, double ToLevel, double StepLevel) {
    const int N = loadedDays(mf);
    if (N < 1) {
        refuse(mf, QStringLiteral("Horizontal Level Lines : no loaded days"));
        return;
    }
    PaintMultiLineArgs a = loadedDaysArgs(mf, N, mf.CloseK);
    a.RefColorNumber = 15;
    a.RefLevelLineOnOff = -1;
    int drawn = 0;
    // The counter grows by repeated addition, so rounding can leave out a level meant to land on
    // ToLevel. Each call draws one level as both series, and the 10001st level is refused instead
    // of drawn.
    const bool ends = countedLoop(FromLevel, ToLevel, StepLevel, [&](double level) {
        if (drawn == kMaxLevelLines) {
            refuse(mf,
                   QStringLiteral("Horizontal Level Lines : more than 10000 levels, the rest is not drawn"));
            return false;
        }
        a.RefFirstSeries = level;
        a.RefSecondSeries = level;
        PaintMultiLine(mf, a);
        ++drawn;
        return true;
    });
    if (!ends) {
        refuse(mf, QStringLiteral("Horizontal Level Lines : a level step of 0 draws nothing"));
    }
}

} // namespace families::research
