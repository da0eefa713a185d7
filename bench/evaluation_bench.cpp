// The trading-system evaluation: one system's position status, back test and result row over 25,000
// days (no drawing, no trading log); one whole trading system's shared frame over 25,000 days; the
// simple moving-average family with its five systems on a 25,000-day file with drawing off; "GO ...
// for all" over 500 files of 2,500 days with the average systems on and the signal evaluator shown;
// the signal writer as the systems call it.
#include "analysis/chart/signal_markers.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/back_test.h"
#include "analysis/evaluation/position_status.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/families/trend/moving_average_simple.h"
#include "analysis/run/signal_writer.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Closes that swing around a slow rise, so the average systems trade now and then.
double wavyClose(int day, double phase) {
    return 100 + 8 * std::sin(day / 6.0 + phase) + 3 * std::sin(day / 2.3) + 0.002 * day;
}

// The analysis window holding `days` wavy days, as a loaded price file leaves it.
frmZZMainframe& windowWithWavyDays(int days, double phase) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.PeriodenCounter = days;
    for (int d = 1; d <= days; ++d) {
        mf.DatumK[d] = 9000 + d;
        mf.CloseK[d] = wavyClose(d, phase);
        mf.OpenK[d] = mf.CloseK[d] - 0.3;
        mf.HighK[d] = mf.CloseK[d] + 1;
        mf.LowK[d] = mf.CloseK[d] - 1;
        mf.VolumeK[d] = 1000;
    }
    return mf;
}

// The back test's view of a file's days 1..days.
evaluation::BacktestInput backtestInput(const std::vector<double>& date, const std::vector<double>& open,
                                        const std::vector<double>& high, const std::vector<double>& close,
                                        int days) {
    evaluation::BacktestInput input;
    input.DatumK = date;
    input.OpenK = open;
    input.HighK = high;
    input.CloseK = close;
    input.PeriodenCounter = days;
    return input;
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
    const evaluation::BacktestInput input = backtestInput(date, open, high, close, kDays);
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
    frmZZMainframe& mf = windowWithWavyDays(kDays, 1);
    mf.MovingAvergeSimpleChartIndicatorOnOff = 0;
    mf.SMAStaticTradingSystemOnOff = 1;
    mf.DrawStaticTradingSignalsOnOff = 0;
    mf.DrawEquityLineOnOff = 0;
    FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
    for (auto _ : state) {
        results.setRows(1);
        mainframe::runFamily(mf, "MovingAverageSimpleMainControl");
        benchmark::DoNotOptimize(results.rows());
    }
    if (results.rows() != 6) state.SkipWithError("the five systems did not all write their rows");
}
BENCHMARK(BM_SmaFamilyFiveSystems)->Unit(benchmark::kMillisecond);

// The shared part of one trading system at 25,000 days: the frame every system runs in (status
// texts, emptied signal arrays), its signals written through the signal writer as the families do,
// and the whole evaluation (position status, markers, back test, result rows, trading log switch).
// The rules themselves cost next to nothing: the close crossing a 20-day average worked out
// beforehand. Argument 0: drawing off, as the family benchmarks run their systems; 1: the default
// drawing of markers, position bands and equity line.
void BM_OneTradingSystemFrame(benchmark::State& state) {
    constexpr int kDays = 25000;
    frmZZMainframe& mf = windowWithWavyDays(kDays, 2);
    std::vector<double> average(kDays + 1, 0.0);
    for (int d = 20; d <= kDays; ++d) {
        double sum = 0;
        for (int k = 0; k < 20; ++k)
            sum += mf.CloseK[d - k];
        average[d] = sum / 20;
    }
    const bool drawing = state.range(0) == 1;
    mf.DrawStaticTradingSignalsOnOff = drawing ? 1 : 0;
    mf.DrawEquityLineOnOff = drawing ? 1 : 0;
    FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
    const QString name = QStringLiteral("BenchCrossing");
    int written = 0;
    for (auto _ : state) {
        results.setRows(1);
        written = 0;
        evaluation::runTradingSystemVariant(mf, name, [&] {
            bool holding = false;
            for (int i = 21; i <= kDays; ++i) {
                const bool above = mf.CloseK[i] > average[i];
                const bool wasAbove = mf.CloseK[i - 1] > average[i - 1];
                if (!holding && above && !wasAbove) {
                    evaluation::writeSignal(mf, "OpenLongBuySignal", i);
                    holding = true;
                    ++written;
                } else if (holding && !above && wasAbove) {
                    evaluation::writeSignal(mf, "CloseLongSellSignal", i);
                    holding = false;
                    ++written;
                }
            }
        });
        benchmark::DoNotOptimize(results.rows());
    }
    state.counters["signals"] = written;
    if (results.rows() != 2) state.SkipWithError("the system wrote no result row");
}
BENCHMARK(BM_OneTradingSystemFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The marks of one system on a file of 2,500 days, as GO for all draws them for every system: the
// markers on ScreenMain, the long and short position bands, and the equity line of its back test.
// A trade every 40 days, held 15 days, long and short in turn.
void BM_SignalMarkersAndEquityLine2500Days(benchmark::State& state) {
    constexpr int kDays = 2500;
    frmZZMainframe& mf = windowWithWavyDays(kDays, 3);
    mf.DrawStaticTradingSignalsOnOff = 1;
    mf.DrawEquityLineOnOff = 1;
    mainframe::SignalArrays& a = mf.signalArrays;
    a.clear();
    for (int d = 1; d <= kDays; ++d) {
        const bool longTrade = (d / 40) % 2 == 0;
        if (d % 40 == 1) {
            (longTrade ? a.OpenLongBuySignal : a.OpenShortSellSignal).set(d);
            (longTrade ? a.OpenLongBuyExecute : a.OpenShortSellExecute).set(d + 1);
        }
        if (d % 40 == 16) {
            (longTrade ? a.CloseLongSellSignal : a.CloseShortBuySignal).set(d);
            (longTrade ? a.CloseLongSellExecute : a.CloseShortBuyExecute).set(d + 1);
        }
    }
    evaluation::PositionStatusCalculation(a, kDays);
    evaluation::BacktestWorkspace ws;
    evaluation::BacktestCalculation(
        evaluation::backtestInput(mf, mf.DatumK, mf.OpenK, mf.HighK, mf.CloseK, mf.PeriodenCounter),
        a.OpenLongBuyExecute, a.CloseLongSellExecute, 1, kDays, ws);
    const bool equity = state.range(0) == 1;
    for (auto _ : state) {
        if (equity)
            evaluation::DrawEquityLine(mf, 1, mf.ScreenIndicator2, ws.equity, kDays);
        else
            DrawSignalMarkers(mf);
        benchmark::DoNotOptimize(mf.ScreenMain.image().constBits());
    }
}
BENCHMARK(BM_SignalMarkersAndEquityLine2500Days)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The signal writer as the systems call it, some 30 times per system and file: a literal name (the
// four in turn, as the families pass them) and a whole day, on the analysis window with its status
// line and no listener.
void BM_TradingSignalWriter(benchmark::State& state) {
    constexpr int kDays = 300;
    frmZZMainframe& mf = windowWithWavyDays(kDays, 3);
    mf.signalArrays.clear();
    int day = 1;
    for (auto _ : state) {
        TradingSignalWriterCalculation(mf, "OpenLongBuySignal", day);
        TradingSignalWriterCalculation(mf, "CloseLongSellSignal", day + 1);
        TradingSignalWriterCalculation(mf, "OpenShortSellSignal", day + 2);
        TradingSignalWriterCalculation(mf, "CloseShortBuySignal", day + 3);
        day = day + 4 < kDays ? day + 4 : 1;
    }
    benchmark::DoNotOptimize(mf.signalArrays.OpenLongBuySignal.usedEnd());
    state.SetItemsProcessed(4 * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_TradingSignalWriter)->Unit(benchmark::kNanosecond);

// The parts of one system's evaluation as "GO ... for all" pays them for every system of every file:
// the default cut leaves 300 days, over which a system makes about 15 trades and holds about 90
// days. The systems' marks differ from one to the next as they do in a run, 32 systems taken in
// turn. Argument 0: the position status; 1: the back test keeping its equity series (the equity
// line on), 2: the back test's figures only; 3: the result row written to two grids (the pool and
// the signal evaluator); 4: the equity line's end-value label text; 5 and 6: 1 and 2 with the prices
// of 61 files taken in turn as well, so that the trades' outcomes repeat only after some 29,000
// trades, as unforeseeable as in a run (with 32 systems on one file's prices the processor learns
// them by heart).
void BM_GoForAllSystemParts(benchmark::State& state) {
    constexpr int kDays = 300;
    constexpr size_t kSystems = 32;
    std::vector<double> date(kDays + 1), open(kDays + 1), high(kDays + 1), close(kDays + 1);
    bench::Lcg next(17);
    double price = 50;
    for (int d = 1; d <= kDays; ++d) {
        price = bench::swingingWalkStep(price, d, next);
        date[d] = 40000 + d;
        close[d] = vb::roundHalfEven(price, 2);
        open[d] = vb::roundHalfEven(price + (next() - 0.5) * 0.8, 2);
        high[d] = vb::roundHalfEven(std::max(open[d], close[d]) + next() * 0.6, 2);
    }
    // Each system: a trade after 2 to 25 flat days, held 1 to 11 days.
    std::vector<std::unique_ptr<mainframe::SignalArrays>> systems;
    for (size_t k = 0; k < kSystems; ++k) {
        auto& a = *systems.emplace_back(std::make_unique<mainframe::SignalArrays>());
        for (int d = 2 + static_cast<int>(next() * 24); d < kDays;) {
            a.OpenLongBuySignal.set(d), a.OpenLongBuyExecute.set(d + 1);
            d += 1 + static_cast<int>(next() * 11);
            if (d >= kDays) break;
            a.CloseLongSellSignal.set(d), a.CloseLongSellExecute.set(d + 1);
            d += 2 + static_cast<int>(next() * 24);
        }
    }
    const evaluation::BacktestInput input = backtestInput(date, open, high, close, kDays);
    // The other files: the same walk, continued.
    constexpr size_t kFiles = 61;
    std::vector<std::vector<double>> prices;
    std::vector<evaluation::BacktestInput> inputs{input};
    prices.reserve(3 * kFiles);
    for (size_t f = 1; f < kFiles; ++f) {
        std::vector<double>& o = prices.emplace_back(kDays + 1);
        std::vector<double>& h = prices.emplace_back(kDays + 1);
        std::vector<double>& c = prices.emplace_back(kDays + 1);
        price = 50;
        for (int d = 1; d <= kDays; ++d) {
            price = bench::swingingWalkStep(price, d, next);
            c[d] = vb::roundHalfEven(price, 2);
            o[d] = vb::roundHalfEven(price + (next() - 0.5) * 0.8, 2);
            h[d] = vb::roundHalfEven(std::max(o[d], c[d]) + next() * 0.6, 2);
        }
        inputs.push_back(backtestInput(date, o, h, c, kDays));
    }
    evaluation::BacktestWorkspace ws;
    std::vector<evaluation::BacktestStatistics> stats;
    std::vector<evaluation::ResultRowTexts> texts;
    std::vector<double> endValues;
    double trades = 0;
    for (const auto& a : systems) {
        stats.push_back(evaluation::BacktestCalculation(input, a->OpenLongBuyExecute, a->CloseLongSellExecute,
                                                        1, kDays, ws));
        texts.push_back(evaluation::resultRowTexts("F001.csv", "BenchSystem", date, kDays,
                                                   a->OpenLongBuySignal, a->CloseLongSellSignal));
        endValues.push_back(evaluation::equityEndValue(ws));
        trades += stats.back().TradeCounter;
    }
    FlexGrid pool = resultGrid();
    FlexGrid evaluator = resultGrid();
    QString label;
    const int part = static_cast<int>(state.range(0));
    size_t k = 0;
    size_t file = 0;
    for (auto _ : state) {
        k = (k + 1) % kSystems;
        file = (file + 1) % kFiles;
        mainframe::SignalArrays& a = *systems[k];
        switch (part) {
        case 0:
            evaluation::PositionStatusCalculation(a, kDays);
            benchmark::DoNotOptimize(a.LongPositionStatus.data());
            break;
        case 1:
        case 2:
        case 5:
        case 6: {
            const evaluation::BacktestStatistics s = evaluation::BacktestCalculation(
                part <= 2 ? input : inputs[file], a.OpenLongBuyExecute, a.CloseLongSellExecute, 1, kDays, ws,
                part == 1 || part == 5 ? evaluation::EquitySeries::Kept
                                       : evaluation::EquitySeries::FiguresOnly);
            benchmark::DoNotOptimize(s.TradeCounter);
            break;
        }
        case 3: {
            evaluation::ResultRowCells cells(stats[k], texts[k]);
            evaluation::WriteBacktestResultRow(0, pool, cells);
            evaluation::WriteBacktestResultRow(0, evaluator, cells);
            if (pool.rows() > 100) {
                pool.setRows(1);
                evaluator.setRows(1);
            }
            break;
        }
        default:
            evaluation::longGainLossEndValueText(endValues[k], label);
            benchmark::DoNotOptimize(label.constData());
            break;
        }
    }
    state.counters["trades"] = trades / kSystems;
}
BENCHMARK(BM_GoForAllSystemParts)->DenseRange(0, 6)->Unit(benchmark::kNanosecond);

// 500 files of 2,500 weekdays each, written once.
QString goForAllFolder() {
    static const QString path = [] {
        const QString dir = bench::folder().path() + "/goforall/";
        QDir().mkpath(dir);
        for (int f = 0; f < 500; ++f)
            bench::writeWeekdayBarsFile(
                dir + QString("F%1.csv").arg(f, 3, 10, QChar('0')), 2500, PriceDigits::AsGiven,
                [f](int i) {
                    const double c = vb::roundHalfEven(wavyClose(i, f * 0.37), 2);
                    return PriceBar{c - 0.3, c + 1, c - 1, c, 1000.0 + i};
                },
                "S" + QByteArray::number(f), vb::dateSerial(2000, 1, 3));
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
