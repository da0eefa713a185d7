// The golden run with every family switched on: every on/off switch of every family, its chart
// part and its systems that the families' rows and the further switches declare
// (family_switches.h), over three generated price files of 2,500, 25,000 and 300 days (the short
// one after the long one), through "GO ... for one" (a real walk-forward test of six weekdays on
// the 2,500-day file) and "GO ... for all". The result rows of every dispatched system and the
// pool grid after each file of the batch, every grid of the evaluator after each of the two runs,
// the four screens (by their hashes, after each file and after each run), the status texts and
// every file the runs wrote must match the recording
// (tests/data/golden/everything_on_golden_run.sha256) byte for byte.
#include "analysis/control/family_switches.h"
#include "analysis/control/go_control.h"
#include "golden_run_fixture.h"
#include <QDirIterator>

namespace {

struct BatchFile {
    const char* symbol;
    int days;
};
// In list order, which is the batch's order.
constexpr BatchFile kBatch[] = {{"EVA", 2500}, {"EVB", 25000}, {"EVC", 300}};

class EverythingOnGoldenRun : public golden::GoldenRunFixture {
protected:
    EverythingOnGoldenRun() {
        openWindowOver({{kBatch[0].symbol, kBatch[0].days, 61},
                        {kBatch[1].symbol, kBatch[1].days, 67},
                        {kBatch[2].symbol, kBatch[2].days, 71}},
                       8);
        mainframe::setEveryFamilySwitch(*mf, true);
        // The continuous trading log writes one grid row and one status text per day for every
        // system, over two million of each for these files: it is left off here (the golden run of
        // the defaults keeps it on), the systems' marks it would show are in their result rows.
        mf->ContinousTradingLogDisplayOnOff = 0;
        // The pool grid keeps every system's row only with the pool log on.
        mf->WritePoolLogOnOff = 1;
        // The studies that write a result file each write their own; the log of drawing errors is
        // a file of the run as well.
        mf->ChandleStickRatioOutputFile = "candle_stick_ratio.txt";
        mf->PriceTimesVolumeResultFile = "price_times_volume.txt";
        mf->RemeetingPriceRatioIndexResultFileName = "remeeting_price_ratio_index.txt";
        mf->ErrorFileName = folder.path() + "/errors.log";
    }

    // The result rows and the pool of each file of the batch: the next file's run empties both.
    void afterBatchFile(int done) override {
        EvaluatorGrids& se = evaluation::evaluatorOf(*mf);
        // (The batch has already named the next file when its bar moves on.)
        const BatchFile& file = kBatch[done - 1];
        const QByteArray state = "after file " + QByteArray::number(done) + ": " + file.symbol + ", " +
                                 QByteArray::number(mf->PeriodenCounter) + " days, complete " +
                                 QByteArray::number(mf->AnalysisCompleteFlag) + "\n";
        fileGrids += state;
        fileStates.push_back(state.toStdString());
        fileGrids += golden::gridDump("MSFGSignalEvaluator", se.MSFGSignalEvaluator);
        fileGrids += golden::gridDump("MSFGPool", se.MSFGPool);
        resultRows.push_back(se.MSFGSignalEvaluator.rows() - 1);
        poolRows.push_back(se.MSFGPool.rows() - 1);
        // The end chart date (the walk-forward test's last day, which the fixture sets) cuts each
        // file's two newest days.
        completed.push_back(mf->AnalysisCompleteFlag == -1 && mf->PeriodenCounter == file.days - 2);
    }

    // Every file the runs wrote into the program folder, by its name there (the price files and
    // the pictures the capture saves are not among them).
    void captureWrittenFiles() {
        QStringList names;
        QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(folder.path()).relativeFilePath(it.next());
            if (!name.startsWith("data/")) names << name;
        }
        names.sort();
        for (const QString& name : names)
            outputs.push_back({"file " + name, normalized(readAll(folder.file(name)))});
    }

    QByteArray fileGrids;
    std::vector<int> resultRows;
    std::vector<int> poolRows;
    std::vector<bool> completed;
    std::vector<std::string> fileStates;
};

TEST_F(EverythingOnGoldenRun, GoForOneAndGoForAllGiveTheRecordedResults) {
    const std::vector<mainframe::FamilySwitch> switches = mainframe::familySwitches();
    ASSERT_GT(switches.size(), 100u);

    mf->aFileName = "EVA.csv";
    mainframe::GoForOneMainControl(*mf, data + "/EVA.csv");
    capture("go_for_one");
    inBatch = true;
    mainframe::GoForAllMainControl(*mf);
    inBatch = false;
    capture("go_for_all");
    outputs.push_back({"go_for_all_file_grids.txt", normalized(fileGrids)});
    captureWrittenFiles();

    // No switch may stop a run with a dialog: every run goes through without one.
    for (const ScriptedDialogs::Call& call : dialogs.calls())
        ADD_FAILURE() << "a dialog came up: " << call.kind.toStdString() << " " << call.text.toStdString();
    // The recording is only worth its name when every file ran through, the systems of every file
    // booked their rows and the walk-forward test booked.
    ASSERT_EQ(completed.size(), std::size(kBatch));
    for (size_t i = 0; i < std::size(kBatch); ++i) {
        EXPECT_TRUE(completed[i]) << fileStates[i];
        EXPECT_GT(resultRows[i], 50) << kBatch[i].symbol;
        EXPECT_EQ(poolRows[i], resultRows[i]) << kBatch[i].symbol;
    }
    EXPECT_GT(signalEvaluatorOf(*mf).MSFGRWFTLog.rows(), 1);
    for (const char* written : {"file candle_stick_ratio.txt", "file price_times_volume.txt",
                                "file remeeting_price_ratio_index.txt", "file errors.log"})
        EXPECT_NE(output(written), nullptr) << written;

    compareWithRecording(
        "everything_on_golden_run.sha256",
        {"Every family switch on (" + QString::number(switches.size()) +
             " switches of the settings variables table), files EVA 2,500, EVB 25,000 and EVC 300 days.",
         "go_for_one_*: after GO for one on EVA (walk-forward test of six weekdays): every evaluator grid",
         "  (result rows, pool, walk-forward logs), the screens and the walk-forward curves, the status "
         "texts.",
         "go_for_all_*: the same after GO for all; go_for_all_file_pictures.txt: the four screens after",
         "  each file; go_for_all_file_grids.txt: the result rows of every dispatched system and the pool",
         "  grid after each file.",
         "file *: every file the runs wrote in the program folder (result files, error log)."});
}

} // namespace
