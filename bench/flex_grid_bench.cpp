// Filling, reading and sorting a result grid of the size a long evaluation run produces.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "platform/vbtext.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 33;

// Cell texts made once, so the figures are the grid's and not number formatting's.
const std::vector<QString>& cellTexts() {
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> d(-500.0, 500.0);
        for (int i = 0; i < 4096; ++i)
            t.push_back(vb::str(vb::roundHalfEven(d(rng), 2)));
        return t;
    }();
    return texts;
}

void fill(FlexGrid& g) {
    const std::vector<QString>& texts = cellTexts();
    size_t k = 0;
    g.setRows(1);
    for (int r = 0; r < kRows; ++r) {
        const int row = g.addRow();
        for (int c = 0; c < kCols; ++c)
            g.setText(row, c, texts[k++ & 4095]);
    }
}

FlexGrid& filledGrid() {
    static FlexGrid grid = [] {
        FlexGrid g(1, kCols);
        fill(g);
        return g;
    }();
    return grid;
}

void BM_FlexGridFill(benchmark::State& state) {
    FlexGrid g(1, kCols);
    for (auto _ : state) {
        fill(g);
        benchmark::DoNotOptimize(g.rows());
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_FlexGridFill)->Unit(benchmark::kMillisecond);

// The same fill with a table model attached: every write tells the model, which only marks a
// refresh for later.
void BM_FlexGridFillWithModel(benchmark::State& state) {
    FlexGrid g(1, kCols);
    FlexGridModel model(g);
    for (auto _ : state) {
        fill(g);
        QCoreApplication::sendPostedEvents(&model);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_FlexGridFillWithModel)->Unit(benchmark::kMillisecond);

void BM_FlexGridRead(benchmark::State& state) {
    const FlexGrid& g = filledGrid();
    for (auto _ : state) {
        qsizetype total = 0;
        for (int r = 1; r < g.rows(); ++r)
            for (int c = 0; c < kCols; ++c)
                total += g.text(r, c).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_FlexGridRead)->Unit(benchmark::kMillisecond);

// Sort of all data rows on one column: 0 holds numbers, 1 holds text.
void BM_FlexGridSort(benchmark::State& state) {
    const int col = static_cast<int>(state.range(0));
    FlexGrid prototype = filledGrid();
    if (col == 1) {
        std::mt19937 rng(11);
        for (int r = 1; r < prototype.rows(); ++r)
            prototype.setText(r, 1, QStringLiteral("SYS%1").arg(rng() % 100000));
    }
    for (auto _ : state) {
        state.PauseTiming();
        FlexGrid g = prototype;
        state.ResumeTiming();
        g.sort(col, FlexGrid::SortOrder::Descending);
        benchmark::DoNotOptimize(g.text(1, col));
        state.PauseTiming();
        g = FlexGrid(); // release outside the timing
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FlexGridSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
