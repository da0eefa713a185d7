// The drawings of the trading systems as "GO ... for all" makes them, file after file:
//   BM_SystemDrawingsOfAFile/0: the markers and position bands of 85 systems on a file cut to its
//     newest 300 days (DrawSignalMarkers, each system's marks and position status written first),
//     /1: their equity lines (DrawEquityLine) from the series, /2: from the stretches each system's
//     back test wrote it in (as the evaluation draws them). The screens
//     hold them back; the next file's clear wipes them unseen. Between two files the work of the
//     other steps (the loader, the families) passes over some megabytes, so that each file's
//     drawings find the memory they hold cold, as in a run; that pass is not timed. Time per file.
#include "analysis/chart/signal_markers.h"
#include "analysis/evaluation/back_test.h"
#include "analysis/evaluation/position_status.h"
#include "analysis/evaluation/trading_system_evaluation.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/forms.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kDays = 300;
constexpr int kSystemsPerFile = 85;
constexpr std::size_t kSystems = 32;
constexpr std::size_t kOtherWorkBytes = std::size_t{8} << 20;

// One system's marks: the days of each of the eight kinds.
struct SystemMarks {
    std::array<std::vector<int>, 8> days;
    std::vector<double> equity;
    // The back test's workspace as it left it.
    std::unique_ptr<evaluation::BacktestWorkspace> backTest;
};

void BM_SystemDrawingsOfAFile(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.PeriodenCounter = kDays;
    bench::Lcg next(29);
    double price = 50;
    for (int d = 1; d <= kDays; ++d) {
        price = bench::swingingWalkStep(price, d, next);
        mf.DatumK[d] = 40000 + d;
        mf.CloseK[d] = price;
        mf.OpenK[d] = price + (next() - 0.5) * 0.8;
        mf.HighK[d] = std::max(mf.OpenK[d], mf.CloseK[d]) + next() * 0.6;
        mf.LowK[d] = std::min(mf.OpenK[d], mf.CloseK[d]) - next() * 0.6;
        mf.VolumeK[d] = 1000;
    }
    mf.DrawStaticTradingSignalsOnOff = 1;
    mf.DrawEquityLineOnOff = 1;
    const auto& kinds = signalMarkerKinds();
    // Each system: a long trade after 2 to 25 flat days, held 1 to 11 days, and a short one now and
    // then; its equity line from its back test.
    std::vector<SystemMarks> systems(kSystems);
    for (SystemMarks& s : systems) {
        s.backTest = std::make_unique<evaluation::BacktestWorkspace>();
        evaluation::BacktestWorkspace& ws = *s.backTest;
        mainframe::SignalArrays& a = mf.signalArrays;
        a.clear();
        for (int d = 2 + static_cast<int>(next() * 24); d < kDays;) {
            const bool shortTrade = next() < 0.3;
            const int open = shortTrade ? 4 : 0;
            s.days[open].push_back(d), s.days[open + 1].push_back(d + 1);
            d += 1 + static_cast<int>(next() * 11);
            if (d >= kDays) break;
            s.days[open + 2].push_back(d), s.days[open + 3].push_back(d + 1);
            d += 2 + static_cast<int>(next() * 24);
        }
        for (std::size_t k = 0; k < kinds.size(); ++k)
            for (const int d : s.days[k])
                (a.*kinds[k].array).set(d);
        evaluation::BacktestCalculation(
            evaluation::backtestInput(mf, mf.DatumK, mf.OpenK, mf.HighK, mf.CloseK, mf.PeriodenCounter),
            a.OpenLongBuyExecute, a.CloseLongSellExecute, 1, kDays, ws);
        s.equity.assign(ws.equity.begin(), ws.equity.begin() + kDays + 1);
    }
    const bool equity = state.range(0) >= 1;
    const bool fromStretches = state.range(0) == 2;
    std::vector<char> otherWork(kOtherWorkBytes);
    std::size_t k = 0;
    for (auto _ : state) {
        for (int system = 0; system < kSystemsPerFile; ++system) {
            const SystemMarks& s = systems[k];
            k = (k + 1) % kSystems;
            if (fromStretches) {
                evaluation::DrawEquityLine(mf, 1, mf.ScreenIndicator2, *s.backTest, kDays);
                continue;
            }
            if (equity) {
                evaluation::DrawEquityLine(mf, 1, mf.ScreenIndicator2, s.equity, kDays);
                continue;
            }
            mainframe::SignalArrays& a = mf.signalArrays;
            a.clear();
            for (std::size_t kind = 0; kind < kinds.size(); ++kind)
                for (const int d : s.days[kind])
                    (a.*kinds[kind].array).set(d);
            evaluation::PositionStatusCalculation(a, kDays);
            DrawSignalMarkers(mf);
        }
        state.PauseTiming();
        for (PictureBox* screen :
             {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2})
            screen->cls();
        std::fill(otherWork.begin(), otherWork.end(), static_cast<char>(k));
        benchmark::DoNotOptimize(otherWork.data());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SystemDrawingsOfAFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv);
}
