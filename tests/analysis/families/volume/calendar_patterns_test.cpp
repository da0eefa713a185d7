/*
 * Tests the seasonal calendar marks and the Thursday close-low rule on the momentum fixture.
 * setDatedCloses gives every position a serial date one calendar day apart, ending on a chosen
 * day. The tests then run the seasonal calculation or its main control and read the marks back
 * through seasonalPatternMarks. Month marks cover March, August and December; turn-of-year marks
 * cover October, November and 1 to 10 January. One test draws every bar again over the calculated
 * picture to check what bars sharing pixel columns leave behind.
 */
#include "../momentum/momentum_fixture.h"
#include "analysis/chart/series_painter.h"
#include "analysis/control/main_control.h"
#include "analysis/families/volume/calendar_patterns.h"
#include <gtest/gtest.h>

namespace {

class CalendarPatterns : public MomentumTest {
protected:
    // `days` days of rising closes whose newest day falls on `newest`, one calendar day apart.
    void setDatedCloses(int days, double newest) {
        std::vector<double> c;
        for (int i = 1; i <= days; ++i)
            c.push_back(50 + i * 0.1);
        setCloses(c);
        // DatumK counts from 1: position d gets newest - (days - d), so position days holds
        // newest. For example, with 60 days ending on 20 February 2021, position 1 is 23 December
        // 2020.
        for (int d = 1; d <= days; ++d)
            mf->DatumK[size_t(d)] = newest - (days - d);
        // The closes rise, so the last one is the highest; the bar test uses it as the top end of
        // each bar.
        mf->HighestCloseK = c.back();
    }
    // The positions carrying a mark between from and to.
    static std::vector<int> markedPositions(std::span<const double> s, int from, int to) {
        std::vector<int> out;
        // The size check keeps a `to` past the series end from reading beyond it; any value of 1
        // or more counts as a mark.
        for (int x = from; x <= to && x < int(s.size()); ++x)
            if (s[size_t(x)] >= 1) out.push_back(x);
        return out;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int x = from; x <= to; ++x)
            out.push_back(x);
        return out;
    }
};

TEST_F(CalendarPatterns, ProjectionBeyondTheNewestDayFollowsTheCalendar) {
    setDatedCloses(500, vb::dateSerial(2019, 2, 15)); // 2019 is no leap year
    mf->RightEdgeFreeSpace = 20;
    clearScreens();
    families::SeasonalPatternCalculation(*mf, 1);
    const families::SeasonalMarks marks = families::seasonalPatternMarks(*mf);
    // The size is slot 0, plus 500 dated positions, plus 500 / 100 * 20 = 100 projected positions.
    ASSERT_EQ(marks.MonthMark.size(), 601u); // positions up to 500 + 500 / 100 * 20
    // Positions 501..600 are 16 February to 26 May: March is 514..544.
    EXPECT_EQ(markedPositions(marks.MonthMark, 501, 600), range(514, 544));
    EXPECT_TRUE(markedPositions(marks.TurnOfYearMark, 501, 600).empty());
    for (size_t x = 1; x < marks.MonthMark.size(); ++x) {
        // Past position 500 the expected date moves on one calendar day per position from
        // DatumK[500]; for example, 514 is 15 February + 14, which is 1 March in 2019.
        const double date = x <= 500 ? mf->DatumK[x] : mf->DatumK[500] + double(x - 500);
        const int month = vb::month(date);
        const bool green = month == 3 || month == 8 || month == 12;
        const bool red = month == 10 || month == 11 || (month == 1 && vb::day(date) <= 10);
        EXPECT_EQ(marks.MonthMark[x], green ? 1 : 0) << x;
        EXPECT_EQ(marks.TurnOfYearMark[x], red ? 1 : 0) << x;
        // The two marks are exclusive: no position may carry both.
        EXPECT_FALSE(marks.MonthMark[x] >= 1 && marks.TurnOfYearMark[x] >= 1) << x;
    }
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_EQ(shown,
              QStringList({"Seasonal Pattern calculation ...", "Seasonal Pattern calculation, completed"}));
}

TEST_F(CalendarPatterns, TurnOfTheYearAndSwitch) {
    setDatedCloses(60, vb::dateSerial(2021, 2, 20)); // day 1 is 23 December 2020
    mf->RightEdgeFreeSpace = 0;
    clearScreens();
    // The switch is not yet set, so the main control shows no text and leaves the main screen
    // blank.
    families::SeasonalPatternMainControl(*mf);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenMain));
    mf->SeasonalPatternChartIndicatorOnOff = 1;
    families::SeasonalPatternMainControl(*mf);
    const families::SeasonalMarks marks = families::seasonalPatternMarks(*mf);
    EXPECT_EQ(markedPositions(marks.MonthMark, 1, 60), range(1, 9));        // 23..31 December
    EXPECT_EQ(markedPositions(marks.TurnOfYearMark, 1, 60), range(10, 19)); // 1..10 January
    EXPECT_FALSE(blank(mf->ScreenMain));
    // The chain runs it as its own step.
    const auto hooks = mainframe::chainHooks();
    // Looks the seasonal main control up among the chain's hooks by its id; the hook must exist
    // and carry a run function.
    const auto hook = std::find_if(hooks.begin(), hooks.end(), [](const mainframe::ChainHook& h) {
        return h.id == mainframe::ChainHookId::SeasonalPatternMainControl;
    });
    ASSERT_NE(hook, hooks.end());
    EXPECT_NE(hook->run, nullptr);
}

TEST_F(CalendarPatterns, DatesWithAFractionOfADayCountTheirWholeDayForTheTurnOfTheYear) {
    struct Case {
        double date;
        double turnOfYear;
    };
    // Each case dates one position; the expected mark follows the whole day below the date, not
    // the day it rounds to when shown.
    const Case cases[] = {
        {vb::dateSerial(2020, 12, 31) + 0.9999999, 0}, // shown as 1 January, the whole day is 31 December
        {vb::dateSerial(2021, 1, 10) + 0.9999999, 1},  // shown as 11 January, the whole day is 10 January
        {vb::dateSerial(2021, 1, 11) + 0.5, 0},
        {vb::dateSerial(1850, 1, 1) - 0.5, 0}, // before 1900: the whole day below is 31 December 1849
        {vb::dateSerial(1850, 1, 11) - 0.5, 1},
        {vb::dateSerial(1850, 2, 1) - 0.5, 0},
        {vb::dateSerial(1850, 10, 1) - 0.5, 1}, // shown as 1 October
    };
    // This call only sizes the series; the loop below replaces every date with the case dates.
    setDatedCloses(int(std::size(cases)), vb::dateSerial(2021, 6, 1));
    for (size_t k = 0; k < std::size(cases); ++k)
        mf->DatumK[k + 1] = cases[k].date;
    mf->RightEdgeFreeSpace = 0;
    families::SeasonalPatternCalculation(*mf, 1);
    const families::SeasonalMarks marks = families::seasonalPatternMarks(*mf);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(marks.TurnOfYearMark[k + 1], cases[k].turnOfYear) << k;
}

TEST_F(CalendarPatterns, BarsSharingPixelColumnsShowAsIfEveryOneWereDrawn) {
    // Several thousand positions on a few hundred pixel columns.
    setDatedCloses(4000, vb::dateSerial(2019, 2, 15));
    mf->RightEdgeFreeSpace = 20;
    PictureBox& screen = mf->ScreenMain;
    // The screen has fewer pixel columns than the 4000 positions, so several bars fall on the same
    // column.
    ASSERT_LT(screen.widthPx(), 2000);
    struct Pen {
        int width;
        PictureBox::DrawStyle style;
        PictureBox::DrawMode mode;
    };
    using Style = PictureBox::DrawStyle;
    using Mode = PictureBox::DrawMode;
    for (const Pen& pen : {Pen{1, Style::Solid, Mode::Copy}, Pen{3, Style::Solid, Mode::Copy},
                           Pen{1, Style::Dot, Mode::Copy}, Pen{2, Style::Solid, Mode::Invert}}) {
        // Folds width, style and mode into one number, so a failure names the pen.
        SCOPED_TRACE(pen.width * 10 + int(pen.style) * 100 + int(pen.mode));
        screen.setBackColor(0);
        screen.cls();
        screen.setDrawWidth(pen.width);
        screen.setDrawStyle(pen.style);
        screen.setDrawMode(pen.mode);
        families::SeasonalPatternCalculation(*mf, 1);
        // The copy is taken before the bars are redrawn, so it keeps the calculation's own
        // picture.
        const QImage drawn = screen.image().copy();

        // The bars of every marked position, in order, on the scale the calculation set.
        PaintMultiLineArgs a =
            closesScaleArgs(*mf, ChartScaling::scaleWidth(mf->PeriodenCounter, mf->RightEdgeFreeSpace));
        a.RefLevelLineOnOff = 1;
        ChartScaling scale;
        ASSERT_TRUE(paintScale(a, scale));
        const double y1 = scale.y(1), y2 = scale.y(mf->HighestCloseK);
        const families::SeasonalMarks marks = families::seasonalPatternMarks(*mf);
        int lastMarked = 0;
        const auto everyBar = [&] {
            for (size_t x = 1; x < marks.MonthMark.size(); ++x) {
                if (marks.MonthMark[x] >= 1) screen.line(double(x), y1, double(x), y2, 2);
                if (marks.TurnOfYearMark[x] >= 1) screen.line(double(x), y1, double(x), y2, 4);
                if (marks.MonthMark[x] >= 1 || marks.TurnOfYearMark[x] >= 1) lastMarked = int(x);
            }
        };
        // The current point is read before the redraw; it must already sit at the top of the last
        // marked bar.
        const double endX = screen.currentX(), endY = screen.currentY();
        everyBar();
        EXPECT_EQ(endX, lastMarked) << "the current point ends on the last bar";
        EXPECT_EQ(endY, y2);
        // With Copy, drawing a bar again leaves its pixels unchanged. With Invert, a second pass
        // cancels each bar.
        if (pen.mode == Mode::Copy) {
            // Drawn once more, every bar leaves the picture as it was.
            EXPECT_TRUE(screen.image() == drawn);
        } else {
            // Inverted once more, every bar is taken away: what is left is the scale's own drawing.
            const QImage undone = screen.image().copy();
            screen.cls();
            // Repaints the scale alone, which is what the inverted picture must equal once the
            // bars are gone.
            PaintMultiLine(*mf, a);
            EXPECT_TRUE(undone == screen.image());
            EXPECT_FALSE(undone == drawn);
        }
    }
    // Puts the screen's pen back to width 1, solid, copy after the Invert and Dot pens.
    screen.setDrawMode(PictureBox::DrawMode::Copy);
    screen.setDrawWidth(1);
    screen.setDrawStyle(PictureBox::DrawStyle::Solid);
}

TEST_F(CalendarPatterns, ThursdaysClosingAtTheirLowAreMarkedAndNotEvaluated) {
    setCloses(wavyCloses(31)); // 1 to 31 January 2020; Thursdays are days 2, 9, 16, 23 and 30
    // Day 16's low is moved just below its close, so that Thursday no longer closes at its low and
    // drops out.
    mf->LowK[16] = mf->CloseK[16] - 0.01;
    mf->HighK[23] = mf->CloseK[23] + 1;                     // the high plays no part
    // An exit mark written beforehand on day 5 must still be there afterwards.
    evaluation::writeSignal(*mf, "CloseLongSellSignal", 5); // marks already there stay
    shown.clear();
    // With the switch not yet set, the rule writes no entries.
    families::ThursdayCloseLowFridayLateRally(*mf);
    EXPECT_TRUE(opens().empty());
    mf->ThursdayLowFridayStrongBinaryIndexOnOff = 1;
    families::ThursdayCloseLowFridayLateRally(*mf);
    EXPECT_EQ(opens(), std::vector<int>({9, 23, 30}));
    // Each entry on a Thursday is executed on the following day.
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuyExecute), std::vector<int>({10, 24, 31}));
    EXPECT_EQ(exits(), std::vector<int>({5}));
    EXPECT_EQ(shown.first(), "Thursday Close Low Friday Late Rally");
    EXPECT_FALSE(shown.contains("Thursday Close Low Friday Late Rally calculation, completed"));
    // The rule is not evaluated, so no system result is recorded.
    EXPECT_TRUE(systems(results()).isEmpty());
}

} // namespace
