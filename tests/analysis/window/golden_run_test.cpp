// A fixed set of price files of 300 to 25,000 days (a short one after the longest) run through
// "GO ... for one" (with the real walk-forward test, one run per weekday) and "GO ... for all",
// with the simple moving-average systems, the typical price and the continuous trading log
// switched on. Every cell of the evaluator's grids, both chart pictures, the screens as they stand
// after each file of the batch, the status texts and the profile written after the runs must match
// the recorded outputs (tests/data/golden/golden_run.sha256) byte for byte: the analysis results
// may not move when the code around them is rearranged.
//
// After a mismatch the actual outputs are left in the folder the failure names; to record a new
// set (only for an intended change of results), run the test with PELMORA_GOLDEN_RECORD=1.
#include "analysis/control/go_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The newest day of every file: the files end together, as downloads of one evening do.
vb::DateSerial lastDay() {
    return vb::dateSerial(2024, 6, 28);
}

// The `count` weekdays that end on lastDay(), oldest first.
std::vector<vb::DateSerial> weekdaysUpToLastDay(int count) {
    std::vector<vb::DateSerial> days(static_cast<size_t>(count));
    vb::DateSerial d = lastDay();
    for (int i = count - 1; i >= 0; --i) {
        while (vb::weekday(d) == 1 || vb::weekday(d) == 7)
            d -= 1;
        days[static_cast<size_t>(i)] = d;
        d -= 1;
    }
    return days;
}

// A price file of `count` days: a deterministic random walk with swings, so that the average
// systems trade now and then. Prices are kept in cents.
QByteArray priceFile(const char* symbol, int count, uint32_t seed) {
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / double(1u << 24); // 0 <= x < 1
    };
    const std::vector<vb::DateSerial> days = weekdaysUpToLastDay(count);
    QByteArray out;
    double close = 40 + 20 * next();
    for (int i = 0; i < count; ++i) {
        const double drift = 0.35 * std::sin(i / 17.0) + 0.2 * std::sin(i / 5.3);
        close = std::max(1.0, close + drift + (next() - 0.5) * 1.2);
        const double open = std::max(0.5, close + (next() - 0.5) * 0.8);
        const double high = std::max(open, close) + next() * 0.6;
        const double low = std::max(0.1, std::min(open, close) - next() * 0.6);
        const double volume = 1000 + std::floor(next() * 90000);
        out +=
            QByteArray(symbol) + ",D," + vb::formatDate(days[static_cast<size_t>(i)], "yyyymmdd").toLatin1();
        for (double v : {open, high, low, close})
            out += "," + vb::cstr(vb::roundHalfEven(v, 2)).toLatin1();
        out += "," + vb::cstr(volume).toLatin1() + ",0\r\n";
    }
    return out;
}

// Every grid of the evaluator, each cell with its colours, in a fixed order.
QByteArray gridDump(frmZZSignalEvaluator& se) {
    const std::vector<std::pair<const char*, FlexGrid*>> grids = {
        {"MSFGSignalEvaluator", &se.MSFGSignalEvaluator},
        {"MSFGPool", &se.MSFGPool},
        {"MSFGDailyAnalysis", &se.MSFGDailyAnalysis},
        {"MSFGDailySelection", &se.MSFGDailySelection},
        {"MSFGHistoricDailyAnalysis", &se.MSFGHistoricDailyAnalysis},
        {"MSFGRWFTLog", &se.MSFGRWFTLog},
        {"MSFGRWFTSavingAccount", &se.MSFGRWFTSavingAccount},
        {"MSFGRWFTStatistic", &se.MSFGRWFTStatistic},
        {"MSFGContinouseTradingLog", &se.MSFGContinouseTradingLog},
        {"MSFGTradeLog", &se.MSFGTradeLog},
        {"MSFGGenerelStatistic", &se.MSFGGenerelStatistic},
    };
    QByteArray out;
    for (const auto& [name, grid] : grids) {
        out += QByteArray(name) + " " + QByteArray::number(grid->rows()) + "x" +
               QByteArray::number(grid->cols()) + "\n";
        for (int r = 0; r < grid->rows(); ++r) {
            for (int c = 0; c < grid->cols(); ++c) {
                out += grid->text(r, c).toUtf8() + "|" + QByteArray::number(grid->foreColor(r, c)) + "/" +
                       QByteArray::number(grid->backColor(r, c)) + "\t";
            }
            out += "\n";
        }
    }
    return out;
}

QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

class GoldenRun : public ProgramFolderTest {
protected:
    GoldenRun() {
        data = folder.path() + "/data";
        QDir().mkpath(data);
        writeAll(data + "/GLDA.csv", priceFile("GLDA", 300, 11));
        writeAll(data + "/GLDB.csv", priceFile("GLDB", 2000, 23));
        writeAll(data + "/GLDC.csv", priceFile("GLDC", 6500, 37));
        // Shorter than the file before it: nothing of the longer file may show through.
        writeAll(data + "/GLDCS.csv", priceFile("GLDCS", 700, 53));
        writeAll(data + "/GLDD.csv", priceFile("GLDD", 25000, 41));

        window = std::make_unique<frmZZMainframe>();
        mf = window.get();
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
        // The batch's bar moves on once a file is done: the screens then show that file. (The
        // walk-forward days of "GO ... for one" move the same bar.)
        QObject::connect(mf->pbGoForAll, &QProgressBar::valueChanged, [this](int done) {
            if (inBatch && done > 0)
                filePictures += "after file " + QByteArray::number(done) + "\n" + screens();
        });
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);

        mf->PeriodenToAnalyseOnOff = 0; // the whole history of every file runs through the chain
        mf->SMAStaticTradingSystemOnOff = 1;
        mf->DrawMovingAverageSimpleSTSSignalOnOff = 1;
        mf->TypicalPriceChartIndicatorOnOff = 1;
        mf->ContinousTradingLogDisplayOnOff = 1;
        mf->ManualPredictionDateOnOff = 1; // each walk-forward run's history ends at its day
        const std::vector<vb::DateSerial> days = weekdaysUpToLastDay(45);
        mf->RWFTRealWalkForwardTestOnOff = 1;
        mf->RollBackTestStartDate = days.front();
        mf->RollBackTestEndDate = days[days.size() - 3];
        // The evaluator window rebuilds both dates from their parts when it loads.
        const auto parts = [](vb::DateSerial d, QString& day, QString& month, QString& year) {
            day = QString::number(vb::day(d));
            month = QString::number(vb::month(d));
            year = QString::number(vb::year(d));
        };
        parts(mf->RollBackTestStartDate, mf->RWFTStartDay, mf->RWFTStartMonth, mf->RWFTStartYear);
        parts(mf->RollBackTestEndDate, mf->RWFTEndDay, mf->RWFTEndMonth, mf->RWFTEndYear);
        mf->RWFTStartAccountBalance = 10000;
        mf->RWFTOpenPositionTradeAmountRoundingValue = 100;
        mf->RWFTClearAccountBalanceIntervall = "Month";
        mf->RWFTTransferAmountRoundingValue = 10;
        mf->RWFTTransferCostsOut = 1;
        mf->RWFTTransferMinimumAmount = 5;
        mf->RowsToScanForSignalsUserValue = 5;
        // The marked date's default is five days before today: a fixed date keeps the written
        // profile the same whatever day the test runs.
        mf->MarkDataPeriodeDate = vb::dateSerial(2026, 12, 7);
    }
    ~GoldenRun() override {
        window.reset();
        Forms::destroyAll();
    }

    // The outputs: texts whole, pictures by their hash. The temporary folder's path
    // is replaced by a fixed name so the recording holds on any machine.
    void capture(const QString& step) {
        frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
        const QString picture = folder.path() + "/" + step + "_main.bmp";
        ASSERT_TRUE(mf->ScreenMain.savePicture(picture));
        const QString curves = folder.path() + "/" + step + "_rwft.bmp";
        ASSERT_TRUE(se.ScreenGainLossInProcentRWFT.savePicture(curves));
        QByteArray pictures = "ScreenMain " + sha256(readAll(picture)) + "\n";
        pictures += screens(false);
        pictures += "ScreenGainLossInProcentRWFT " + sha256(readAll(curves)) + "\n";
        outputs.push_back({step + "_grids.txt", normalized(gridDump(se))});
        outputs.push_back({step + "_pictures.txt", pictures});
        outputs.push_back({step + "_status.txt", normalized(shown.join("\n").toUtf8() + "\n")});
        shown.clear();
        if (!filePictures.isEmpty()) outputs.push_back({step + "_file_pictures.txt", filePictures});
        filePictures.clear();
    }
    // The screens' pixels by their hashes; the main screen's also as saved (see capture()).
    QByteArray screens(bool withMain = true) const {
        QByteArray out;
        if (withMain) out += "ScreenMain " + sha256(imageBytes(mf->ScreenMain)) + "\n";
        out += "ScreenVolume " + sha256(imageBytes(mf->ScreenVolume)) + "\n";
        out += "ScreenIndicator " + sha256(imageBytes(mf->ScreenIndicator)) + "\n";
        out += "ScreenIndicator2 " + sha256(imageBytes(mf->ScreenIndicator2)) + "\n";
        return out;
    }
    static QByteArray imageBytes(const PictureBox& box) {
        const QImage& image = box.image();
        return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    }
    QByteArray normalized(QByteArray bytes) const {
        return bytes.replace(folder.path().toUtf8(), "<program folder>");
    }

    // Compares every output with its recording (a manifest of names, sizes and SHA-256 hashes);
    // PELMORA_GOLDEN_RECORD=1 writes the manifest instead.
    void compareWithRecording() {
        const QString manifest = testDataPath("golden/golden_run.sha256");
        QByteArray actual;
        for (const auto& [name, bytes] : outputs)
            actual += name.toUtf8() + " " + QByteArray::number(bytes.size()) + " " + sha256(bytes) + "\n";
        if (qgetenv("PELMORA_GOLDEN_RECORD") == "1") {
            QDir().mkpath(testDataPath("golden"));
            writeAll(manifest, actual);
            return;
        }
        const QList<QByteArray> expected = readAll(manifest).split('\n');
        const QList<QByteArray> got = actual.split('\n');
        ASSERT_EQ(expected.size(), got.size()) << "no recording or a different set of outputs";
        const QString actualFolder = QDir::tempPath() + "/pelmora_golden_actual";
        QDir().mkpath(actualFolder);
        for (qsizetype i = 0; i < got.size(); ++i) {
            if (got[i] == expected[i]) continue;
            const auto& [name, bytes] = outputs[static_cast<size_t>(i)];
            writeAll(actualFolder + "/" + name, bytes);
            ADD_FAILURE() << name.toStdString() << " differs from its recording ("
                          << expected[i].toStdString() << "); actual output in "
                          << actualFolder.toStdString();
        }
    }

    QString data;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<frmZZMainframe> window;
    frmZZMainframe* mf = nullptr;
    QStringList shown;
    QByteArray filePictures;
    bool inBatch = false;
    std::vector<std::pair<QString, QByteArray>> outputs;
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
    const auto perFile = std::find_if(outputs.begin(), outputs.end(), [](const auto& output) {
        return output.first == "go_for_all_file_pictures.txt";
    });
    ASSERT_NE(perFile, outputs.end());
    EXPECT_EQ(perFile->second.count("after file"), 5);

    compareWithRecording();
}

} // namespace
