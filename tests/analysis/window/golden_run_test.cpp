// A fixed set of price files of 300 to 25,000 days (a short one after the longest) run through
// "GO ... for one" (with the real walk-forward test, one run per weekday) and "GO ... for all",
// with the simple moving-average systems, the typical price and the continuous trading log
// switched on. Every cell of the evaluator's grids, both chart pictures, the screens as they stand
// after each file of the batch, the status texts and the profile written after the runs must match
// the recorded outputs (tests/data/golden/golden_run.sha256) byte for byte: the analysis results
// may not move when the code around them is rearranged.
#include "analysis/control/go_control.h"
#include "analysis/profile/profile_writer.h"
#include "golden_run_fixture.h"

namespace {

class GoldenRun : public golden::GoldenRunFixture {
protected:
    GoldenRun() {
        openWindowOver({{"GLDA", 300, 11},
                        {"GLDB", 2000, 23},
                        {"GLDC", 6500, 37},
                        // Shorter than the file before it: nothing of the longer file may show through.
                        {"GLDCS", 700, 53},
                        {"GLDD", 25000, 41}},
                       45);
        mf->SMAStaticTradingSystemOnOff = 1;
        mf->DrawMovingAverageSimpleSTSSignalOnOff = 1;
        mf->TypicalPriceChartIndicatorOnOff = 1;
    }
};

TEST_F(GoldenRun, GoForOneAndGoForAllGiveTheRecordedResults) {
    mf->aFileName = "GLDB.csv";
    mainframe::GoForOneMainControl(*mf, data + "/GLDB.csv");
    capture("go_for_one");
    inBatch = true;
    mainframe::GoForAllMainControl(*mf);
    inBatch = false;
    capture("go_for_all");

    const QString profile = folder.path() + "/profile.csv";
    ASSERT_TRUE(writeAnalysisProfile(*mf, profile));
    outputs.push_back({"profile.csv", normalized(readAll(profile))});

    // The recording is only worth its name when the runs traded and the walk-forward test booked.
    frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
    EXPECT_GT(se.MSFGSignalEvaluator.rows(), 5);
    EXPECT_GT(se.MSFGRWFTLog.rows(), 1);
    EXPECT_GT(se.MSFGContinouseTradingLog.rows(), 10);
    const QByteArray* perFile = output("go_for_all_file_pictures.txt");
    ASSERT_NE(perFile, nullptr);
    EXPECT_EQ(perFile->count("after file"), 5);

    compareWithRecording("golden_run.sha256");
}

} // namespace
