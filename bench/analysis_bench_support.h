#pragma once
// What the family benchmarks share: the analysis window with one price file loaded once through the
// main control chain, every drawing that a system would add switched off.
#include "analysis/control/main_control.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/forms.h"
#include <QString>

namespace bench {

// The analysis window with `file` of `folder` loaded (`days` days); the chain runs only when the
// window does not hold that many days yet.
inline frmZZMainframe& loadedWithoutSystemDrawing(const QString& folder, const QString& file, int days) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    if (mf.PeriodenCounter != days) {
        mf.HistoricDataFolderVSQT = folder;
        mf.PeriodenToAnalyseOnOff = 0;
        mf.aFileName = file;
        mf.DrawStaticTradingSignalsOnOff = 0;
        mf.DrawEquityLineOnOff = 0;
        mf.TrixChartIndicatorOnOff = 0;
        mainframe::MainControl(mf);
    }
    return mf;
}

} // namespace bench
