// The trading-system evaluation: one system's position status, back test and result row over 25,000
// days (no drawing, no trading log); the simple moving-average family with its five systems on a
// 25,000-day file with drawing off; "GO ... for all" over 500 files of 2,500 days with the average
// systems on and the signal evaluator shown.
#include "analysis/control/go_control.h"
#include "analysis/evaluation/back_test.h"
#include "analysis/evaluation/position_status.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/families/trend/moving_average_simple.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Closes that swing around a slow rise, so the average systems trade now and then.
double wavyClose(int day, double phase) {
    return 100 + 8 * std::sin(day / 6.0 + phase) + 3 * std::sin(day / 2.3) + 0.002 * day;
}

FlexGrid resultGrid() {
    const auto columns = evaluation::backtestResultColumns();
    FlexGrid grid(1, static_cast<int>(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c)
        grid.setText(0, static_cast<int>(c), QLatin1String(columns[c].header));
    return grid;
}

void BM_OneSystemEvaluation(benchmark::State& state) {
    constexpr int kDays = 25000;
    std::vector<double> date(kDays + 1), open(kDays + 1), high(kDays + 1), close(kDays + 1);
    auto arrays = std::make_unique<mainframe::SignalArrays>();
    for (int d = 1; d <= kDays; ++d) {
        date[d] = 9000 + d;
        close[d] = wavyClose(d, 0);
        open[d] = close[d] - 0.3;
        high[d] = close[d] + 1;
        // A trade every 40 days, held 15 days.
        if (d % 40 == 1) arrays->OpenLongBuySignal.set(d), arrays->OpenLongBuyExecute.set(d + 1);
        if (d % 40 == 16) arrays->CloseLongSellSignal.set(d), arrays->CloseLongSellExecute.set(d + 1);
    }
    evaluation::BacktestInput input;
    input.DatumK = date;
    input.OpenK = open;
    input.HighK = high;
    input.CloseK = close;
    input.PeriodenCounter = kDays;
    evaluation::BacktestWorkspace ws;
    FlexGrid grid = resultGrid();
    for (auto _ : state) {
        evaluation::PositionStatusCalculation(*arrays, kDays);
        const evaluation::BacktestStatistics stats = evaluation::BacktestCalculation(
            input, arrays->OpenLongBuyExecute, arrays->CloseLongSellExecute, 1, kDays, ws);
        const evaluation::ResultRowTexts texts = evaluation::resultRowTexts(
            "BENCH.csv", "Bench", date, kDays, arrays->OpenLongBuySignal, arrays->CloseLongSellSignal);
        evaluation::WriteBacktestResultRow(0, grid, stats, texts);
        grid.setRows(1);
        benchmark::DoNotOptimize(stats.TradeCounter);
    }
}
BENCHMARK(BM_OneSystemEvaluation)->Unit(benchmark::kMicrosecond);

void BM_SmaFamilyFiveSystems(benchmark::State& state) {
    constexpr int kDays = 25000;
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.PeriodenCounter = kDays;
    for (int d = 1; d <= kDays; ++d) {
        mf.DatumK[d] = 9000 + d;
        mf.CloseK[d] = wavyClose(d, 1);
        mf.OpenK[d] = mf.CloseK[d] - 0.3;
        mf.HighK[d] = mf.CloseK[d] + 1;
        mf.LowK[d] = mf.CloseK[d] - 1;
        mf.VolumeK[d] = 1000;
    }
    mf.MovingAvergeSimpleChartIndicatorOnOff = 0;
    mf.SMAStaticTradingSystemOnOff = 1;
    mf.DrawStaticTradingSignalsOnOff = 0;
    mf.DrawEquityLineOnOff = 0;
    FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
    for (auto _ : state) {
        results.setRows(1);
        families::MovingAverageSimpleMainControl(mf);
        benchmark::DoNotOptimize(results.rows());
    }
    if (results.rows() != 6) state.SkipWithError("the five systems did not all write their rows");
}
BENCHMARK(BM_SmaFamilyFiveSystems)->Unit(benchmark::kMillisecond);

// 500 files of 2,500 weekdays each, written once.
QString goForAllFolder() {
    static const QString path = [] {
        const QString dir = bench::folder().path() + "/goforall/";
        QDir().mkpath(dir);
        for (int f = 0; f < 500; ++f) {
            QByteArray out;
            out.reserve(2500 * 64);
            vb::DateSerial day = vb::dateSerial(2000, 1, 3);
            for (int i = 1; i <= 2500; ++i) {
                while (vb::weekday(day) == 1 || vb::weekday(day) == 7)
                    day += 1;
                const double c = vb::roundHalfEven(wavyClose(i, f * 0.37), 2);
                out += "S" + QByteArray::number(f) + ",D," + vb::formatDate(day, "yyyymmdd").toLatin1() +
                       "," + vb::cstr(c - 0.3).toLatin1() + "," + vb::cstr(c + 1).toLatin1() + "," +
                       vb::cstr(c - 1).toLatin1() + "," + vb::cstr(c).toLatin1() + "," +
                       QByteArray::number(1000 + i) + ",0\r\n";
                day += 1;
            }
            QFile file(dir + QString("F%1.csv").arg(f, 3, 10, QChar('0')));
            if (file.open(QIODevice::WriteOnly)) file.write(out);
        }
        return dir;
    }();
    return path;
}

void BM_GoForAll500FilesSmaSystems(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = goForAllFolder();
    mf.fileListerBox.setPath(mf.HistoricDataFolderVSQT);
    mf.PeriodenToAnalyseOnOff = 0;
    mf.SMAStaticTradingSystemOnOff = 1;
    // The defaults: markers and equity line drawn.
    mf.DrawStaticTradingSignalsOnOff = 1;
    mf.DrawEquityLineOnOff = 1;
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    se.show();
    for (auto _ : state) {
        mainframe::GoForAllMainControl(mf);
        benchmark::DoNotOptimize(se.MSFGSignalEvaluator.rows());
    }
    if (se.MSFGSignalEvaluator.rows() != 6) state.SkipWithError("the last file's five rows are missing");
    se.hide();
}
BENCHMARK(BM_GoForAll500FilesSmaSystems)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv);
}
