/*
 * Tests the wave calculator. waveEvents finds, for each day that starts a rise or fall, the first
 * later day that ends it and the largest move on the way. waveProjection turns events whose
 * midpoint agrees with the closes into averaged projected closes. WaveCalculation runs the
 * calculation and may draw it on the main screen. A day-by-day brute-force search checks the
 * one-pass waveEvents on random closes. Fixture tests also cover saving the main screen as a BMP,
 * cancelling that save, a failed write, and two line-drawing routines.
 */
#include "analysis/chart/wave_calculator.h"
#include "chart_fixture.h"
#include "platform/files.h"
#include <QDir>
#include <random>

namespace {

// The moves as the day-by-day search states them: for every day the first later day, up to the
// last loaded one, that ends its rise or fall, and the largest move on the way.
std::vector<WaveEvent> searchedEvents(const std::vector<double>& c, int n) {
    std::vector<WaveEvent> events;
    // Closes are indexed from 1 with slot 0 unused. Day n cannot start a move because it has no
    // next close.
    for (int i = 1; i <= n - 1; ++i) {
        for (const bool rise : {true, false}) {
            // A day starts a rise only when the next close is strictly higher, and a fall only
            // when it is strictly lower. An equal next close starts neither.
            if (rise ? !(c[i + 1] > c[i]) : !(c[i + 1] < c[i])) continue;
            for (int j = 1; i + j <= n; ++j) {
                // A move lasts while closes stay strictly beyond the start. The first day at or
                // past the start level ends it, and a move still running at day n adds no event.
                if (rise ? c[i + j] > c[i] : c[i + j] < c[i]) continue;
                double largest = 0;
                // k runs up to and including the ending day, whose move is at most zero, so
                // largest never drops below 0.
                for (int k = 1; k <= j; ++k)
                    largest = std::max(largest, rise ? c[i + k] - c[i] : c[i] - c[i + k]);
                events.push_back({rise, static_cast<double>(j), largest});
                break;
            }
        }
    }
    return events;
}

// Fields are compared exactly, with no tolerance. The fast pass must give the same doubles in the
// same order as the search.
bool sameEvents(const std::vector<WaveEvent>& a, const std::vector<WaveEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].rise != b[k].rise || a[k].length != b[k].length || a[k].largest != b[k].largest)
            return false;
    return true;
}

class WaveTest : public ChartTest {
protected:
    // Each fixture test starts from a cleared 240 by 100 main screen and records in shown every
    // message the mainframe shows.
    WaveTest() {
        mf->ScreenMain.resize(240, 100);
        mf->ScreenMain.cls();
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
    }
    QStringList shown;
};

TEST(WaveEvents, ARiseEndsAtTheFirstCloseNotAboveItsStart) {
    const std::vector<double> closes = {0, 10, 11, 12, 11, 10};
    std::vector<WaveEvent> events;
    waveEvents(closes, 5, events);
    // Day 1 rises until day 5 (length 4, largest rise 2); day 2 until day 4. The falls from days 3
    // and 4 never come back up within the loaded days.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].rise);
    EXPECT_EQ(events[0].length, 4);
    EXPECT_EQ(events[0].largest, 2);
    EXPECT_TRUE(events[1].rise);
    EXPECT_EQ(events[1].length, 2);
    EXPECT_EQ(events[1].largest, 1);
}

TEST(WaveEvents, TheOnePassGivesTheEventsOfTheDayByDaySearch) {
    std::mt19937 rng(5);
    for (int round = 0; round < 30; ++round) {
        // n ranges from 2 to 401, and the closes take 2 to 10 levels a quarter apart. When round %
        // 3 is nonzero, a drift of 0.01 or 0.02 per day is added.
        const int n = 2 + static_cast<int>(rng() % 400);
        std::vector<double> closes(n + 1, 0.0);
        const int levels = 2 + round % 9; // few levels: many equal closes
        for (int i = 1; i <= n; ++i)
            closes[i] = 50 + 0.25 * static_cast<double>(rng() % levels) + (round % 3) * i * 0.01;
        std::vector<WaveEvent> fast;
        waveEvents(closes, n, fast);
        ASSERT_TRUE(sameEvents(fast, searchedEvents(closes, n))) << "round " << round;
    }
}

TEST(WaveProjectionRule, AQualifyingRiseAddsAFallOfItsSizeOverHalfItsLength) {
    // Event 4 is a rise of length 6 and largest rise 3; its midpoint day 4 - 3 = 1 closes at 10, which
    // agrees with close(4) - 3 = 10. It adds last close - 1, - 2, - 3 to days 1, 2, 3.
    const std::vector<double> closes = {0, 10, 11, 12, 13, 14, 20};
    const std::vector<WaveEvent> events = {{true, 2, 0}, {false, 2, 0}, {true, 2, 0}, {true, 6, 3}};
    WaveProjection p;
    // Each of days 1 to 3 gets one contribution, so its average is just 20 - m.
    waveProjection(closes, 6, events, p);
    EXPECT_EQ(p.lastDay, 3);
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(p.count[m], 1) << m;
        EXPECT_DOUBLE_EQ(p.average[m], 20 - m) << m;
    }
    EXPECT_EQ(p.count[4], 0);

    // A fall that agrees adds a rise; one whose midpoint is more than 3 percent away adds nothing.
    const std::vector<WaveEvent> falls = {{false, 2, 0}, {false, 2, 0}, {false, 2, 0}, {false, 4, 2}};
    std::vector<double> fallCloses = {0, 10, 16, 11, 8, 9, 20};
    waveProjection(fallCloses, 6, falls, p);
    EXPECT_EQ(p.lastDay, 0) << "midpoint day 2 closes at 16 against 8 + 2 = 10: no contribution";
    // At 10.2 the midpoint is 2 percent from 10, within 3 percent. The fall of 2 over half of
    // length 4 adds 20 + 1 and 20 + 2 to days 1 and 2.
    fallCloses[2] = 10.2;
    waveProjection(fallCloses, 6, falls, p);
    EXPECT_EQ(p.lastDay, 2);
    EXPECT_DOUBLE_EQ(p.average[1], 21);
    EXPECT_DOUBLE_EQ(p.average[2], 22);
}

TEST(WaveProjectionRule, LongMovesContributeToTheDrawnDaysOnly) {
    std::vector<double> closes(25001, 0.0);
    for (int i = 1; i <= 25000; ++i)
        closes[i] = 100 + i * 0.001;
    // The 24000 filler events have length 0. The long rise is event 24001, with midpoint day 24001
    // - 15000 = 9001, and its largest rise makes close(24001) minus it equal close(9001). Its
    // 15000-day half length far exceeds the drawn range, yet lastDay and the array size end at
    // kWaveDays.
    const std::vector<WaveEvent> events(24000, WaveEvent{true, 0, 0});
    std::vector<WaveEvent> withLong = events;
    withLong.push_back({true, 30000, closes[24001] - closes[9001]}); // midpoint day 9001 agrees
    WaveProjection p;
    waveProjection(closes, 25000, withLong, p);
    EXPECT_EQ(p.lastDay, kWaveDays);
    EXPECT_EQ(p.average.size(), static_cast<size_t>(kWaveDays + 1));
}

TEST_F(WaveTest, TheSwitchRunsTheCalculationAndOnlyOneDrawsIt) {
    std::vector<Bar> bars;
    for (int i = 0; i < 40; ++i) {
        const double c = 100 + 10 * std::sin(i * 0.7);
        bars.push_back({c, c, c, c, 1});
    }
    setBars(bars);
    // With WaveCalculatorOnOff 0 nothing runs: no message appears and nothing is drawn, even
    // though painting is on.
    mf->RightEdgeFreeSpace = 50;
    mf->WaveCalculatorOnOff = 0;
    mf->PaintWaveOnOff = 1;
    WaveCalculation(*mf);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenMain));

    // With the calculation on but PaintWaveOnOff 2, the Wave message appears and the screen stays
    // blank. Only PaintWaveOnOff 1 draws, in colour 8.
    mf->WaveCalculatorOnOff = 2;
    mf->PaintWaveOnOff = 2;
    WaveCalculation(*mf);
    EXPECT_EQ(shown, QStringList{"Wave"});
    EXPECT_TRUE(blank(mf->ScreenMain));

    mf->PaintWaveOnOff = 1;
    WaveCalculation(*mf);
    EXPECT_GT(countOf(mf->ScreenMain, 8), 0);
    // The curve lies right of the last day: 40 days of 60 on 240 pixels.
    for (int x = 0; x < 160; ++x)
        EXPECT_TRUE(rowsOf(mf->ScreenMain, x, 8).empty()) << x;
    EXPECT_TRUE(errorLines().isEmpty());
}

TEST_F(WaveTest, TheMainScreenIsSavedAsABmpPictureFromTheProgramFolder) {
    // The colour 12 line gives the picture content to compare pixel for pixel after converting it
    // to RGB32.
    mf->ScreenMain.line(0, 0, 100, 50, 12);
    const QString target = file("chart.bmp");
    dialogs.answer(target);
    SaveMainScreenAsPicture(*mf, mf->ScreenMain);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "save");
    EXPECT_EQ(dialogAt(dialogs, 0).initialDir, platform::programFolder() + "/");
    EXPECT_EQ(dialogAt(dialogs, 0).filter, "All Files| *.*;| All Pictures Format| *.gif; *.jpg; *.bmp");
    // BMP files begin with the bytes BM.
    EXPECT_TRUE(readAll(target).startsWith("BM"));
    QImage saved(target);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), mf->ScreenMain.image());
    EXPECT_EQ(shown, (QStringList{"Save Main Screen ...", "Save Main Screen, completed"}));
}

TEST_F(WaveTest, ACancelledPictureDialogSavesNothing) {
    // The folder listing taken first shows that a cancelled dialog writes no file.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    dialogs.cancel();
    platform::resetBeepCount();
    SaveMainScreenAsPicture(*mf, mf->ScreenMain);
    EXPECT_EQ(shown, (QStringList{"Save Main Screen ...", "Settings Not Saved"}));
    EXPECT_EQ(platform::beepCount(), 1u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
}

TEST_F(WaveTest, APictureThatCannotBeWrittenIsReported) {
    // A path under a folder that does not exist makes the write fail, and the last message names
    // the full path.
    dialogs.answer(file("no/such/folder/chart.bmp"));
    SaveMainScreenAsPicture(*mf, mf->ScreenMain);
    EXPECT_EQ(shown.back(), "Could Not Write to Result File : " + file("no/such/folder/chart.bmp"));
}

TEST_F(WaveTest, TheTwoUncalledLineRoutinesDrawAnOutlineAndALine) {
    // The scale spans the 240 by 100 screen, so the coordinates below count as pixels.
    mf->ScreenMain.setScale(0, 0, 240, 100);
    DrawRectangleBetweenPoints(mf->ScreenMain, 10, 10, 20, 20, 1);
    // Column 15 has colour 1 only at rows 10 and 20, so the rectangle is an outline, not filled.
    EXPECT_EQ(rowsOf(mf->ScreenMain, 15, 1), (std::vector<int>{10, 20}));
    DrawLineBetweenPoints(mf->ScreenMain, 30, 5, 60, 5, 2);
    // The horizontal line from x 30 to x 60 includes both ends, giving 31 pixels.
    EXPECT_EQ(countOf(mf->ScreenMain, 2), 31);
}

} // namespace
