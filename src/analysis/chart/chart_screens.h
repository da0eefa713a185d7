#pragma once
// How the chart screens join the analysis object: the series painter for its shared averages, and
// the chart steps of the main control chain.
#include "platform/vbtext.h"
#include <QString>

class QuintaroAnalysis;

namespace mainframe {
struct ChainRun;
}

// The object's shared averages drawn by the series painter (without it they are not drawn).
void connectSeriesPainter(QuintaroAnalysis& mf);

// The quick view list is filled with bars 1..periodsHeld (the reporter's quickViewListFilled);
// nothing when OnOff is 0.
void QuickViewDataListCalculation(QuintaroAnalysis& mf, int OnOff, const QString& Format);
// A vertical line in QBColor 13 under the low of the first bar of the given date; nothing when OnOff
// is 0.
void MarkDataPeriodeDrawing(QuintaroAnalysis& mf, int OnOff, vb::DateSerial Date);

// The chain's chart steps, with the arguments the chain passes.
namespace chart_steps {
void QuickViewDataList(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void ChartGrid(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void FibonacciTimeZones(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void PriceScaleScreenMain(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void PriceScaleScreenVolume(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void TargetAndReferenceLines(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void MarkDataPeriode(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void PricesAndVolume(QuintaroAnalysis& mf, mainframe::ChainRun& run);
} // namespace chart_steps
