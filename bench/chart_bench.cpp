// Chart screens over a 25,000-day file: prices and volume in candle mode, one series through the
// series painter, the markers of a system with 500 trades, and the full redraw of prices, volume
// and ten indicator lines; the same drawings at the size of a GO for all.
#include "analysis/chart/price_drawing.h"
#include "analysis/chart/series_painter.h"
#include "analysis/chart/signal_markers.h"
#include "analysis/run/signal_writer.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/files.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kDays = 25000;

// The analysis window with a random walk of 25,000 days loaded and screens of a large window.
frmZZMainframe& window() {
    static QTemporaryDir folder;
    static frmZZMainframe* mf = [] {
        platform::setProgramFolder(folder.path());
        auto* w = new frmZZMainframe();
        std::mt19937 rng(7);
        std::normal_distribution<double> step(0.0, 1.0);
        double close = 100;
        for (int i = 1; i <= kDays; ++i) {
            const double open = close;
            close = std::max(1.0, close + step(rng));
            w->OpenK[i] = open;
            w->CloseK[i] = close;
            w->HighK[i] = std::max(open, close) + std::abs(step(rng)) * 0.5;
            w->LowK[i] = std::min(open, close) - std::abs(step(rng)) * 0.5;
            w->VolumeK[i] = 1000 + 400 * std::abs(step(rng));
            w->TypicalPriceK[i] = (w->HighK[i] + w->LowK[i] + w->CloseK[i]) / 3;
            w->HighestCloseK = std::max(w->HighestCloseK, close);
            w->HighestVolumeK = std::max(w->HighestVolumeK, w->VolumeK[i]);
        }
        w->PeriodenCounter = kDays;
        w->ScreenMain.resize(1600, 500);
        for (PictureBox* s : {&w->ScreenVolume, &w->ScreenIndicator, &w->ScreenIndicator2})
            s->resize(1600, 120);
        return w;
    }();
    return *mf;
}

void candleMode(frmZZMainframe& mf) {
    mf.PaintHighLowLines = 0;
    mf.ChandleStick = 1;
    mf.ZeichnungsAbstand = 5;
    mf.DrawVolumeOnOff = 1;
}

// Ten indicator series: averages of the closes over 10, 20, ... 100 days.
const std::vector<std::vector<double>>& indicatorLines() {
    static const std::vector<std::vector<double>> lines = [] {
        frmZZMainframe& mf = window();
        std::vector<std::vector<double>> out;
        for (int k = 1; k <= 10; ++k) {
            const int span = 10 * k;
            std::vector<double> line(kDays + 1, 0.0);
            double sum = 0;
            for (int i = 1; i <= kDays; ++i) {
                sum += mf.CloseK[i];
                if (i > span) sum -= mf.CloseK[i - span];
                line[i] = sum / std::min(i, span);
            }
            out.push_back(std::move(line));
        }
        return out;
    }();
    return lines;
}

// One series as a connected line, scaled on itself, as the indicator families draw theirs.
void paintLine(frmZZMainframe& mf, PictureBox& screen, const std::vector<double>& line, int colour) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(kDays, mf.RightEdgeFreeSpace);
    a.RefScaleArray = line;
    a.RefScaleFrom = 1;
    a.RefScaleTo = kDays;
    a.RefDrawFrom = 2;
    a.RefDrawTo = kDays;
    a.RefFirstSeries = line;
    a.RefSecondSeries = line;
    a.RefColorNumber = colour;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

void BM_PricesAndVolumeCandles(benchmark::State& state) {
    frmZZMainframe& mf = window();
    candleMode(mf);
    for (auto _ : state) {
        mf.ScreenMain.cls();
        mf.ScreenVolume.cls();
        KurseUndVolumenZeichnen(mf);
        benchmark::DoNotOptimize(mf.ScreenMain.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_PricesAndVolumeCandles)->Unit(benchmark::kMillisecond);

void BM_PaintMultiLineSeries(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const std::vector<double>& line = indicatorLines()[0];
    for (auto _ : state) {
        mf.ScreenIndicator.cls();
        paintLine(mf, mf.ScreenIndicator, line, 14);
        benchmark::DoNotOptimize(mf.ScreenIndicator.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_PaintMultiLineSeries)->Unit(benchmark::kMillisecond);

void BM_SignalMarkers500Trades(benchmark::State& state) {
    frmZZMainframe& mf = window();
    mf.DrawStaticTradingSignalsOnOff = 1;
    mf.signalArrays.clear();
    // 500 trades of 20 days each, 49 days apart: signals, executions and the long position status.
    for (int t = 0; t < 500; ++t) {
        const double open = 10 + 49.0 * t;
        WriteTradingSignal(mf, mf.ScreenMain, "OpenLongBuySignal", open, mf.LowK, 1);
        WriteTradingSignal(mf, mf.ScreenMain, "CloseLongSellSignal", open + 20, mf.LowK, 1);
    }
    bool holding = false;
    for (int i = 1; i <= kDays; ++i) {
        if (!mf.signalArrays.OpenLongBuyExecute.isEmpty(i)) holding = true;
        mf.signalArrays.LongPositionStatus.set(i, holding ? mainframe::SignalArray::First
                                                          : mainframe::SignalArray::Second);
        mf.signalArrays.ShortPositionStatus.set(i, mainframe::SignalArray::Second);
        if (!mf.signalArrays.CloseLongSellExecute.isEmpty(i)) holding = false;
    }
    for (auto _ : state) {
        DrawSignalMarkers(mf);
        benchmark::DoNotOptimize(mf.ScreenMain.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SignalMarkers500Trades)->Unit(benchmark::kMillisecond);

// The whole chart once more: four screens cleared, prices in candles and volume, ten indicator
// lines (five over the prices, five on the indicator screens).
void BM_FullRedraw(benchmark::State& state) {
    frmZZMainframe& mf = window();
    candleMode(mf);
    const auto& lines = indicatorLines();
    PictureBox* lineScreens[] = {&mf.ScreenMain, &mf.ScreenIndicator, &mf.ScreenIndicator2};
    for (auto _ : state) {
        for (PictureBox* s : {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2})
            s->cls();
        KurseUndVolumenZeichnen(mf);
        for (size_t k = 0; k < lines.size(); ++k)
            paintLine(mf, *lineScreens[k < 5 ? 0 : 1 + k % 2], lines[k], static_cast<int>(9 + k % 6));
        benchmark::DoNotOptimize(mf.ScreenMain.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The size a GO for all draws at: files of 2,500 days on the analysis window's screens (1016 pixels
// wide), where two or three days share a pixel column. A connected line on the price screen, a
// histogram from 0 and the high-low bars coloured by the candle rule, each on a cleared screen.
constexpr int kShortDays = 2500;

struct ShortFile {
    std::vector<double> line, histogram, high, low, open, close, zero;
};

const ShortFile& shortFile() {
    static const ShortFile f = [] {
        ShortFile out;
        std::mt19937 rng(11);
        std::normal_distribution<double> step(0.0, 1.0);
        for (auto* v : {&out.line, &out.histogram, &out.high, &out.low, &out.open, &out.close, &out.zero})
            v->assign(kShortDays + 1, 0.0);
        double close = 100, oscillator = 0;
        for (int i = 1; i <= kShortDays; ++i) {
            const double open = close;
            close = std::max(1.0, close + step(rng));
            oscillator = 0.9 * oscillator + step(rng);
            out.open[i] = open;
            out.close[i] = close;
            out.high[i] = std::max(open, close) + std::abs(step(rng)) * 0.5;
            out.low[i] = std::min(open, close) - std::abs(step(rng)) * 0.5;
            out.line[i] = close;
            out.histogram[i] = oscillator;
        }
        return out;
    }();
    return f;
}

PaintMultiLineArgs shortFileCall(frmZZMainframe& mf, PictureBox& screen, const std::vector<double>& scale) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(kShortDays, mf.RightEdgeFreeSpace);
    a.RefScaleArray = scale;
    a.RefScaleFrom = 1;
    a.RefScaleTo = kShortDays;
    a.RefTopEdgeFreeSpace = mf.TOPedgeFREEspace;
    a.RefLowEdgeFreeSpace = mf.LOWedgeFREEspace;
    a.RefDrawFrom = 2;
    a.RefDrawTo = kShortDays;
    return a;
}

void paintOnClearedScreen(benchmark::State& state, frmZZMainframe& mf, PictureBox& screen,
                          const PaintMultiLineArgs& a) {
    for (auto _ : state) {
        screen.cls();
        PaintMultiLine(mf, a);
        benchmark::DoNotOptimize(screen.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kShortDays);
}

void BM_ShortFileLine(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const ShortFile& f = shortFile();
    PictureBox screen(1016, 286);
    PaintMultiLineArgs a = shortFileCall(mf, screen, f.line);
    a.RefFirstSeries = f.line;
    a.RefSecondSeries = f.line;
    a.RefColorNumber = 9;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    paintOnClearedScreen(state, mf, screen, a);
}
BENCHMARK(BM_ShortFileLine)->Unit(benchmark::kMicrosecond);

void BM_ShortFileHistogram(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const ShortFile& f = shortFile();
    PictureBox screen(1016, 81);
    PaintMultiLineArgs a = shortFileCall(mf, screen, f.histogram);
    a.RefFirstSeries = f.zero;
    a.RefSecondSeries = f.histogram;
    a.RefColorNumber = 13;
    paintOnClearedScreen(state, mf, screen, a);
}
BENCHMARK(BM_ShortFileHistogram)->Unit(benchmark::kMicrosecond);

void BM_ShortFileCandleBars(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const ShortFile& f = shortFile();
    PictureBox screen(1016, 286);
    PaintMultiLineArgs a = shortFileCall(mf, screen, f.close);
    a.RefFirstSeries = f.high;
    a.RefSecondSeries = f.low;
    a.RefColorNumber = 10;
    a.RefCompareColorOnOff = -1;
    a.RefCompareSeriesA = f.open;
    a.RefCompareSeriesB = f.close;
    paintOnClearedScreen(state, mf, screen, a);
}
BENCHMARK(BM_ShortFileCandleBars)->Unit(benchmark::kMicrosecond);

// A position band: level stretches of 1 and 2 with a step now and then, on an indicator screen.
void BM_ShortFileBand(benchmark::State& state) {
    frmZZMainframe& mf = window();
    std::vector<double> band(kShortDays + 1, 1.0);
    for (int i = 1; i <= kShortDays; ++i)
        band[static_cast<size_t>(i)] = (i / 40) % 3 == 1 ? 2 : 1;
    band[1] = 1;
    band[2] = 3;
    PictureBox screen(1016, 81);
    PaintMultiLineArgs a = shortFileCall(mf, screen, band);
    a.RefTopEdgeFreeSpace = 0;
    a.RefLowEdgeFreeSpace = 0;
    a.RefDrawFrom = 4;
    a.RefFirstSeries = band;
    a.RefSecondSeries = band;
    a.RefColorNumber = 10;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    paintOnClearedScreen(state, mf, screen, a);
}
BENCHMARK(BM_ShortFileBand)->Unit(benchmark::kMicrosecond);

// Clearing a screen that nothing was drawn on since it was last cleared, as the run's clearing of
// all four screens meets the screens the file did not draw on.
void BM_ClsOfClearScreen(benchmark::State& state) {
    PictureBox screen(1016, 286);
    for (auto _ : state) {
        screen.cls();
        benchmark::DoNotOptimize(screen.image().constBits());
    }
}
BENCHMARK(BM_ClsOfClearScreen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
