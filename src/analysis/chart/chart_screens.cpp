#include "analysis/chart/chart_screens.h"
#include "analysis/chart/frm_quick_data.h"
#include "analysis/chart/guide_lines.h"
#include "analysis/chart/mouse_readout.h"
#include "analysis/chart/price_drawing.h"
#include "analysis/chart/series_painter.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/run/frm_zz_mainframe.h"
#include "analysis/run/main_control.h"
#include "platform/forms.h"

void connectChartScreens(frmZZMainframe& mf) {
    mf.ScreenMain.onMouseMove = [&mf](int button, int shift, double x, double y) {
        ScreenMain_MouseMove(mf, button, shift, x, y);
    };
    mf.ScreenMain.onMouseDown = [&mf](int button, int shift, double x, double y) {
        ScreenMain_MouseDown(mf, button, shift, x, y);
    };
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
    // A loaded profile brings the drawing spacing and the quick-data window into line.
    profile::ProfileActivation& activation = profile::profileActivation();
    activation.ZeichnungsAbstandEinstellen = [](frmZZMainframe& w) { ZeichnungsAbstandEinstellen(w); };
    activation.showQuickData = [](frmZZMainframe&) {
        frmQuickData& quick = Forms::get<frmQuickData>();
        quick.show();
        quick.raise();
    };
}

namespace chart_steps {

void QuickViewDataList(frmZZMainframe& mf, mainframe::ChainRun&) {
    QuickViewDataListCalculation(mf, mf.QuickViewDataListOnOff, mf.QuickViewDataListFormat);
}

void ChartGrid(frmZZMainframe& mf, mainframe::ChainRun&) {
    DrawChartGrid(mf, mf.ShowGridOnOff);
}

void FibonacciTimeZones(frmZZMainframe& mf, mainframe::ChainRun&) {
    FibonacciTimeZonesCalculation(mf);
}

void PriceScaleScreenMain(frmZZMainframe& mf, mainframe::ChainRun&) {
    PrintYPriceScale(mf, mf.ScreenMain, 8, mf.PrintYPriceScaleOnOff, mf.CloseK, QStringLiteral("#"));
}

void PriceScaleScreenVolume(frmZZMainframe& mf, mainframe::ChainRun&) {
    PrintYPriceScale(mf, mf.ScreenVolume, 8, mf.PrintYVolumeScaleOnOff, mf.VolumeK, QStringLiteral("#"));
}

void TargetAndReferenceLines(frmZZMainframe& mf, mainframe::ChainRun&) {
    DrawTargetAndReferenceLines(mf);
}

void MarkDataPeriode(frmZZMainframe& mf, mainframe::ChainRun&) {
    MarkDataPeriodeDrawing(mf, mf.MarkDataPeriodeOnOff, mf.MarkDataPeriodeDate);
}

void PricesAndVolume(frmZZMainframe& mf, mainframe::ChainRun&) {
    KurseUndVolumenZeichnen(mf);
}

} // namespace chart_steps
