/*
 * Checks the remeeting price ratio index, the percentage of day-to-day steps whose range reaches
 * back to the close of the day before. The fixture turns the chart switch on and names a result
 * file, and every day after the first closes at 10, so each step is judged against 10. The tests
 * count steps case by case, then run the family entry end to end and read back the result line,
 * the label and the status texts. The last test covers the switch off, an empty file name and an
 * unwritable file.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/remeeting_price_ratio_index.h"
#include "index_studies_fixture.h"
#include <gtest/gtest.h>

namespace {

class RemeetingPriceRatioIndex : public IndexStudiesTest {
protected:
    void SetUp() override {
        mf->aFileName = "RPR.csv";
        mf->RemeetingPriceRatioIndexChartIndicatorOnOff = 1;
        mf->RemeetingPriceRatioIndexResultFileName = file("rpr.txt");
    }
    // Day 1 closes at 10; every later day is `step` seen from the close 10 of the day before.
    void setSteps(const std::vector<Bar>& steps) {
        std::vector<Bar> bars = {{10, 10, 10, 10}};
        for (const Bar& b : steps)
            bars.push_back({b.open, b.high, b.low, 10});
        setBars(bars);
    }
    double index() {
        // Starts at 0 because a one-day input leaves the passed value unchanged, so any other
        // start value would show up as the index.
        double result = 0;
        families::RemeetingPriceRatioIndexCalculation(*mf, 1, mf->RemeetingPriceRatioIndexResultFileName,
                                                      mf->RemeetingPriceRatioIndexOutputFileDataDeliminator,
                                                      result);
        return result;
    }
};

TEST_F(RemeetingPriceRatioIndex, StepsThatComeBackToTheCloseBefore) {
    struct Case {
        const char* what;
        Bar step;
        bool counts;
    };
    // A step counts when it opens above 10 and its low is at most 10, opens below 10 and its high
    // is at least 10, or opens at 10 itself; a gap of 0.01 is enough to miss.
    const Case cases[] = {
        {"opens above, low reaches the close", {11, 12, 10, 0}, true},
        {"opens above, low a tick above", {11, 12, 10.01, 0}, false},
        {"opens above, low below", {11, 12, 9, 0}, true},
        {"opens below, high reaches the close", {9, 10, 8, 0}, true},
        {"opens below, high a tick below", {9, 9.99, 8, 0}, false},
        {"opens at the close", {10, 12, 10, 0}, true},
    };
    for (const Case& c : cases) {
        // Ten steps like this one: the index is 100 or 0.
        setSteps(std::vector<Bar>(10, c.step));
        EXPECT_EQ(index(), c.counts ? 100 : 0) << c.what;
    }
    // Eleven days, five counted steps of ten: 50 (day 1 is no step).
    std::vector<Bar> steps;
    for (int i = 0; i < 10; ++i)
        steps.push_back(i % 2 ? Bar{11, 12, 10, 0} : Bar{12, 13, 11, 0});
    setSteps(steps);
    EXPECT_EQ(index(), 50);
    // Three of seven: 3 / (7 / 100).
    setSteps({{10, 11, 9, 0},
              {11, 12, 10.5, 0},
              {9, 9.5, 8, 0},
              {9, 10, 8, 0},
              {11, 11, 11, 0},
              {11, 12, 10, 0},
              {12, 12, 12, 0}});
    // Counted: the step opening at 10, the one opening at 9 whose high is 10, and the one opening
    // at 11 whose low is 10. The expectation divides the same way as the index, so the double
    // compares exactly at about 42.857.
    EXPECT_EQ(index(), 3 / (7.0 / 100));
}

TEST_F(RemeetingPriceRatioIndex, ResultLineLevelLineAndLabel) {
    std::vector<Bar> steps(59, Bar{10, 11, 9, 0});
    // Steps 3 to 5 open at 12 with lows of 11 and miss the close, and the other 56 open at 10 and
    // count: 56 of 59 steps, about 94.915, shown as 94.92.
    steps[3] = {12, 13, 11, 0};
    steps[4] = {12, 13, 11, 0};
    steps[5] = {12, 13, 11, 0};
    setSteps(steps);
    // The last 50 volumes average 1234.5, a half that goes to the even 1234.
    for (int d = 1; d <= 60; ++d)
        mf->VolumeK[size_t(d)] = d % 2 ? 1234 : 1235;
    // The header is written first with CRLF endings; the expected lines show it kept and the
    // result line appended below it.
    writeAll(file("rpr.txt"), "Ticker;RemeetingPriceRatioIndex;Average Volume recent 50 Data Periodes\r\n");
    // The word COMMA is turned into "," in the setting itself, and the fields of the result line
    // are then joined with ", ".
    mf->RemeetingPriceRatioIndexOutputFileDataDeliminator = "COMMA";
    mainframe::runFamily(*mf, "RemeetingPriceRatioIndexMainControl");
    const double expected = 56 / (59.0 / 100);
    // The formatted number carries a leading space, which is why the label shows two spaces after
    // the equals sign.
    EXPECT_EQ(vb::str(vb::roundHalfEven(expected, 2)), " 94.92");
    EXPECT_EQ(fileLines(file("rpr.txt")),
              QStringList({"Ticker;RemeetingPriceRatioIndex;Average Volume recent 50 Data Periodes",
                           "RPR.csv, 94.92, 1234"}));
    EXPECT_EQ(mf->RemeetingPriceRatioIndexOutputFileDataDeliminator, ",");
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Remeeting Price Ratio Index =  94.92%");
    EXPECT_FALSE(blank(mf->ScreenIndicator)); // the level line has no switch
    EXPECT_EQ(shown.first(), "Remeeting Price Ratio Index calculation ...");
    EXPECT_EQ(shown.last(), "Remeeting Price Ratio Index calculation, completed");

    // Fewer than 50 days: the volume average is 0; one day: no step, the index stays at 0.
    QFile::remove(file("rpr.txt"));
    // With 49 days there are 48 steps, 3 of them missing, so 45 / 0.48 = 93.75; the volume average
    // is 0 because fewer than 50 days exist.
    mf->PeriodenCounter = 49;
    families::RemeetingPriceRatioIndexChartIndicator(*mf);
    mf->PeriodenCounter = 1;
    families::RemeetingPriceRatioIndexChartIndicator(*mf);
    EXPECT_EQ(fileLines(file("rpr.txt")), QStringList({"RPR.csv, 93.75, 0", "RPR.csv, 0, 0"}));
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Remeeting Price Ratio Index =  0%");
    // One day keeps the index the caller passed.
    double kept = 42;
    // PeriodenCounter is still 1 here, so there is no step to count.
    families::RemeetingPriceRatioIndexCalculation(
        *mf, 1, "", mf->RemeetingPriceRatioIndexOutputFileDataDeliminator, kept);
    EXPECT_EQ(kept, 42);
}

TEST_F(RemeetingPriceRatioIndex, SwitchNoFileAndUnwritableFile) {
    setSteps(std::vector<Bar>(10, Bar{10, 11, 9, 0}));
    mf->RemeetingPriceRatioIndexChartIndicatorOnOff = 0;
    mainframe::runFamily(*mf, "RemeetingPriceRatioIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));

    mf->RemeetingPriceRatioIndexChartIndicatorOnOff = 1;
    // With an empty name the run still ends with its completion text, after one beep.
    mf->RemeetingPriceRatioIndexResultFileName = "";
    mainframe::runFamily(*mf, "RemeetingPriceRatioIndexMainControl");
    EXPECT_TRUE(shown.contains("No result file specifyed. Select an output file."));
    EXPECT_EQ(shown.last(), "Remeeting Price Ratio Index calculation, completed");
    EXPECT_EQ(beeps(), 1u);

    shown.clear();
    mf->RemeetingPriceRatioIndexResultFileName = unwritable();
    mainframe::runFamily(*mf, "RemeetingPriceRatioIndexMainControl");
    // The write failure is reported once, and the run stops before its completion text; the beep
    // count keeps growing across the test.
    EXPECT_EQ(shown.filter("Could Not Write to Result File").size(), 1);
    EXPECT_FALSE(shown.contains("Remeeting Price Ratio Index calculation, completed"));
    EXPECT_EQ(beeps(), 2u);
}

} // namespace
