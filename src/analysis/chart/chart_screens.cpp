/*
 * Connects the chart screens to the analysis object. It installs a series painter that draws the
 * object's shared averages through PaintMultiLine, and defines the chain steps. Each step takes
 * its switch and settings from the object and calls one drawing or list routine. Because the steps
 * ignore the ChainRun they are given, their effect depends only on the object's fields when they
 * are called.
 */
#include "analysis/chart/chart_screens.h"
#include "analysis/chart/guide_lines.h"
#include "analysis/chart/price_drawing.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/chain_run.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <cmath>

void connectSeriesPainter(QuintaroAnalysis& mf) {
    // The shared averages draw as connected lines: each period from the one before.
    mf.seriesLinePainter = [&mf](const mainframe::SeriesLineDrawing& d) {
        PaintMultiLineArgs a;
        a.RefScreen = d.screen;
        a.RefScaleWidth = d.scaleWidth;
        a.RefScaleArray = d.scaleSeries;
        a.RefTopEdgeFreeSpace = d.topFreeSpace;
        a.RefLowEdgeFreeSpace = d.lowFreeSpace;
        a.RefScaleFrom = d.scaleFrom;
        a.RefScaleTo = d.scaleTo;
        a.RefDrawFrom = d.drawFrom;
        a.RefDrawTo = d.drawTo;
        a.RefFirstSeries = d.series;
        a.RefSecondSeries = d.series;
        a.RefColorNumber = d.colorNumber;
        a.RefFirstOffset = -1;
        a.RefFirstXOffset = -1;
        PaintMultiLine(mf, a);
    };
}

void QuickViewDataListCalculation(QuintaroAnalysis& mf, int OnOff, const QString& Format) {
    if (OnOff == 0) return;
    mf.Message("Quick View Data List calculation ...");
    mf.reporter().quickViewListFilled(periodsHeld(mf), Format);
    mf.Message("Quick View Data List calculation, completed");
}

void MarkDataPeriodeDrawing(QuintaroAnalysis& mf, int OnOff, vb::DateSerial Date) {
    if (OnOff == 0) return;
    mf.Message("Mark Data Periode ...");
    const int last = periodsHeld(mf);
    // Dates are equal as "yyyymmdd" texts exactly when their whole days are.
    const double day = std::trunc(Date);
    // Periods are counted from 1. Only the first held bar on the given day is marked, because the
    // loop returns right after drawing it.
    for (int i = 1; i <= last; ++i) {
        if (std::trunc(mf.DatumK[i]) != day) continue;
        const double n = mf.PeriodenCounter;
        PaintMultiLineArgs a;
        a.RefScreen = &mf.ScreenMain;
        // The scale spans periods 1..PeriodenCounter on the closes, with the right-edge free
        // space. Drawing from i to i keeps the line to that one period.
        a.RefScaleWidth = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
        a.RefScaleArray = mf.CloseK;
        a.RefTopEdgeFreeSpace = mf.TOPedgeFREEspace;
        a.RefLowEdgeFreeSpace = mf.LOWedgeFREEspace;
        a.RefScaleFrom = 1;
        a.RefScaleTo = n;
        a.RefDrawFrom = i;
        a.RefDrawTo = i;
        a.RefFirstSeries = mf.LowK[i];
        a.RefSecondSeries = 0.0;
        a.RefColorNumber = 13;
        a.RefLevelLineOnOff = -1;
        PaintMultiLine(mf, a);
        return;
    }
}

namespace chart_steps {

// The chain's run state is not used here: the switch and the format both come from the object.
void QuickViewDataList(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    QuickViewDataListCalculation(mf, mf.QuickViewDataListOnOff, mf.QuickViewDataListFormat);
}

void ChartGrid(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    DrawChartGrid(mf, mf.ShowGridOnOff);
}

void FibonacciTimeZones(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    FibonacciTimeZonesCalculation(mf);
}

void PriceScaleScreenMain(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    PrintYPriceScale(mf, mf.ScreenMain, 8, mf.PrintYPriceScaleOnOff, mf.CloseK, QStringLiteral("#"));
}

void PriceScaleScreenVolume(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    PrintYPriceScale(mf, mf.ScreenVolume, 8, mf.PrintYVolumeScaleOnOff, mf.VolumeK, QStringLiteral("#"));
}

void TargetAndReferenceLines(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    DrawTargetAndReferenceLines(mf);
}

void MarkDataPeriode(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    MarkDataPeriodeDrawing(mf, mf.MarkDataPeriodeOnOff, mf.MarkDataPeriodeDate);
}

void PricesAndVolume(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    KurseUndVolumenZeichnen(mf);
}

} // namespace chart_steps
