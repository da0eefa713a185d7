// Drawing a 25,000-day series on a chart screen, as one polyline and as one line per day.
#include "platform/picture_box.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kPoints = 25000;

struct Series {
    std::vector<double> xs, ys;
    double low = 1e300, high = -1e300;
};

const Series& series() {
    static const Series s = [] {
        Series out;
        std::mt19937 rng(3);
        std::normal_distribution<double> step(0.0, 1.0);
        double v = 100.0;
        for (int i = 0; i < kPoints; ++i) {
            v = std::max(1.0, v + step(rng));
            out.xs.push_back(i);
            out.ys.push_back(v);
            out.low = std::min(out.low, v);
            out.high = std::max(out.high, v);
        }
        return out;
    }();
    return s;
}

// The chart screens' scale: room to the right, y growing upwards.
void chartScale(PictureBox& box) {
    const Series& s = series();
    box.setScale(0, s.high * 1.05, kPoints * 1.2, -(s.high * 1.05 - s.low * 0.95));
}

void BM_PictureBoxPolyline(benchmark::State& state) {
    PictureBox box(1200, 600);
    chartScale(box);
    const Series& s = series();
    for (auto _ : state) {
        box.cls();
        box.polyline(s.xs.data(), s.ys.data(), kPoints, 12);
        benchmark::DoNotOptimize(box.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PictureBoxPolyline)->Unit(benchmark::kMillisecond);

// One line() per day; argument 1 gives each day its own colour, as the up/down colouring does.
void BM_PictureBoxLines(benchmark::State& state) {
    PictureBox box(1200, 600);
    chartScale(box);
    const Series& s = series();
    const bool colourPerDay = state.range(0) != 0;
    for (auto _ : state) {
        box.cls();
        for (int i = 1; i < kPoints; ++i) {
            const int colour = colourPerDay ? (s.ys[i] < s.ys[i - 1] ? 12 : 10) : 12;
            box.line(s.xs[i - 1], s.ys[i - 1], s.xs[i], s.ys[i], colour);
        }
        benchmark::DoNotOptimize(box.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}
BENCHMARK(BM_PictureBoxLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
