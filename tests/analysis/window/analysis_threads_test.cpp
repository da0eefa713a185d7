// Four analysis objects on four threads at once, each with every family switched on and its own
// price file and result files, give exactly the result rows, pool rows, evaluator grids, screens,
// status texts and written files that each gives when it runs alone: nothing a run touches (the
// calculation log, the loader, the date boxes of the walk-forward day loop, caches) may be shared
// between analysis objects.
#include "analysis/control/family_switches.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "golden_run_fixture.h"
#include "headless_analysis.h"
#include <QDir>
#include <QDirIterator>
#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct ThreadFile {
    const char* symbol;
    int days;
    uint32_t seed;
};
// Of different lengths, so that what one object leaves behind would show in another's results.
constexpr ThreadFile kThreadFiles[] = {
    {"THA", 420, 11}, {"THB", 260, 13}, {"THC", 350, 17}, {"THD", 300, 19}};
constexpr int kThreadObjects = static_cast<int>(std::size(kThreadFiles));

class AnalysisThreads : public ProgramFolderTest {
protected:
    AnalysisThreads() {
        data = folder.path() + "/data";
        QDir().mkpath(data);
        for (const ThreadFile& f : kThreadFiles)
            writeAll(data + "/" + f.symbol + ".csv", golden::priceFile(f.symbol, f.days, f.seed));
    }
    ~AnalysisThreads() override { Forms::destroyAll(); }

    struct Object {
        RecordingReporter reporter;
        std::unique_ptr<QuintaroAnalysis> analysis;
        QString files; // the folder of the files this object writes
    };
    // Object `index` with everything on, writing its files into a folder of its own (`run` names
    // the folder, so that a run alone and a run together start from no files).
    std::unique_ptr<Object> everythingOn(int index, const QString& run) {
        auto o = std::make_unique<Object>();
        o->analysis = headlessAnalysis(o->reporter);
        o->files = folder.path() + "/" + run + "/" + kThreadFiles[index].symbol;
        QDir().mkpath(o->files);
        QuintaroAnalysis& a = *o->analysis;
        a.HistoricDataFolderVSQT = data + "/";
        a.fileListerBox.setPath(data);
        a.aFileName = QString(kThreadFiles[index].symbol) + ".csv";
        a.PeriodenToAnalyseOnOff = 0;
        a.WritePoolLogOnOff = 1;
        mainframe::setEveryFamilySwitch(a, true);
        a.ContinousTradingLogDisplayOnOff = 0;
        a.ActualTradeConditionsFile = o->files + "/ActualTradeConditions.csv";
        a.ChandleStickRatioOutputFile = o->files + "/candle_stick_ratio.txt";
        a.PriceTimesVolumeResultFile = o->files + "/price_times_volume.txt";
        a.RemeetingPriceRatioIndexResultFileName = o->files + "/remeeting_price_ratio_index.txt";
        a.ErrorFileName = o->files + "/errors.log";
        // "GO ... for one" as a walk-forward test over the file's last days: the day loop shows each
        // day in the date boxes and ends each run's history at its day.
        a.ManualPredictionDateOnOff = 1;
        const std::vector<vb::DateSerial> days = weekdaysUpTo(golden::lastDay(), 6);
        a.RWFTRealWalkForwardTestOnOff = 1;
        a.RollBackTestStartDate = days.front();
        a.RollBackTestEndDate = days[days.size() - 2];
        const auto parts = [](vb::DateSerial d, QString& day, QString& month, QString& year) {
            day = QString::number(vb::day(d));
            month = QString::number(vb::month(d));
            year = QString::number(vb::year(d));
        };
        parts(a.RollBackTestStartDate, a.RWFTStartDay, a.RWFTStartMonth, a.RWFTStartYear);
        parts(a.RollBackTestEndDate, a.RWFTEndDay, a.RWFTEndMonth, a.RWFTEndYear);
        a.RWFTStartAccountBalance = 10000;
        a.RWFTOpenPositionTradeAmountRoundingValue = 100;
        a.RWFTClearAccountBalanceIntervall = "Month";
        a.RWFTTransferAmountRoundingValue = 10;
        a.RowsToScanForSignalsUserValue = 5;
        return o;
    }

    // What one object's "GO ... for one" and a plain run after it give.
    struct Outputs {
        QByteArray grids;
        QByteArray screens;
        QByteArray texts;
        QByteArray files;
        QByteArray dates;
    };
    static Outputs analyse(Object& o, const QString& foldersToHide) {
        QuintaroAnalysis& a = *o.analysis;
        Outputs out;
        mainframe::GoForOneMainControl(a, a.HistoricDataFolderVSQT + a.aFileName);
        const QByteArray firstComplete = QByteArray::number(a.AnalysisCompleteFlag);
        out.grids = golden::gridDump(evaluation::evaluatorOf(a));
        a.ManualPredictionDateOnOff = 0;
        a.RWFTRealWalkForwardTestOnOff = 0;
        mainframe::MainControl(a);
        out.grids += golden::gridDump("MSFGSignalEvaluator", evaluation::evaluatorOf(a).MSFGSignalEvaluator);
        out.screens = golden::screens(a);
        out.texts = (o.reporter.shown.join("\n") + "\n" + o.reporter.evaluatorShown.join("\n")).toUtf8();
        out.texts.replace(foldersToHide.toUtf8(), "<folder>");
        out.dates = firstComplete + " " + QByteArray::number(a.AnalysisCompleteFlag) + " " +
                    vb::dateText(a.ManualPredictionDateValue).toUtf8() + " " +
                    vb::dateText(a.ALPDNewestDataDateValidationFilterValue).toUtf8() + " " +
                    QByteArray::number(a.PeriodenCounter);
        QStringList names;
        QDirIterator it(o.files, QDir::Files);
        while (it.hasNext())
            names << it.next();
        names.sort();
        for (const QString& name : names)
            out.files += QFileInfo(name).fileName().toUtf8() + "\n" + readAll(name) + "\n";
        out.files.replace(foldersToHide.toUtf8(), "<folder>");
        return out;
    }

    QString data;
    ScopedScriptedDialogs dialogs;
};

TEST_F(AnalysisThreads, FourObjectsOnFourThreadsGiveWhatEachGivesAlone) {
    std::array<Outputs, kThreadObjects> alone;
    for (int i = 0; i < kThreadObjects; ++i) {
        const std::unique_ptr<Object> o = everythingOn(i, "alone");
        alone[size_t(i)] = analyse(*o, folder.path() + "/alone");
        ASSERT_GT(evaluation::evaluatorOf(*o->analysis).MSFGSignalEvaluator.rows(), 50)
            << kThreadFiles[i].symbol;
        // Five days of the walk-forward test, then the plain run.
        EXPECT_EQ(o->reporter.shown.count("Main Control calculation, Completed.\r\nSystem Ready."), 6)
            << kThreadFiles[i].symbol;
        ASSERT_FALSE(alone[size_t(i)].files.isEmpty()) << kThreadFiles[i].symbol;
    }

    std::array<std::unique_ptr<Object>, kThreadObjects> objects;
    for (int i = 0; i < kThreadObjects; ++i)
        objects[size_t(i)] = everythingOn(i, "together");
    std::array<Outputs, kThreadObjects> together;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreadObjects; ++i)
        threads.emplace_back(
            [&, i] { together[size_t(i)] = analyse(*objects[size_t(i)], folder.path() + "/together"); });
    for (std::thread& t : threads)
        t.join();

    for (size_t i = 0; i < size_t(kThreadObjects); ++i) {
        const char* symbol = kThreadFiles[i].symbol;
        EXPECT_TRUE(together[i].grids == alone[i].grids) << symbol << ": the evaluator grids differ";
        EXPECT_TRUE(together[i].screens == alone[i].screens) << symbol << ": the screens differ";
        EXPECT_TRUE(together[i].texts == alone[i].texts) << symbol << ": the status texts differ";
        EXPECT_TRUE(together[i].files == alone[i].files) << symbol << ": the written files differ";
        EXPECT_EQ(together[i].dates.toStdString(), alone[i].dates.toStdString()) << symbol;
    }
}

} // namespace
