/*
 * Runs the go-for-all batch over three listed price files with several index studies on, then
 * checks what it leaves behind. That means one `HLDISTSLong2` pool row per file, one appended line
 * per file in each study's result file, and the count and order of the studies' status messages. A
 * second test runs the batch twice over differently shaped files and checks that the analysis
 * object's store of kept texts does not grow between the two batches.
 */
#include "analysis/control/go_control.h"
#include "analysis/run/kept_texts.h"
#include "index_studies_fixture.h"
#include <gtest/gtest.h>

namespace {

class IndexStudiesGoForAll : public IndexStudiesTest {};

TEST_F(IndexStudiesGoForAll, EveryStudyWritesOneLinePerFileAndTheSystemItsRow) {
    listPriceFiles({{"AAA.csv", wavyPriceFile(400, 0)},
                    {"BBB.csv", wavyPriceFile(300, 1.3)},
                    {"CCC.csv", wavyPriceFile(200, 2.6)}});
    // Each pointer is a switch in the analysis object, so one loop turns all of them on.
    for (int16_t* on :
         {&mf->PriceTimesVolumeOnOff, &mf->ChandleStickRatioChartIndicator,
          &mf->RemeetingPriceRatioIndexChartIndicatorOnOff, &mf->HighKToLowKDifferenceChartIndicatorOnOff,
          &mf->HighKToLowKDifferenceSTSOnOff, &mf->MaxTradingIndexChartIndicatorOnOff})
        *on = 1;
    mf->WritePoolLogOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 0;
    // The settings windows start the files with their headers; relative names lie in the program folder.
    mf->PriceTimesVolumeResultFile = "ptv.csv";
    mf->ChandleStickRatioOutputFile = "csr.csv";
    mf->RemeetingPriceRatioIndexResultFileName = "rpr.csv";
    // The headers are written by hand because the batch only appends lines. `file()` places the
    // names in the program folder, where the relative names resolve.
    writeAll(file("ptv.csv"), "Symbol,Price x Volume Number\r\n");
    writeAll(file("csr.csv"),
             "Ticker;MAUpDochtRangeRatio;MADwDochtRangeRatio;MABodyRangeRatio;MATotalDochtRatio;"
             "MAOppositeDayDochtRatio\r\n");
    writeAll(file("rpr.csv"), "Ticker;RemeetingPriceRatioIndex;Average Volume recent 50 Data Periodes\r\n");

    QStringList rows;
    // The pool is read at each file's completion message, while it still holds that file's rows.
    // Row 0 is the header, so reading starts at 1.
    reporter.onMessage = [&](const QString& text) {
        if (!text.startsWith("Main Control calculation, Completed.")) return;
        for (int r = 1; r < pool().rows(); ++r)
            rows << cell(pool(), r, "Ticker") + " " + cell(pool(), r, "SystemName");
    };

    mainframe::GoForAllMainControl(*mf);

    EXPECT_EQ(rows.join(", ").toStdString(),
              "AAA.csv HLDISTSLong2, BBB.csv HLDISTSLong2, CCC.csv HLDISTSLong2");
    for (const char* name : {"ptv.csv", "csr.csv", "rpr.csv"}) {
        const QStringList lines = fileLines(file(name));
        // Four lines means the header plus one line per file, each starting with its ticker and a
        // semicolon.
        ASSERT_EQ(lines.size(), 4) << name;
        const QStringList tickers = {"AAA.csv", "BBB.csv", "CCC.csv"};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(lines[i + 1].startsWith(tickers[i] + ";"))
                << name << " " << lines[i + 1].toStdString();
    }
    // The candle-stick line holds five values, the remeeting line two, the price-times-volume line one.
    EXPECT_EQ(fileLines(file("csr.csv"))[1].split(';').size(), 6);
    EXPECT_EQ(fileLines(file("rpr.csv"))[1].split(';').size(), 3);
    EXPECT_EQ(fileLines(file("ptv.csv"))[1].split(';').size(), 2);
    // The index completion is expected 6 times, 2 per file, because the chart switch and
    // `HLDISTSLong2` each run the index calculation.
    for (const char* text :
         {"Create Price x Volume List calculation, completed", "Chandle Stick Ratio calculation, completed",
          "Remeeting Price Ratio Index calculation, completed",
          "HighK to LowK Difference Index calculation, completed", "HLDISTSLong2 calculation, completed",
          "Max Trading Index Calculation, completed"})
        EXPECT_EQ(shown.count(text),
                  text == QString("HighK to LowK Difference Index calculation, completed") ? 6 : 3)
            << text;
    // The chain's order: the high-to-low index early, then the remeeting index, the price-times-volume
    // list and the maximum trading index last.
    const auto at = [&](const char* text) { return shown.indexOf(text); };
    EXPECT_LT(at("HighK to LowK Difference Index calculation ..."),
              at("Chandle Stick Ratio calculation ..."));
    EXPECT_LT(at("Chandle Stick Ratio calculation ..."), at("Remeeting Price Ratio Index calculation ..."));
    EXPECT_LT(at("Remeeting Price Ratio Index calculation ..."),
              at("Create Price x Volume List calculation ..."));
    EXPECT_LT(at("Create Price x Volume List calculation ..."), at("Max Trading Index Calculation ..."));
    // Only the caption is compared, since the rest carries the last file's number.
    EXPECT_EQ(label(ValueLabel::IndicatorValue1).left(23), "Max Up Trading Index = ");
}

// The studies' value labels carry each file's own numbers: a batch over other files must not fill the
// analysis object's store of kept texts with them (a store that only grows makes every lookup slower).
TEST_F(IndexStudiesGoForAll, LabelsWithEachFilesNumbersAreNotKept) {
    for (int16_t* on :
         {&mf->ChandleStickRatioChartIndicator, &mf->RemeetingPriceRatioIndexChartIndicatorOnOff,
          &mf->MaxTradingIndexChartIndicatorOnOff, &mf->GapVariableIndexChartIndicatorOnOff,
          &mf->FromOpenToLowIndexChartIndicatorOnOff})
        *on = 1;
    mf->ChandleStickRatioOutputFile = "csr.csv";
    mf->RemeetingPriceRatioIndexResultFileName = "rpr.csv";
    const KeptTexts& kept = mf->workspace().part<KeptTexts>();
    // Each batch lists new files with a phase shift and returns the kept-text count after the run.
    const auto batch = [&](double phase) {
        listPriceFiles({{"AAA.csv", wavyPriceFile(400, phase)},
                        {"BBB.csv", wavyPriceFile(300, phase + 1.3)},
                        {"CCC.csv", wavyPriceFile(200, phase + 2.6)}});
        mainframe::GoForAllMainControl(*mf);
        return kept.size();
    };
    const std::size_t first = batch(0);
    EXPECT_EQ(batch(0.45), first);
    // The other files did give other numbers.
    const QStringList lines = fileLines(file("csr.csv"));
    // No header is written here, so the two batches append 3 lines each. Line i of the first batch
    // is compared with line i + 3 of the second.
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(lines[i], lines[i + 3]);
}

} // namespace
