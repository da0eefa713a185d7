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

// The chart and system switches of the families outside the volume and pattern studies that the
// whole-analysis benchmarks switch on together ("every family built so far").
inline void switchOtherBuiltFamilies(frmZZMainframe& mf, int16_t onOff) {
    for (int16_t* family : {&mf.MovingAvergeSimpleChartIndicatorOnOff,
                            &mf.SMAStaticTradingSystemOnOff,
                            &mf.TypicalPriceChartIndicatorOnOff,
                            &mf.KSTOnOff,
                            &mf.KSTStaticTradingSignalsOnOff,
                            &mf.RateOfChangeChartIndicatorOnOff,
                            &mf.SelvanChartIndicatorOnOff,
                            &mf.SelvanSTSOnOff,
                            &mf.DeltaOnOff,
                            &mf.DeltaSTSOnOff,
                            &mf.TrixChartIndicatorOnOff,
                            &mf.TrixSTSOnOff,
                            &mf.ValueChartChartIndicatorOnOff,
                            &mf.RelativeStrenghIndexChartIndicatorOnOff,
                            &mf.RSIStaticTradingSystemOnOff,
                            &mf.SmoothedRelativeStrengthIndexOnOff,
                            &mf.SRSIStaticTradingSystemOnOff,
                            &mf.ChandeMomentumChartIndicatorOnOff,
                            &mf.CMStaticTradingSystemOnOff,
                            &mf.StochaistikChartIndicatorOnOff,
                            &mf.WilliamsRChartIndiactorOnOff,
                            &mf.RelativeVigorIndexOnOff,
                            &mf.RVIStaticTradingSystemOnOff,
                            &mf.ChannelAnalyseByTovrinChartIndicatorOnOff,
                            &mf.ChannelTVC1OnOff,
                            &mf.ChannelTVCStaticTradingSystemtOnOff,
                            &mf.TBCSTSOnOff,
                            &mf.TovrinscherAngleOfDirectionChartIndicatorOnOff,
                            &mf.BollingerBandChartIndicatorOnOff,
                            &mf.BollingerBandSTSOnOff})
        *family = onOff;
}

} // namespace bench
