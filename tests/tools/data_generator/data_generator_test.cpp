/*
 * Tests the random price series generator and its window. RandomPriceData is driven directly
 * through Produce, the draw methods and ExportLines, and each SetUp first resets the shared random
 * sequence so that a test's first run is the same series every time. The window tests drive
 * frmPelmoraDataGenerator through its text boxes and buttons, with scripted file dialogs, and load
 * an exported file back through CentralCalculation. The last tests end the window while a run is
 * in progress and check three things: the run stops, it keeps its series, and the window is torn
 * down only after Produce has returned.
 */
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/price_series.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/random_sequence.h"
#include "platform/system.h"
#include "test_support.h"
#include "tools/data_generator/frm_pelmora_data_generator.h"
#include "tools/data_generator/random_price_data.h"
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

namespace {
// Inputs used by most tests: the struct's own defaults with a fixed start day, so the expected
// dates do not depend on today's date.
RandomDataInputs defaults() {
    RandomDataInputs in;
    in.StartDatumK = vb::dateSerial(2004, 1, 1);
    return in;
}

// True when rounding half to even at two decimals leaves v unchanged. For example, 20.5 passes,
// while 20.125 rounds to 20.12 and fails.
bool twoDecimals(double v) {
    return vb::roundHalfEven(v, 2) == v;
}

// Counts the pixels whose colour differs from the top-left pixel, which is taken as the
// background. A blank box gives 0 and any drawn mark gives a positive count.
int countInk(const PictureBox& box) {
    const QImage& img = box.image();
    const QRgb back = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != back ? 1 : 0;
    return n;
}
} // namespace

class RandomPriceDataTest : public ::testing::Test {
protected:
    // Resetting before every test makes each test's first Produce give the same series, whatever
    // tests ran before.
    void SetUp() override { platform::resetRandomSequence(); }
    RandomPriceData data;
};

TEST_F(RandomPriceDataTest, DefaultSeriesKeepsItsShape) {
    const RandomDataInputs in = defaults();
    std::vector<int> progress;
    // The callback is called with a percentage as days are produced. The checks at the end expect
    // one call per day, the last one 100.
    ASSERT_TRUE(data.Produce(in, [&](int p) { progress.push_back(p); }));
    ASSERT_EQ(data.RandomPeriodenCounter, 300);
    // Day i is StartDatumK + i, so day 1 is the day after the start: 2004-01-01 gives 20040102.
    // Slot 301, past the series, stays empty.
    EXPECT_EQ(data.RandomDatumK[1], "20040102");
    EXPECT_EQ(data.RandomDatumK[300], vb::formatDate(in.StartDatumK + 300, "yyyymmdd"));
    EXPECT_TRUE(data.RandomDatumK[301].isEmpty());
    double prevClose = in.StartOpenKPrice;
    for (int i = 1; i <= 300; ++i) {
        const double o = data.RandomOpenK[i], h = data.RandomHighK[i], l = data.RandomLowK[i],
                     c = data.RandomCloseK[i], v = data.RandomVolumeK[i];
        EXPECT_EQ(vb::formatDate(in.StartDatumK + i, "yyyymmdd"), data.RandomDatumK[i]);
        EXPECT_TRUE(twoDecimals(o) && twoDecimals(h) && twoDecimals(l) && twoDecimals(c)) << i;
        // High must bound open and close from above, and low must bound them from below.
        EXPECT_TRUE(h >= o && h >= c && l <= o && l <= c) << i;
        // Volumes are whole numbers within the default bounds of 10000 to 100000.
        EXPECT_TRUE(v == std::floor(v) && v >= 10000 && v <= 100000) << i;
        // The gap stays within half a percent of the previous close (plus the open's rounding).
        EXPECT_LE(std::abs(o - prevClose), std::abs(prevClose) * 0.005 + 0.0051) << i;
        // Each open is compared with the previous day's close; for day 1 that is the start price.
        // With a close of 20 the allowed gap is 0.1 + 0.0051.
        prevClose = c;
    }
    ASSERT_EQ(progress.size(), 300u);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::all_of(progress.begin(), progress.end(), [](int p) { return p >= 0 && p <= 100; }));
}

// Produce draws on from the shared sequence without resetting it, so a second run differs. Only
// resetting the sequence repeats the first series.
TEST_F(RandomPriceDataTest, FirstRunAfterStartRepeatsAndSecondRunContinues) {
    ASSERT_TRUE(data.Produce(defaults()));
    const std::vector<double> first = data.RandomCloseK;
    ASSERT_TRUE(data.Produce(defaults()));
    EXPECT_NE(first, data.RandomCloseK);
    platform::resetRandomSequence();
    ASSERT_TRUE(data.Produce(defaults()));
    EXPECT_EQ(first, data.RandomCloseK);
}

TEST_F(RandomPriceDataTest, RangesAndBoundsAtTheirEdges) {
    RandomDataInputs flat = defaults();
    // With every percentage at zero, open, high, low and close all stay at the start price, 20
    // here, and volume stays at the single bound.
    flat.MaximumProcentChangeGapFromLastCloseKtoOpenK = 0;
    flat.MaximumProcentChangeFromOpenKToHighK = 0;
    flat.MaximumProcentChangeFromOpenKToLowK = 0;
    flat.MaximumProcentChangeFromOpenKToCloseK = 0;
    flat.UpperVolumeBoundry = flat.LowerVolumeBoundry = 5000;
    ASSERT_TRUE(data.Produce(flat));
    for (int i = 1; i <= 300; ++i) {
        for (double v : {data.RandomOpenK[i], data.RandomHighK[i], data.RandomLowK[i], data.RandomCloseK[i]})
            ASSERT_EQ(v, 20) << i;
        ASSERT_EQ(data.RandomVolumeK[i], 5000);
    }
    PictureBox volume(200, 100);
    const uint64_t beeps = platform::beepCount();
    // The check expects equal volumes to make the draw refuse and beep exactly once.
    EXPECT_FALSE(data.DrawVolumeScreen(volume)); // equal volumes: no height
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    // Bounds given the wrong way round still keep every volume between the two values.
    RandomDataInputs swapped = defaults();
    swapped.LowerVolumeBoundry = 90000;
    swapped.UpperVolumeBoundry = 80000;
    ASSERT_TRUE(data.Produce(swapped));
    for (int i = 1; i <= 300; ++i)
        ASSERT_TRUE(data.RandomVolumeK[i] >= 80000 && data.RandomVolumeK[i] <= 90000);
}

TEST_F(RandomPriceDataTest, StopTestEndsTheSeriesBeforeThePriceFloor) {
    RandomDataInputs in = defaults();
    // With the stop test on, the series ends early. Every kept day is above 2, the slot after the
    // last kept day stays 0, and an export of days 1 to n gives exactly n lines.
    in.StopProcessIfNegativeNumberOccurs = 1;
    in.StartOpenKPrice = 2.2;
    ASSERT_TRUE(data.Produce(in));
    const int n = static_cast<int>(data.RandomPeriodenCounter);
    ASSERT_LT(n, 300);
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(data.RandomOpenK[i] > 2 && data.RandomHighK[i] > 2 && data.RandomLowK[i] > 2 &&
                    data.RandomCloseK[i] > 2);
    EXPECT_EQ(data.RandomCloseK[n + 1], 0);
    EXPECT_EQ(data.ExportLines(1, n, ",").size(), n);

    in.StartOpenKPrice = 1; // the first day is already below the floor
    ASSERT_TRUE(data.Produce(in));
    // No day is kept, so both charts refuse and an export of days 1 to 0 is empty.
    EXPECT_EQ(data.RandomPeriodenCounter, 0);
    PictureBox price(200, 100), volume(200, 100);
    EXPECT_FALSE(data.DrawPriceScreen(price, in.TotalDataPeriodesToProduce));
    EXPECT_FALSE(data.DrawVolumeScreen(volume));
    EXPECT_TRUE(data.ExportLines(1, 0, ",").isEmpty());
}

// A series at price 0 cannot be drawn, but it still exports one line per day.
TEST_F(RandomPriceDataTest, ZeroStartPriceStaysZeroAndExportsAsPriceLines) {
    RandomDataInputs in = defaults();
    in.StartOpenKPrice = 0;
    in.TotalDataPeriodesToProduce = 3;
    ASSERT_TRUE(data.Produce(in));
    PictureBox price(200, 100);
    EXPECT_FALSE(data.DrawPriceScreen(price, 3));
    const QStringList lines = data.ExportLines(1, 3, ",");
    ASSERT_EQ(lines.size(), 3);
    // Expected line layout: the RSD,D prefix, the yyyymmdd date, then each price written with a
    // leading space.
    EXPECT_TRUE(lines[0].startsWith("RSD,D,20040102, 0, 0, 0, 0, ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(",0"));
}

// More than 50000 days is refused and leaves the earlier 300-day series as it was. 40000 days are
// accepted and exported in full, but both charts refuse that many and leave the price box blank.
TEST_F(RandomPriceDataTest, DayCountsBeyondTheArraysAndTheDrawingCounter) {
    RandomDataInputs in = defaults();
    in.TotalDataPeriodesToProduce = 50001;
    ASSERT_TRUE(data.Produce(defaults()));
    EXPECT_FALSE(data.Produce(in)); // refused: the series stays
    EXPECT_EQ(data.RandomPeriodenCounter, 300);

    in.TotalDataPeriodesToProduce = 40000;
    ASSERT_TRUE(data.Produce(in));
    EXPECT_EQ(data.RandomPeriodenCounter, 40000);
    PictureBox price(200, 100), volume(200, 100);
    EXPECT_FALSE(data.DrawPriceScreen(price, 40000));
    EXPECT_FALSE(data.DrawVolumeScreen(volume));
    EXPECT_EQ(countInk(price), 0);
    EXPECT_EQ(data.ExportLines(1, 40000, ",").size(), 40000);
}

// Percentages are rounded: 150 of 301 is 49.8 and gives 50. A total of 0 counts as done and gives
// 100.
TEST(RandomPriceDataProgress, StaysWithinTheBar) {
    EXPECT_EQ(RandomPriceData::progressPercent(1, 1), 100);
    EXPECT_EQ(RandomPriceData::progressPercent(1, 0), 100);
    EXPECT_EQ(RandomPriceData::progressPercent(200, 200), 100);
    EXPECT_EQ(RandomPriceData::progressPercent(150, 301), 50);
    EXPECT_EQ(RandomPriceData::progressPercent(0, 300), 0);
}

// Dialogs are answered from a script, the random sequence is reset, and every form is destroyed
// after each test, so the next Forms::get builds a fresh window.
class DataGeneratorWindow : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    void SetUp() override { platform::resetRandomSequence(); }
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(DataGeneratorWindow, ProducesDrawsAndExportsALoadablePriceFile) {
    auto& w = Forms::get<frmPelmoraDataGenerator>();
    EXPECT_EQ(w.txtTotalDataPeriodesToProduce->text(), "300");
    EXPECT_EQ(w.txtMaximumProcentChangeGapFromLastCloseKtoOpenK->text(), "0.5");
    // A new window fills its boxes from the input defaults and starts the series 3600 days before
    // today.
    EXPECT_EQ(w.inputs.StartDatumK, vb::today() - 3600);

    w.txtTotalDataPeriodesToProduce->setText("abc"); // not a number: the value stays
    EXPECT_EQ(w.inputs.TotalDataPeriodesToProduce, 300);
    w.txtTotalDataPeriodesToProduce->setText("250");
    // A start text that includes a time of day is accepted and stored as the day alone.
    w.txtStartDatumK->setText(vb::dateText(vb::dateSerial(2010, 5, 3)) + " 12:30");
    EXPECT_EQ(w.inputs.StartDatumK, vb::dateSerial(2010, 5, 3));

    w.cmdProduceData_Click();
    EXPECT_EQ(w.series.RandomPeriodenCounter, 250);
    EXPECT_EQ(w.series.RandomDatumK[1], "20100504");
    EXPECT_EQ(w.txtUserMessage->toPlainText(), "Producing random data calculation, completed");
    EXPECT_GT(countInk(w.priceBox), 0);
    EXPECT_GT(countInk(w.volumeBox), 0);

    // The export dialog is answered with rsd.csv. The file is then loaded back through the
    // program's loader to show it is in a readable format.
    dialogs.answer(file("rsd.csv"));
    w.cmdExport_Click();
    PriceSeriesSet work, buffer;
    CentralCalculation cc;
    // noGo starts non-zero so that the 0 expected afterwards shows the loader set it. wCount
    // receives the number of days loaded.
    int16_t noGo = 5;
    double wCount = 0, bCount = 0;
    cc.FileLoaderMainControl(file("rsd.csv"), noGo, "/", 1, 25000, wCount, bCount, 1, work, buffer);
    EXPECT_EQ(noGo, 0);
    EXPECT_EQ(wCount, 250);
    EXPECT_EQ(work.CloseK[250], w.series.RandomCloseK[250]);
    EXPECT_EQ(work.DatumK[1], vb::dateSerial(2010, 5, 4));

    // 60000 is over the 50000 limit, so the run is refused with a message and the 250-day series
    // stays.
    w.txtTotalDataPeriodesToProduce->setText("60000");
    w.cmdProduceData_Click();
    EXPECT_TRUE(w.txtUserMessage->toPlainText().startsWith("Maximum value is 50000"));
    EXPECT_EQ(w.series.RandomPeriodenCounter, 250);
}

// An export of a series without a day is refused before any file is asked for: after a refused
// "Produce Data" in a fresh window, and after a run whose stop test ended it on its first day.
TEST_F(DataGeneratorWindow, AnExportOfNoDayIsRefusedAndWritesNothing) {
    // Each case brings a fresh window to a state with no day, each by a different route, before
    // the same export check.
    const struct {
        const char* name;
        std::function<void(frmPelmoraDataGenerator&)> before;
    } cases[] = {
        {"a refused run",
         [](frmPelmoraDataGenerator& w) {
             w.txtTotalDataPeriodesToProduce->setText("60000");
             w.cmdProduceData->click();
             EXPECT_TRUE(w.txtUserMessage->toPlainText().startsWith("Maximum value is 50000"));
         }},
        {"a run stopped on its first day",
         [](frmPelmoraDataGenerator& w) {
             w.inputs.StopProcessIfNegativeNumberOccurs = 1;
             w.inputs.StartOpenKPrice = 1;
             w.cmdProduceData->click();
             EXPECT_EQ(w.txtUserMessage->toPlainText(), "Producing random data calculation, completed");
         }},
    };
    // Error beeps are switched on so that the refusal's beep is counted. They are switched off
    // again after the loop.
    launcherServices().ErrorBeepOnOff = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = Forms::get<frmPelmoraDataGenerator>();
        c.before(w);
        // Both routes must end with no day kept, or the export check below would test nothing.
        ASSERT_EQ(w.series.RandomPeriodenCounter, 0);
        // An answer is queued only so that a file dialog, if one opened, would have a file to
        // write. The checks expect it never to be used.
        dialogs.clear();
        dialogs.answer(file("none.csv"));
        const uint64_t beeps = platform::beepCount();
        w.cmdExport->click();
        EXPECT_EQ(w.txtUserMessage->toPlainText(), frmPelmoraDataGenerator::kNothingToExport);
        EXPECT_EQ(platform::beepCount() - beeps, 1u);
        EXPECT_TRUE(dialogs.calls().empty());
        EXPECT_FALSE(QFile::exists(file("none.csv")));
        // Destroying every form here makes the next case start from a newly built window.
        Forms::destroyAll();
    }
    launcherServices().ErrorBeepOnOff = 0;
}

// Cancel, Close All and the close box while a series is produced (its first status text lets events
// through): the run stops and keeps the series it had, the window is not destroyed under it, a
// second start and an export meanwhile are refused, and the window goes (or hides, for the close
// box) once the run has returned.
TEST_F(DataGeneratorWindow, EveryEndingControlStopsProduceDataAndClosesAfterIt) {
    // An empty control name stands for the window's close box.
    for (const QString& control :
         {QStringLiteral("cmdCancelThisModule"), QStringLiteral("cmdCloseAll"), QString()}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        auto& w = Forms::get<frmPelmoraDataGenerator>();
        w.show();
        // The QPointer becomes null if the window is destroyed, which lets the checks tell a
        // destroyed window from a hidden one.
        QPointer<frmPelmoraDataGenerator> alive = &w;
        dialogs.clear();
        // This runs once, at the first event pump inside the run. It ends the window, lets events
        // through, then tries a second start and an export while the run is still going.
        const ActAtPump ending(1, [&] {
            EXPECT_TRUE(w.guard.running());
            ASSERT_TRUE(endWindowBy(&w, control));
            eventLoopPass();
            ASSERT_TRUE(alive) << "destroyed under its own run";
            w.cmdProduceData->click();
            w.cmdExport->click();
        });
        w.cmdProduceData->click();
        ASSERT_TRUE(ending.done());
        // Exactly one pump means the run returned straight after the window was ended.
        EXPECT_EQ(ending.pumps(), 1) << "the run went on";
        // The fresh window had no series, and the stopped run kept none.
        EXPECT_EQ(w.series.RandomPeriodenCounter, 0);
        EXPECT_TRUE(dialogs.calls().empty()) << "an export started during the run";
        expectEndedAfterRun(alive, control);
        Forms::destroyAll();
    }
}
