// The market viewer's Load Data run over a generated folder of price files: every file read,
// every figure computed, one grid row written per file. Measured with the window shown (the grid
// view, the message line and the progress refreshing as the run pumps events) and without it.
#include "bench_support.h"
#include "platform/vbtext.h"
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "viewers/market_viewer/market_viewer.h"
#include <QDir>
#include <QFile>
#include <cstdlib>

namespace {

constexpr int kFiles = 1000;
constexpr int kDays = 2500;

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

void writeFolder() {
    QDir(bench::folder().path()).mkdir("data");
    QByteArray out;
    for (int f = 0; f < kFiles; ++f) {
        out.clear();
        double close = 50 + f % 97;
        for (int i = 0; i < kDays; ++i) {
            const vb::DateSerial d = vb::dateSerial(1995, 1, 1) + i;
            close += ((i * 7 + f) % 11 - 5) * 0.125;
            if (close < 1) close = 1;
            out += "S" + QByteArray::number(f) + ",D," + vb::formatDate(d, "yyyymmdd").toLatin1() + "," +
                   QByteArray::number(close - 0.25, 'f', 2) + "," + QByteArray::number(close + 1.5, 'f', 2) +
                   "," + QByteArray::number(close - 1.25, 'f', 2) + "," + QByteArray::number(close, 'f', 2) +
                   "," + QByteArray::number(100000 + (i * 13 + f) % 5000) + ",0\r\n";
        }
        QFile file(dataFolder() + QString("S%1.csv").arg(f, 4, 10, QChar('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) std::abort();
    }
}

void pointAtData(MarketViewer& viewer) {
    viewer.settings.historicDataFolder = dataFolder();
    viewer.ApplyMarketViewerSettings();
    if (viewer.fileList.listCount() != kFiles) std::abort();
}

void BM_MarketViewerLoadDataWindowShown(benchmark::State& state) {
    frmPelmoraMarketViewer& w = viewers::showMarketViewer();
    pointAtData(w.viewer);
    for (auto _ : state) {
        w.viewer.LoadData();
        if (w.viewer.grid.rows() != kFiles + 1) std::abort();
        QApplication::processEvents(); // the view shows the final grid
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_MarketViewerLoadDataWindowShown)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MarketViewerLoadDataNoWindow(benchmark::State& state) {
    MarketViewer viewer;
    viewer.pump = [] {};
    pointAtData(viewer);
    for (auto _ : state) {
        viewer.LoadData();
        if (viewer.grid.rows() != kFiles + 1) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_MarketViewerLoadDataNoWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The figure steps alone over one file's series in memory.
void BM_MarketViewerFiguresOneFile(benchmark::State& state) {
    ScanPriceSeries series;
    ScanWorkSeries work;
    for (int i = 1; i <= kDays; ++i) {
        const double c = 100 + (i % 17) - 8;
        series.close[static_cast<size_t>(i)] = c;
        series.high[static_cast<size_t>(i)] = c + 1;
        series.low[static_cast<size_t>(i)] = c - 1;
        series.volume[static_cast<size_t>(i)] = 1000 + i % 300;
    }
    MarketBreadthSummary summary;
    for (auto _ : state)
        benchmark::DoNotOptimize(computeMarketViewerFigures(series, kDays, work, summary, {}, {}));
}
BENCHMARK(BM_MarketViewerFiguresOneFile)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, writeFolder);
}
