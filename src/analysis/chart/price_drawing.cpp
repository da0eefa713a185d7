#include "analysis/chart/price_drawing.h"
#include "analysis/chart/line_raster.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace {

// Every price style: one painter pass over periods 1 (or 2) to N on ScreenMain, scaled on the
// closes. `compare` is the colour rule: none, by the direction of the drawn series, or by candle.
enum class ColourRule { None, Direction, Candle };

struct PricePass {
    std::span<const double> first;
    std::span<const double> second;
    double firstOffset;
    double secondOffset;
    double firstXOffset;
    double secondXOffset;
    bool box;
    ColourRule rule;
    int colour;
};

void paintPass(QuintaroAnalysis& mf, double scaleWidth, int multiplier, double from, const PricePass& p) {
    PaintMultiLineArgs a = closesScaleArgs(mf, scaleWidth);
    a.RefDrawFrom = from;
    a.RefDrawTo = mf.PeriodenCounter;
    a.RefDrawStep = 1;
    a.RefFirstSeries = p.first;
    a.RefSecondSeries = p.second;
    a.RefColorNumber = p.colour;
    a.RefFirstOffset = p.firstOffset;
    a.RefSecondOffset = p.secondOffset;
    a.RefFirstXOffset = p.firstXOffset;
    a.RefSecondXOffset = p.secondXOffset;
    a.RefXMultiplier = multiplier;
    a.RefBoxOnOff = p.box ? -1 : 0;
    if (p.rule == ColourRule::Direction) {
        a.RefCompareColorOnOff = -1;
        a.RefCompareSeriesA = p.first;
        a.RefCompareSeriesB = p.first;
    } else if (p.rule == ColourRule::Candle) {
        a.RefCompareColorOnOff = -1;
        a.RefCompareSeriesA = mf.OpenK;
        a.RefCompareSeriesB = mf.CloseK;
    }
    PaintMultiLine(mf, a);
}

// A connected line through one series, coloured by its direction (offsets -1 and 0).
PricePass seriesLine(std::span<const double> s, ColourRule rule = ColourRule::Direction, int colour = 10) {
    return {s, s, -1, 0, -1, 0, false, rule, colour};
}

// The candle rule compares open and close of the same period: offsets 0 and 0.
PricePass candlePass(std::span<const double> first, double firstXOffset, std::span<const double> second,
                     double secondXOffset, bool box = false) {
    return {first, second, 0, 0, firstXOffset, secondXOffset, box, ColourRule::Candle, 10};
}

void automaticDrawMode(QuintaroAnalysis& mf) {
    const double n = mf.PeriodenCounter;
    // The share is taken of N / 100 periods; without a period there is nothing to measure.
    if (!(n >= 1)) return;
    const int last = static_cast<int>(std::min<double>(n, static_cast<double>(mf.CloseK.size() - 1)));
    double count = 0;
    for (int i = 1; i <= last; ++i)
        if (mf.OpenK[i] == mf.HighK[i] && mf.HighK[i] == mf.LowK[i] && mf.LowK[i] == mf.CloseK[i]) count += 1;
    const double share = count / (n / 100);
    mf.ChandleStick = 0;
    mf.HOLC = 0;
    mf.TovrinschePolygone = 0;
    if (share > 85) {
        mf.DrawCloseKLineInPointsOnOff = 1;
        mf.PaintHighLowLines = 0;
        mf.FileOpenForAppend(
            mf.ErrorFileName,
            "Switched Automaticly to Course Paint Mode : DrawCloseKLineInPointsOnOff. Because " +
                vb::str(share) + "% of the Data Rows where the same.");
    } else {
        mf.DrawCloseKLineInPointsOnOff = 0;
        mf.PaintHighLowLines = 1;
    }
}

// The palette value of a QBColor number in the runtime's colour form (red in the low byte).
double colourValueOf(int qbIndex) {
    const QRgb c = qbColorRgb(qbIndex);
    return qRed(c) + 256.0 * qGreen(c) + 65536.0 * qBlue(c);
}

// The volume bars of periods bars.first..bars.last straight into the pixels: a block of bars at a
// time placed at once, then drawn standing on the bottom line `highest`, as bar by bar. The series
// hold period k at k - base.
void drawVolumeBars(LineRaster& raster, const PeriodRange& bars, int spacing, double highest, double average,
                    std::span<const double> volume, std::span<const double> open,
                    std::span<const double> close, int64_t base = 0) {
    constexpr int64_t kBlock = 512;
    struct Block {
        double x[kBlock], top[kBlock], column[kBlock], row[kBlock];
        int colour[kBlock];
    };
    Block b;
    double baseRow = 0;
    raster.pixelRows(&highest, &baseRow, 1);
    for (int64_t i0 = bars.first; i0 <= bars.last; i0 += kBlock) {
        const int64_t n = std::min(kBlock, bars.last - i0 + 1);
        for (int64_t j = 0; j < n; ++j) {
            const auto k = static_cast<size_t>(i0 + j - base);
            b.x[j] = spacing * static_cast<double>(i0 + j);
            b.top[j] = highest - volume[k] * highest / (1.75 * average);
            b.colour[j] = open[k] > close[k] ? 12 : 10;
        }
        const auto count = static_cast<std::size_t>(n);
        raster.pixelColumns(b.x, b.column, count);
        raster.pixelRows(b.top, b.row, count);
        raster.uprightLinesFromRow(b.column, b.row, baseRow, b.colour, count, b.x[n - 1], b.top[n - 1]);
    }
}

// Volume bars held back on the screen: their values are copies of the volumes, opens and closes of
// the periods bars.first..bars.last.
struct HeldVolumeBars {
    PeriodRange bars;
    int spacing = 1;
    double highest = 0, average = 0;
};

void drawHeldVolumeBars(PictureBox& box, const HeldVolumeBars& h, std::span<double> values) {
    LineRaster raster(box);
    const auto n = static_cast<size_t>(h.bars.last - h.bars.first + 1);
    drawVolumeBars(raster, h.bars, h.spacing, h.highest, h.average, values.first(n), values.subspan(n, n),
                   values.subspan(2 * n, n), h.bars.first);
}

// The volume bars held back until the screen is next read; false where the screen cannot hold them.
bool holdVolumeBars(PictureBox& screen, const PeriodRange& bars, int spacing, double highest, double average,
                    std::span<const double> volume, std::span<const double> open,
                    std::span<const double> close) {
    if (bars.first > bars.last) return true;
    const auto first = static_cast<size_t>(bars.first);
    const auto n = static_cast<size_t>(bars.last - bars.first + 1);
    // The last bar's line ends at its top.
    const auto last = static_cast<size_t>(bars.last);
    const QPointF end(spacing * static_cast<double>(bars.last),
                      highest - volume[last] * highest / (1.75 * average));
    return screen.drawLater(
        &drawHeldVolumeBars, HeldVolumeBars{bars, spacing, highest, average}, 3 * n,
        [&](std::span<double> values) {
            std::copy_n(volume.begin() + static_cast<std::ptrdiff_t>(first), n, values.begin());
            std::copy_n(open.begin() + static_cast<std::ptrdiff_t>(first), n,
                        values.begin() + static_cast<std::ptrdiff_t>(n));
            std::copy_n(close.begin() + static_cast<std::ptrdiff_t>(first), n,
                        values.begin() + static_cast<std::ptrdiff_t>(2 * n));
        },
        end);
}

} // namespace

void KurseUndVolumenZeichnen(QuintaroAnalysis& mf) {
    PriceDrawing(mf);
    VolumeDrawing(mf, mf.DrawVolumeOnOff, mf.PeriodenCounter, mf.ScreenVolume, mf.VolumeK);
}

void PriceDrawing(QuintaroAnalysis& mf) {
    mf.Message("Price drawing ...");
    const double n = mf.PeriodenCounter;
    const double w1 = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
    const double w2 = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace, mf.ZeichnungsAbstand);
    const int d = mf.ZeichnungsAbstand;
    if (mf.AutoDrawModeOnOff == 1) automaticDrawMode(mf);

    if (mf.DrawOpenKLineInPointsOnOff == 1) paintPass(mf, w1, 1, 1, seriesLine(mf.OpenK));
    if (mf.DrawHighKLineInPointsOnOff == 1) paintPass(mf, w1, 1, 1, seriesLine(mf.HighK));
    if (mf.DrawLowKLineInPointsOnOff == 1) paintPass(mf, w1, 1, 1, seriesLine(mf.LowK));
    if (mf.DrawCloseKLineInPointsOnOff == 1) paintPass(mf, w1, 1, 1, seriesLine(mf.CloseK));
    if (mf.PaintHighLowLines == 1) paintPass(mf, w1, 1, 1, candlePass(mf.HighK, 0, mf.LowK, 0));
    if (mf.DrawTypicalPriceLineOnOff == 1)
        paintPass(mf, w1, 1, 1, seriesLine(mf.TypicalPriceK, ColourRule::None, 14));
    if (mf.TovrinschePolygone == 1) {
        paintPass(mf, w2, d, 2, candlePass(mf.OpenK, -1, mf.HighK, 0));
        paintPass(mf, w2, d, 2, candlePass(mf.HighK, 0, mf.CloseK, 1));
        paintPass(mf, w2, d, 2, candlePass(mf.CloseK, 1, mf.LowK, 0));
        paintPass(mf, w2, d, 2, candlePass(mf.LowK, 0, mf.OpenK, -1));
    }
    if (mf.ChandleStick == 1) {
        paintPass(mf, w2, d, 1, candlePass(mf.CloseK, -1, mf.OpenK, 1, true));
        paintPass(mf, w2, d, 1, candlePass(mf.LowK, 0, mf.HighK, 0));
    }
    if (mf.HOLC == 1) {
        paintPass(mf, w2, d, 1, candlePass(mf.HighK, 0, mf.LowK, 0));
        paintPass(mf, w2, d, 1, candlePass(mf.OpenK, -1, mf.OpenK, 0));
        paintPass(mf, w2, d, 1, candlePass(mf.CloseK, 0, mf.CloseK, 1));
    }
    mf.Message("Price drawing, completed");
}

void VolumeDrawing(QuintaroAnalysis& mf, int RefDrawVolumeOnOff, double RefPeriodsToDraw,
                   PictureBox& RefScreen, std::span<const double> RefVolumeK) {
    if (RefDrawVolumeOnOff == 0) return;
    const double n = RefPeriodsToDraw;
    const auto fail = [&] { refuse(mf, "Uncontrolled Error. sub Draw Volume Calculation"); };
    double average = 0;
    AverageOverRange(1, n, RefVolumeK, average);
    const int d = mf.ZeichnungsAbstand;
    const double highest = mf.HighestVolumeK;
    if (!RefScreen.setScaleWidth(ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace, d))) return fail();
    if (!RefScreen.setScaleHeight(highest)) return fail();
    if (average == 0 || !std::isfinite(average)) return fail();
    // Periods the series or the price arrays do not hold are an error of the drawing, after the
    // bars before them.
    const size_t held = std::min({RefVolumeK.size(), mf.OpenK.size(), mf.CloseK.size()});
    const PeriodRange bars = periodRange(1, n, held);
    if (LineRaster::directOn(RefScreen)) {
        if (!holdVolumeBars(RefScreen, bars, d, highest, average, RefVolumeK, mf.OpenK, mf.CloseK)) {
            LineRaster raster(RefScreen);
            drawVolumeBars(raster, bars, d, highest, average, RefVolumeK, mf.OpenK, mf.CloseK);
        }
        // The colour value the last bar selected.
        if (bars.first <= bars.last) {
            const auto k = static_cast<size_t>(bars.last);
            SelectColorByComparison(mf, mf.OpenK[k], mf.CloseK[k]);
        }
    } else {
        LineRaster raster(RefScreen);
        for (int64_t i = bars.first; i <= bars.last; ++i) {
            const auto k = static_cast<size_t>(i);
            SelectColorByComparison(mf, mf.OpenK[k], mf.CloseK[k]);
            const int colour = mf.OpenK[k] > mf.CloseK[k] ? 12 : 10;
            const double x = d * static_cast<double>(i);
            raster.line(x, highest, x, highest - RefVolumeK[k] * highest / (1.75 * average), colour);
        }
    }
    if (n > static_cast<double>(held - 1)) return fail();
    mf.Message("Drawing RefVolumeK, completed");
}

void SelectColorByComparison(QuintaroAnalysis& mf, double A, double B) {
    mf.ColorValue = colourValueOf(A > B ? 12 : 10);
}

void AverageOverRange(double From, double To, std::span<const double> Series, double& Result) {
    if (To == 0) return;
    double sum = 0;
    const PeriodRange r = periodRange(From, To, Series.size());
    for (int64_t k = r.first; k <= r.last; ++k)
        sum += Series[static_cast<size_t>(k)];
    Result = sum / To;
}
