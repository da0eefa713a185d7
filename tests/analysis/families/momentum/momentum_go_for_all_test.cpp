/*
 * Runs "GO ... for all" over two generated price files with the chart and system switches of every
 * momentum family on, and checks the pool rows read at the end of each file's run, each family's
 * completion message and that both indicator screens keep a drawing. The expected rows are built
 * once per file in family order: MOMA, Trix, KST, Selvan, the dispatched Coppock rows, then Delta.
 * Both files produce the same list of systems; only the ticker column differs.
 */
#include "analysis/control/go_control.h"
#include "analysis/families/momentum/coppock.h"
#include "analysis/families/momentum/kst.h"
#include "momentum_fixture.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Price files of `days` weekdays whose closes swing on a slow rise; `phase` makes each file differ.
QByteArray priceFile(int days, double phase) {
    return weekdayPriceFile(
        "SYM", weekdaysFrom(vb::dateSerial(2015, 1, 5), days), PriceDigits::Cents, [phase](int i) {
            // Each day's bar is open, high, low, close and volume; the high lies at least 0.5
            // above the close, the low at least 0.6 below it and the open within 0.4 of it, so the
            // open always falls inside the day's range.
            const double close = 100 + 8 * std::sin(i / 6.0 + phase) + 3 * std::sin(i / 2.3) + 0.05 * i;
            const double open = close - 0.4 * std::sin(i * 1.7);
            return PriceBar{open, close + 1 + 0.5 * std::sin(i * 0.9), close - 1 - 0.4 * std::cos(i * 1.3),
                            close, 1000.0 + i};
        });
}

class MomentumGoForAll : public MomentumTest {};

TEST_F(MomentumGoForAll, EveryFamilyDrawsAndEverySystemGetsItsRowPerFile) {
    // The phases 0 and 1.3 give the two files different closes.
    listPriceFiles({{"AAA.csv", priceFile(260, 0)}, {"BBB.csv", priceFile(260, 1.3)}});
    for (int16_t* on :
         {&mf->KSTOnOff, &mf->KSTStaticTradingSignalsOnOff, &mf->RateOfChangeChartIndicatorOnOff,
          &mf->SelvanChartIndicatorOnOff, &mf->SelvanSTSOnOff, &mf->DeltaOnOff, &mf->DeltaSTSOnOff,
          &mf->TrixChartIndicatorOnOff, &mf->TrixSTSOnOff, &mf->ValueChartChartIndicatorOnOff,
          &mf->CoppockChartIndicatorOnOff, &mf->CoppockStaticTradingSignalsOnOff,
          &mf->MOMAChartIndicatorOnOff, &mf->MOMASTSOnOff, &mf->UpDwTicksOnOff})
        *on = 1;
    mf->KSTSTSMAWFilterTimeSpan = 20;
    // The drawings of the last file stay: the evaluation's markers are off.
    const QStringList rows = goForAllPoolRows();

    QStringList perFile = {"TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1",
                           "TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1Inverted",
                           "TrixSTSLong3cTrxBTrgcTrxB0cTrxSTrgcTrxFTS5cTrgFTS5",
                           "KSTLong1System",
                           "KSTLong1SystemInverted",
                           "KSTLong2System",
                           "SelvanSTSLong1",
                           "SelvanSTSLong2TS2",
                           "SelvanSTSLong2TS2Inverted",
                           "DeltaSTSLong1",
                           "DeltaSTSLong1Inverted",
                           "DeltaSTSLong2",
                           "DeltaSTSLong2Inverted"};
    // The Coppock rows come between the Selvan and the delta rows.
    QStringList coppock;
    // Only dispatched Coppock rows get a pool row, and rows whose rule is ParameterSet carry their
    // parameter text, with prefix "c", after the name.
    for (const families::CoppockTradingSystem& s : families::coppockTradingSystems)
        if (s.dispatched)
            coppock << QString::fromLatin1(s.SystemName) +
                           (s.parameters.rule == families::CoppockRule::ParameterSet
                                ? families::coppockParameterText(s.parameters.set, "c")
                                : QString());
    // The first nine rows are the three Trix, three KST and three Selvan rows, so the Coppock rows
    // go in before the Delta rows at index 9.
    perFile = perFile.mid(0, 9) + coppock + perFile.mid(9);
    // The MOMA family runs first.
    perFile = QStringList({"MOMASTSLong1FTS10MOMAbCLOSEKInverted", "MOMASTSLong2FTS5MOMAbCLOSEKInverted",
                           "MOMASTSLong6FTS15MOMAbFTS15SMAInverted"}) +
              perFile;
    QStringList want;
    for (const char* ticker : {"AAA.csv", "BBB.csv"}) // the ticker column holds the file name
        for (const QString& system : perFile)
            want << QString::fromLatin1(ticker) + " " + system;
    // Joined into one string each, so a mismatch shows both lists in full.
    EXPECT_EQ(rows.join(", ").toStdString(), want.join(", ").toStdString());
    for (const char* text :
         {"KST calculation, KST Medium, completed", "Rate of Change calculation, completed",
          "Selvan calculation, completed", "Delta caclulation, completed", "Trix calculation, completed",
          "Value Chart calculation, completed", "Coppock calculation, completed",
          "MOMA Chart Indicator calculation, completed", "Up Down Tick calculation, completed"})
        EXPECT_TRUE(shown.contains(text)) << text;
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
}

} // namespace
