// The series painter alone: one line through a series (the way the indicator families draw theirs)
// on a screen of the analysis window's width, drawn at once (the screen holds nothing back) over the
// picture of the last iteration, so that only the painter's own work is measured.
//
//   BM_SeriesLine/<days>/<height>/<shape>: a line through `days` values on a 1016-pixel-wide screen
//     `height` pixels high; shape 0 a random walk, 1 a smooth average of it.
//   BM_SeriesLineHeldAndCleared/<days>: the line held back and dropped by the next clear, as a
//     screen that the next trading system clears unseen.
//   BM_LinesOfAScreenClearedUnseen/<step>: ten 300-day lines held on an indicator screen, then one in
//     steps of `step` days (the momentum chart's signal line is drawn every other day), then the next
//     file's clear: what the screen costs when nobody looks at it.
//   BM_LinesOnOneScale/<days>/<shared>: ten lines over `days` days on the scale of the random walk,
//     held and dropped by the next clear, as a family draws its channel or level lines on the
//     prices' scale: with shared 1 the ten lines take the scale their first line searched
//     (SharedPaintScale), with 0 each searches its own.
//   BM_SeriesLineOnANewScale/<days>: the random walk on the 81-pixel screen, every line on a scale
//     of its own (the free space changes from line to line): the pixel columns of a long line are
//     found anew, where BM_SeriesLine's lines, like a chart's, find them kept from the line before.
#include "analysis/chart/series_painter.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/files.h"
#include "platform/forms.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kMostDays = 25000;

frmZZMainframe& window() {
    static QTemporaryDir folder;
    static frmZZMainframe* mf = [] {
        platform::setProgramFolder(folder.path());
        return &Forms::get<frmZZMainframe>();
    }();
    return *mf;
}

const std::vector<double>& series(int shape) {
    static const std::vector<std::vector<double>> all = [] {
        std::vector<double> walk(kMostDays + 1, 0.0), smooth(kMostDays + 1, 0.0);
        std::mt19937 rng(17);
        std::normal_distribution<double> step(0.0, 1.0);
        double v = 100, sum = 0;
        for (int i = 1; i <= kMostDays; ++i) {
            v = std::max(1.0, v + step(rng));
            walk[i] = v;
            sum += v - (i > 50 ? walk[i - 50] : 0);
            smooth[i] = sum / std::min(i, 50);
        }
        return std::vector<std::vector<double>>{walk, smooth};
    }();
    return all[static_cast<size_t>(shape)];
}

PaintMultiLineArgs lineThrough(PictureBox& screen, const std::vector<double>& s, int days) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(days, 5);
    a.RefScaleArray = s;
    a.RefScaleFrom = kMostDays - days + 1;
    a.RefScaleTo = kMostDays;
    a.RefDrawFrom = kMostDays - days + 2;
    a.RefDrawTo = kMostDays;
    a.RefFirstSeries = s;
    a.RefSecondSeries = s;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1 - (kMostDays - days);
    a.RefSecondXOffset = -(kMostDays - days);
    a.RefColorNumber = 9;
    return a;
}

void BM_SeriesLine(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const int days = static_cast<int>(state.range(0));
    PictureBox screen(1016, static_cast<int>(state.range(1)));
    screen.setHoldingBack(false);
    const PaintMultiLineArgs a = lineThrough(screen, series(static_cast<int>(state.range(2))), days);
    for (auto _ : state) {
        PaintMultiLine(mf, a);
        benchmark::DoNotOptimize(screen.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * days);
}
BENCHMARK(BM_SeriesLine)
    ->ArgsProduct({{25000, 2500, 300}, {81, 286}, {0, 1}})
    ->ArgNames({"days", "height", "shape"})
    ->Unit(benchmark::kMicrosecond);

void BM_SeriesLineOnANewScale(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const int days = static_cast<int>(state.range(0));
    PictureBox screen(1016, 81);
    screen.setHoldingBack(false);
    PaintMultiLineArgs a = lineThrough(screen, series(0), days);
    int k = 0;
    for (auto _ : state) {
        a.RefScaleWidth = ChartScaling::scaleWidth(days, 5 + k++ % 2);
        PaintMultiLine(mf, a);
        benchmark::DoNotOptimize(screen.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * days);
}
BENCHMARK(BM_SeriesLineOnANewScale)->Arg(25000)->Arg(2500)->ArgName("days")->Unit(benchmark::kMicrosecond);

void BM_SeriesLineHeldAndCleared(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const int days = static_cast<int>(state.range(0));
    PictureBox screen(1016, 81);
    const PaintMultiLineArgs a = lineThrough(screen, series(0), days);
    for (auto _ : state) {
        PaintMultiLine(mf, a);
        screen.cls();
    }
    state.SetItemsProcessed(state.iterations() * days);
}
BENCHMARK(BM_SeriesLineHeldAndCleared)->Arg(25000)->Arg(300)->ArgName("days")->Unit(benchmark::kMicrosecond);

void BM_LinesOfAScreenClearedUnseen(benchmark::State& state) {
    frmZZMainframe& mf = window();
    constexpr int kDays = 300;
    PictureBox screen(1016, 81);
    const PaintMultiLineArgs held = lineThrough(screen, series(1), kDays);
    PaintMultiLineArgs stepped = lineThrough(screen, series(0), kDays);
    stepped.RefDrawStep = static_cast<double>(state.range(0));
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k)
            PaintMultiLine(mf, held);
        PaintMultiLine(mf, stepped);
        screen.cls();
    }
    state.SetItemsProcessed(state.iterations() * 11 * kDays);
}
BENCHMARK(BM_LinesOfAScreenClearedUnseen)->Arg(1)->Arg(2)->ArgName("step")->Unit(benchmark::kMicrosecond);

void BM_LinesOnOneScale(benchmark::State& state) {
    frmZZMainframe& mf = window();
    const int days = static_cast<int>(state.range(0));
    const bool shared = state.range(1) != 0;
    PictureBox screen(1016, 81);
    // The walk's scale for lines through its smooth average.
    PaintMultiLineArgs a = lineThrough(screen, series(1), days);
    a.RefScaleArray = series(0);
    for (auto _ : state) {
        SharedPaintScale scale;
        for (int k = 0; k < 10; ++k)
            PaintMultiLine(mf, a, shared ? &scale : nullptr);
        screen.cls();
    }
    state.SetItemsProcessed(state.iterations() * 10 * days);
}
BENCHMARK(BM_LinesOnOneScale)
    ->ArgsProduct({{25000, 300}, {0, 1}})
    ->ArgNames({"days", "shared"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::destroyAll();
    return 0;
}
