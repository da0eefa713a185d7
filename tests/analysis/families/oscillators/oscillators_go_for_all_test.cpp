/*
 * Runs the whole main control over two generated price files with every oscillator family and its
 * static trading systems switched on. It then checks three things per run: which systems wrote
 * result rows for each file, that every family reported its completion text, and that at least one
 * result row counted trades. The reporter callback takes the result rows when the completion
 * message arrives, keyed by the file name that the list click last set.
 */
#include "../trend/family_fixture.h"
#include "analysis/control/go_control.h"
#include "platform/vbtext.h"
#include <QDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// A price file of `days` weekdays whose closes swing, so that the oscillators cross their levels.
QByteArray swingingPriceFile(int days, double phase) {
    return weekdayPriceFile(
        "SYM", weekdaysFrom(vb::dateSerial(2010, 1, 4), days), PriceDigits::Cents, [phase](int i) {
            // A slow swing of ±8 over about 31 days, a fast one of ±3 and a drift of 0.02 a day.
            // For example, i = 0 and phase 0 give a close of 100.
            const double close = 100 + 8 * std::sin(i / 5.0 + phase) + 3 * std::sin(i / 1.9) + 0.02 * i;
            const double open = close - 0.6 * std::sin(i * 1.3);
            // High and low lie 0.7 beyond the larger and smaller of open and close, so every bar
            // holds both; volume starts at 1000 and rises by one a day.
            return PriceBar{open, std::max(open, close) + 0.7, std::min(open, close) - 0.7, close,
                            1000.0 + i};
        });
}

class OscillatorsGoForAll : public FamilyTest {};

TEST_F(OscillatorsGoForAll, EveryFamilySwitchedOnFillsTheEvaluatorPerFile) {
    const QString dataFolder = folder.path() + "/data";
    QDir().mkpath(dataFolder);
    const QStringList names = {"AAA.csv", "BBB.csv"};
    // The phase is the file's index, so AAA and BBB swing differently.
    for (int f = 0; f < names.size(); ++f)
        writeAll(dataFolder + "/" + names[f], swingingPriceFile(260, f));
    mf->HistoricDataFolderVSQT = dataFolder + "/";
    mf->fileListerBox.setPath(dataFolder);
    // Choosing a list entry names the file to analyse, as the window's list does.
    mf->fileListerBox.onClick = [this] { mf->aFileName = mf->fileListerBox.fileName(); };
    // Stochastic and WilliamsR get only their chart switches here; among the systems, only rows of
    // RSI, smoothed RSI, Chande momentum, RVI and LSSO are expected below.
    mf->RelativeStrenghIndexChartIndicatorOnOff = 1;
    mf->RSIStaticTradingSystemOnOff = 1;
    mf->SmoothedRelativeStrengthIndexOnOff = 1;
    mf->SRSIStaticTradingSystemOnOff = 1;
    mf->ChandeMomentumChartIndicatorOnOff = 1;
    mf->CMStaticTradingSystemOnOff = 1;
    mf->StochaistikChartIndicatorOnOff = 1;
    mf->WilliamsRChartIndiactorOnOff = 1;
    mf->RelativeVigorIndexOnOff = 1;
    mf->RVIStaticTradingSystemOnOff = 1;
    mf->CommodityChannelIndexChartIndicatorOnOff = 1;
    mf->CCIStaticTradingSystemOnOff = 1;
    mf->OscillatorByMomentumChartIndicatorOnOff = 1;
    mf->OBMStaticTradingSystemOnOff = 1;
    mf->MoneyFlowIndexChartIndicatorOnOff = 1;
    mf->MFIStaticTradingSignalsOnOff = 1;
    mf->LongSellShortOscilatorOnOff = 1;
    mf->LSSOStaticTradingSystemOnOff = 1;

    std::map<QString, QStringList> rowsPerFile;
    reporter.onMessage = [&](const QString& text) {
        // The rows are taken when the completion message arrives and are stored under whichever
        // file name the click handler set last.
        if (text.startsWith("Main Control calculation, Completed."))
            rowsPerFile[mf->aFileName] = systems(results());
    };
    mainframe::GoForAllMainControl(*mf);

    QStringList expected = {"RSISTSLong1",
                            "RSISTSGPLong6b",
                            "RSISTSGPLong6c",
                            "SRSILong1System",
                            "ChandeMomentumLong1System",
                            "ChandeMomentumLong1SystemInverted",
                            "RVISTSLong1Inverted",
                            "LSSOSTSLong2",
                            "LSSOSTSLong2BB50SS90SS50PSp5SLm1p5Inverted"};
    // Both sides are sorted, so the comparison ignores the order the systems ran in.
    expected.sort();
    for (const QString& name : names) {
        // A file that never completed yields an empty list here, which fails the comparison.
        QStringList rows = rowsPerFile[name];
        rows.sort();
        EXPECT_EQ(rows, expected) << name.toStdString();
    }
    // Each family must have reported its completion at least once during the run; the texts are
    // spelled as the families report them.
    for (const char* text :
         {"Relative strengh index calculation, completed", "Smoothed RSI calculation, completed",
          "Chande Momentum calculation, completed", "Stochaistic calculation, completed",
          "WilliamsR calculation, completed", "Relative Vigor Index calculation, completed",
          "Commodity channel index, completed", "Oscillator By Momentum calculation, completed",
          "Money Flow Index calculation, completed", "Long Sell Short Oscilator calculation, completed"})
        EXPECT_TRUE(shown.contains(text)) << text;
    // The systems traded: some result row has trades.
    bool traded = false;
    // System rows start at 1, as the first system's row is row 1 elsewhere in these tests.
    for (int row = 1; row < results().rows(); ++row)
        traded = traded || vb::val(cell(results(), row, "TradeCounter")) > 0;
    EXPECT_TRUE(traded);
}

} // namespace
