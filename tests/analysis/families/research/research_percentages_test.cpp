/*
 * Checks the percentage helpers that fill a value and a caption, the five-day bar compression of
 * the loaded price series and the export of paired long and short tables. Each helper writes
 * through its reference arguments. The tests preset those arguments to -1 or "old" so that a
 * refused input, reported through the fixture's shown messages, visibly leaves them unchanged.
 * Captions join the label, a number printed by vb::str and the suffix; the level helper puts " : "
 * between label and number, and the ratio helper puts nothing there.
 */
#include "analysis/families/research/research_percentages.h"
#include "research_study_fixture.h"
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class Percentages : public ResearchStudyTest {};

TEST_F(Percentages, PercentAboveLevelInTheCaption) {
    // Index 0 is not read by the ranges below. Days 1..5 hold 5, 1, 7, 2 and 9, checked against
    // the level 3.
    const std::vector<double> values = {0, 5, 1, 7, 2, 9};
    struct Case {
        int16_t above;
        int from, to;
        double percent;
        const char* caption;
    };
    // above is -1 to count days over the level and 0 to count days at or below it. A share of 0 is
    // shown as 1.
    const Case cases[] = {
        {-1, 1, 4, 50, "Share :  50 %"}, // 5 and 7 above 3
        {0, 1, 4, 50, "Share :  50 %"},  // 1 and 2 at or below 3
        {-1, 2, 2, 1, "Share :  1 %"},   // none above: 0 becomes 1
        {5, 1, 4, 1, "Share :  1 %"},    // neither true nor false counts no day
        {-1, 1, 3, 200.0 / 3, nullptr},
        {-1, 4, 9, 50, "Share :  50 %"}, // days 6..9 lie beyond the values and are not counted
    };
    for (const Case& c : cases) {
        double percent = -1;
        QString caption = "old";
        // Days outside the value list are left out of both the count and the total, so days 4..9
        // give 1 of 2, the value 7.
        PercentAboveLevelCaption(*mf, percent, values, 3, c.above, c.from, c.to, caption, "Share", " %");
        EXPECT_EQ(percent, c.percent) << c.above << " " << c.from << " " << c.to;
        // This helper prints the percent unrounded, so 200 / 3 appears in the caption in full.
        if (c.caption)
            EXPECT_EQ(caption, c.caption);
        else
            EXPECT_EQ(caption, "Share : " + vb::str(c.percent) + " %");
    }
    // No day in the range: reported, nothing changed.
    double percent = -1;
    QString caption = "old";
    // A range from 4 to 3 holds no day.
    PercentAboveLevelCaption(*mf, percent, values, 3, -1, 4, 3, caption, "Share", " %");
    EXPECT_EQ(percent, -1);
    EXPECT_EQ(caption, "old");
    EXPECT_TRUE(shownContains("nothing to divide by"));
}

TEST_F(Percentages, RatioPercentInTheCaption) {
    struct Case {
        double base, partValue, percent;
        const char* caption;
    };
    // The percent is the part over the base times 100, capped at 100, and a percent of 0 is lifted
    // to 1. The caption rounds to two decimals (33.33) while the percent keeps its full value.
    // vb::str puts a space before a positive number and none before a minus sign.
    const Case cases[] = {
        {200, 50, 25, "Hit 25%"},   {200, 300, 100, "Hit 100%"},
        {200, 0, 1, "Hit 1%"},      {300, 100, 100 / 3.0, "Hit 33.33%"},
        {-200, 50, -25, "Hit-25%"},
    };
    for (const Case& c : cases) {
        double percent = -1;
        QString caption;
        RatioPercentCaption(*mf, percent, c.base, c.partValue, caption, "Hit", "%");
        EXPECT_EQ(percent, c.percent) << c.base << " " << c.partValue;
        EXPECT_EQ(caption, c.caption);
    }
    double percent = -1;
    QString caption = "old";
    // A base of 0 is refused before anything is written.
    RatioPercentCaption(*mf, percent, 0, 50, caption, "Hit", "%");
    EXPECT_EQ(percent, -1);
    EXPECT_EQ(caption, "old");
    EXPECT_TRUE(shownContains("a base of 0"));
}

TEST_F(Percentages, WindowPercentSumOfTheSpanEndingAtTheDay) {
    // Days 1..5 hold 0, 1, 0, 1, 1.
    const std::vector<double> flags = {0, 0, 1, 0, 1, 1};
    struct Case {
        double span, day, result;
    };
    // The window is the span days ending at the given day. Span 4 at day 5 covers days 2..5 with
    // three ones, giving 75; span 5 reaches day 1 and gives 3 of 5, or 60. Span 4 at day 3 would
    // start at day 0, and day 6 lies past the list. Both leave the result at -1 without a message.
    const Case cases[] = {{4, 5, 75}, {1, 5, 100}, {5, 5, 60}, {4, 3, -1}, {4, 6, -1}};
    for (const Case& c : cases) {
        double result = -1;
        WindowPercentSum(*mf, c.span, flags, result, c.day);
        EXPECT_EQ(result, c.result) << c.span << " " << c.day;
    }
    EXPECT_TRUE(shown.isEmpty());
    for (double span : {0.0, -2.0}) {
        double result = -1;
        WindowPercentSum(*mf, span, flags, result, 5);
        EXPECT_EQ(result, -1);
    }
    // Only the spans below 1 post a message.
    EXPECT_TRUE(shownContains("a span below 1"));
}

TEST_F(Percentages, FiveDayBarsFromTheNewestDayBackwards) {
    std::vector<Bar> bars;
    for (int d = 1; d <= 10; ++d)
        bars.push_back({double(d), double(d) + 0.5 + (d == 3 ? 5 : 0), double(d) - 0.5 - (d == 7 ? 3 : 0),
                        double(d) + 0.25});
    setBars(bars);
    dateDays(vb::dateSerial(2020, 1, 1));
    for (int d = 1; d <= 10; ++d)
        mf->VolumeK[size_t(d)] = d * 10;
    mf->BufferAllCloseK[12] = 77; // cleared with the rest of the buffer
    // Start 10, end 5 and step -5 visit days 10 and 5. Each visit builds one bar from the five
    // days ending there, and the bars are stored oldest first in both the working and the buffer
    // series.
    FiveDayBarCompression(*mf, 1, 10, 5, -5, mf->workingSeries());
    EXPECT_EQ(mf->PeriodenCounter, 2);
    struct Want {
        double date, open, high, low, close, volume;
    };
    // A bar takes the date and close of its last day, the open of its first day, the highest high,
    // the lowest low and the summed volume. Days 1..5 give a volume of 10+20+30+40+50 = 150.
    const Want want[] = {{vb::dateSerial(2020, 1, 5), 1, 8.5, 0.5, 5.25, 150},
                         {vb::dateSerial(2020, 1, 10), 6, 10.5, 3.5, 10.25, 400}};
    for (int m = 1; m <= 2; ++m) {
        const Want& w = want[m - 1];
        for (const PriceSeriesRefs& s : {mf->workingSeries(), mf->bufferSeries()}) {
            EXPECT_EQ(s.DatumK[size_t(m)], w.date) << m;
            EXPECT_EQ(s.OpenK[size_t(m)], w.open) << m;
            EXPECT_EQ(s.HighK[size_t(m)], w.high) << m;
            EXPECT_EQ(s.LowK[size_t(m)], w.low) << m;
            EXPECT_EQ(s.CloseK[size_t(m)], w.close) << m;
            EXPECT_EQ(s.VolumeK[size_t(m)], w.volume) << m;
        }
    }
    // Days past the new count of 2 are emptied in both series.
    EXPECT_EQ(mf->CloseK[3], 0);
    EXPECT_EQ(mf->BufferAllCloseK[12], 0);
}

TEST_F(Percentages, FiveDayBarsRefuseAWalkOutsideTheDays) {
    setCloses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case {
        int16_t onOff;
        int start, end, step;
        const char* message;
    };
    const Case cases[] = {
        {0, 10, 5, -5, nullptr},                  // switched off
        {1, 10, 0, -5, "leaves the loaded days"}, // x = 0 reads before day 0
        {1, 5, 25005, 25000, "leaves the loaded days"},
        {1, 10, 5, 0, "a step of 0"},
    };
    for (const Case& c : cases) {
        shown.clear();
        FiveDayBarCompression(*mf, c.onOff, c.start, c.end, c.step, mf->workingSeries());
        // Each refusal comes before anything is written, so the ten loaded days and their count
        // survive.
        EXPECT_EQ(mf->PeriodenCounter, 10);
        EXPECT_EQ(mf->CloseK[10], 10);
        if (c.message)
            EXPECT_TRUE(shownContains(c.message));
        else
            EXPECT_TRUE(shown.isEmpty());
    }
    // A walk that never starts builds no bar.
    FiveDayBarCompression(*mf, 1, 5, 10, -5, mf->workingSeries());
    EXPECT_EQ(mf->PeriodenCounter, 0);
}

TEST_F(Percentages, LongShortTableExportLinesAndTheCombinedTable) {
    ResearchTable longs(3, 9), shorts(3, 9), combined(3, 17);
    for (int c = 1; c <= 8; ++c) {
        // Row 1 holds longs 1.125..8.125 and shorts -1..-8; row 2 holds longs 0 and shorts 2.675.
        longs.set(1, c, c + 0.125);
        shorts.set(1, c, -c);
        longs.set(2, c, 0);
        shorts.set(2, c, 2.675);
    }
    const QString path = file("longshort.csv");
    LongShortTableExport(*mf, longs, shorts, 2, path, combined);
    const QByteArray header = "S1L,S2L,S3L,S4L,S5L,S6L,S7L,S8L,S1S,S2S,S3S,S4S,S5S,S6S,S7S,S8S,\r\n";
    // Each cell is rounded to two decimals and printed by vb::str, followed by a comma: 1.125
    // becomes 1.12 and 2.675 becomes 2.67. A blank line ends the file after the rows.
    EXPECT_EQ(readAll(path),
              header + " 1.12, 2.12, 3.12, 4.12, 5.12, 6.12, 7.12, 8.12,-1,-2,-3,-4,-5,-6,-7,-8,\r\n"
                       " 0, 0, 0, 0, 0, 0, 0, 0, 2.67, 2.67, 2.67, 2.67, 2.67, 2.67, 2.67, 2.67,\r\n"
                       "\r\n");
    // The combined table keeps the unrounded values, with longs in columns 1..8 and shorts in
    // 9..16, so column 11 holds short 3.
    EXPECT_EQ(combined.value(1, 3), 3.125);
    EXPECT_EQ(combined.value(1, 11), -3);
    EXPECT_EQ(combined.value(2, 16), 2.675);
    LongShortTableExport(*mf, longs, shorts, 0, path, combined);
    // Zero rows still write the header and the closing blank line.
    EXPECT_EQ(readAll(path), header + "\r\n");
    // More rows than the tables hold: nothing written.
    LongShortTableExport(*mf, longs, shorts, 3, path, combined);
    // Row 3 lies outside the tables, so the file stays as the previous call wrote it.
    EXPECT_EQ(readAll(path), header + "\r\n");
    EXPECT_TRUE(shownContains("do not hold 3 rows"));
}

} // namespace
