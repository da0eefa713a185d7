#pragma once
// What the golden runs share: generated price files that end on one evening, the analysis window
// with the settings of a recorded run, the capture of its outputs (every grid cell of the
// evaluator, the screens by their hashes, the status texts) and the comparison with a manifest of
// recorded hashes in tests/data/golden.
//
// After a mismatch the actual outputs are left in the folder the failure names; to record a new
// set (only for an intended change of results), run the test with PELMORA_GOLDEN_RECORD=1.
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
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
#include <utility>
#include <vector>

namespace golden {

// The newest day of every file: the files end together, as downloads of one evening do.
inline vb::DateSerial lastDay() {
    return vb::dateSerial(2024, 6, 28);
}

// A price file of the `count` weekdays that end on lastDay(): a deterministic random walk with
// swings, so that the average systems trade now and then. Prices are kept in cents.
inline QByteArray priceFile(const char* symbol, int count, uint32_t seed) {
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / double(1u << 24); // 0 <= x < 1
    };
    double close = 40 + 20 * next();
    return weekdayPriceFile(symbol, weekdaysUpTo(lastDay(), count), PriceDigits::Cents, [&](int day) {
        const int i = day - 1;
        const double drift = 0.35 * std::sin(i / 17.0) + 0.2 * std::sin(i / 5.3);
        close = std::max(1.0, close + drift + (next() - 0.5) * 1.2);
        const double open = std::max(0.5, close + (next() - 0.5) * 0.8);
        const double high = std::max(open, close) + next() * 0.6;
        const double low = std::max(0.1, std::min(open, close) - next() * 0.6);
        const double volume = 1000 + std::floor(next() * 90000);
        return PriceBar{open, high, low, close, volume};
    });
}

// One grid under its name, each cell with its colours.
inline QByteArray gridDump(const char* name, const FlexGrid& grid) {
    QByteArray out = QByteArray(name) + " " + QByteArray::number(grid.rows()) + "x" +
                     QByteArray::number(grid.cols()) + "\n";
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            out += grid.text(r, c).toUtf8() + "|" + QByteArray::number(grid.foreColor(r, c)) + "/" +
                   QByteArray::number(grid.backColor(r, c)) + "\t";
        }
        out += "\n";
    }
    return out;
}

// Every grid of the evaluator, each cell with its colours, in a fixed order. `Grids` is the
// evaluator window or the analysis object's evaluator data: both name the grids alike.
template <class Grids> QByteArray gridDump(Grids& se) {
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
    for (const auto& [name, grid] : grids)
        out += gridDump(name, *grid);
    return out;
}

inline QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

inline QByteArray imageBytes(const PictureBox& box) {
    const QImage& image = box.image();
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// The four chart screens' pixels by their hashes (the main screen's left out when it is recorded
// as saved).
inline QByteArray screens(const QuintaroAnalysis& analysis, bool withMain = true) {
    QByteArray out;
    if (withMain) out += "ScreenMain " + sha256(imageBytes(analysis.ScreenMain)) + "\n";
    out += "ScreenVolume " + sha256(imageBytes(analysis.ScreenVolume)) + "\n";
    out += "ScreenIndicator " + sha256(imageBytes(analysis.ScreenIndicator)) + "\n";
    out += "ScreenIndicator2 " + sha256(imageBytes(analysis.ScreenIndicator2)) + "\n";
    return out;
}

// One generated price file of a run.
struct PriceFileSpec {
    const char* symbol;
    int days;
    uint32_t seed;
};

// The analysis window over a folder of generated price files, with the settings every golden run
// shares: the whole history of every file, the continuous trading log, "GO ... for one" as a real
// walk-forward test over the last `walkForwardDays` weekdays but two, and the end chart date at the
// walk's last day.
class GoldenRunFixture : public ProgramFolderTest {
protected:
    GoldenRunFixture() {
        data = folder.path() + "/data";
        QDir().mkpath(data);
    }
    ~GoldenRunFixture() override {
        window.reset();
        Forms::destroyAll();
    }

    // Writes the files (in the order given) and opens the window over their folder.
    void openWindowOver(const std::vector<PriceFileSpec>& files, int walkForwardDays) {
        for (const PriceFileSpec& f : files)
            writeAll(data + "/" + f.symbol + ".csv", priceFile(f.symbol, f.days, f.seed));

        window = std::make_unique<frmZZMainframe>();
        mf = window.get();
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
        // The batch's bar moves on once a file is done: the screens then show that file. (The
        // walk-forward days of "GO ... for one" move the same bar.)
        QObject::connect(mf->pbGoForAll, &QProgressBar::valueChanged, [this](int done) {
            if (inBatch && done > 0) {
                filePictures += "after file " + QByteArray::number(done) + "\n" + screens(*mf);
                afterBatchFile(done);
            }
        });
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);

        mf->PeriodenToAnalyseOnOff = 0; // the whole history of every file runs through the chain
        mf->ContinousTradingLogDisplayOnOff = 1;
        mf->ManualPredictionDateOnOff = 1; // each walk-forward run's history ends at its day
        const std::vector<vb::DateSerial> days = weekdaysUpTo(lastDay(), walkForwardDays);
        mf->RWFTRealWalkForwardTestOnOff = 1;
        mf->RollBackTestStartDate = days.front();
        mf->RollBackTestEndDate = days[days.size() - 3];
        // The end chart date of the batch after the walk (which gives this date back): every file
        // ends two weekdays before its last day, as on the walk's last day.
        mf->ManualPredictionDateValue = mf->RollBackTestEndDate;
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

    // Called once a file of the batch is done (1 for the first), after its screens are taken.
    virtual void afterBatchFile(int /*done*/) {}

    // The outputs: texts whole, pictures by their hash. The temporary folder's path
    // is replaced by a fixed name so the recording holds on any machine.
    void capture(const QString& step) {
        frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
        const QString picture = folder.path() + "/" + step + "_main.bmp";
        ASSERT_TRUE(mf->ScreenMain.savePicture(picture));
        const QString curves = folder.path() + "/" + step + "_rwft.bmp";
        ASSERT_TRUE(se.ScreenGainLossInProcentRWFT.savePicture(curves));
        QByteArray pictures = "ScreenMain " + sha256(readAll(picture)) + "\n";
        pictures += screens(*mf, false);
        pictures += "ScreenGainLossInProcentRWFT " + sha256(readAll(curves)) + "\n";
        QFile::remove(picture);
        QFile::remove(curves);
        outputs.push_back({step + "_grids.txt", normalized(gridDump(se))});
        outputs.push_back({step + "_pictures.txt", pictures});
        outputs.push_back({step + "_status.txt", normalized(shown.join("\n").toUtf8() + "\n")});
        shown.clear();
        if (!filePictures.isEmpty()) outputs.push_back({step + "_file_pictures.txt", filePictures});
        filePictures.clear();
    }
    QByteArray normalized(QByteArray bytes) const {
        return bytes.replace(folder.path().toUtf8(), "<program folder>");
    }
    const QByteArray* output(const QString& name) const {
        const auto it =
            std::find_if(outputs.begin(), outputs.end(), [&name](const auto& o) { return o.first == name; });
        return it == outputs.end() ? nullptr : &it->second;
    }

    // Compares every output with its recording in `manifestName` (names, sizes and SHA-256 hashes,
    // after any lines of description that begin with '#'); PELMORA_GOLDEN_RECORD=1 writes the
    // manifest instead, the `description` lines first.
    void compareWithRecording(const QString& manifestName, const QStringList& description = {}) {
        const QString manifest = testDataPath("golden/" + manifestName);
        QByteArray actual;
        for (const auto& [name, bytes] : outputs)
            actual += name.toUtf8() + " " + QByteArray::number(bytes.size()) + " " + sha256(bytes) + "\n";
        if (qgetenv("PELMORA_GOLDEN_RECORD") == "1") {
            QDir().mkpath(testDataPath("golden"));
            QByteArray recorded;
            for (const QString& line : description)
                recorded += "# " + line.toUtf8() + "\n";
            writeAll(manifest, recorded + actual);
            return;
        }
        QList<QByteArray> expected = readAll(manifest).split('\n');
        expected.removeIf([](const QByteArray& line) { return line.startsWith('#'); });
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

} // namespace golden
