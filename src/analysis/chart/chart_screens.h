#pragma once
// How the chart screens join the analysis window: the mouse over ScreenMain, the series painter for
// the window's shared averages, the steps a profile load runs (drawing spacing, quick-data window),
// and the chart steps of the main control chain.
class frmZZMainframe;

namespace mainframe {
struct ChainRun;
}

// Called once by the window when it is built.
void connectChartScreens(frmZZMainframe& mf);

// The chain's chart steps, with the arguments the chain passes.
namespace chart_steps {
void QuickViewDataList(frmZZMainframe& mf, mainframe::ChainRun& run);
void ChartGrid(frmZZMainframe& mf, mainframe::ChainRun& run);
void FibonacciTimeZones(frmZZMainframe& mf, mainframe::ChainRun& run);
void PriceScaleScreenMain(frmZZMainframe& mf, mainframe::ChainRun& run);
void PriceScaleScreenVolume(frmZZMainframe& mf, mainframe::ChainRun& run);
void TargetAndReferenceLines(frmZZMainframe& mf, mainframe::ChainRun& run);
void MarkDataPeriode(frmZZMainframe& mf, mainframe::ChainRun& run);
void PricesAndVolume(frmZZMainframe& mf, mainframe::ChainRun& run);
} // namespace chart_steps
