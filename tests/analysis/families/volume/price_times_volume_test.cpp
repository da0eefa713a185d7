/*
 * Tests the price-times-volume value: a moving average of the closes times a moving average of the
 * volumes at the last day. The value is appended as a "name, delimiter, value" row to a result
 * file and shown on a value label. SetUp gives five days with a price span of 2 and a volume span
 * of 3. That makes expected() 10.525 × 611 / 3 ≈ 2143.592, which is written as 2143.59. The other
 * tests cover the delimiter words, spans the data cannot fill, relative and foreign paths, line
 * breaks in the file name, and missing or unwritable files.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/families/volume/price_times_volume.h"
#include "index_studies_fixture.h"
#include <gtest/gtest.h>

namespace {

class PriceTimesVolume : public IndexStudiesTest {
protected:
    void SetUp() override {
        // Days 1 to 5 carry the data; index 0 is left unused, as the loop below from d = 1 shows.
        setCloses({10.1, 10.2, 10.3, 10.45, 10.6});
        const double volumes[] = {90, 95, 101, 203, 307};
        for (int d = 1; d <= 5; ++d)
            mf->VolumeK[size_t(d)] = volumes[d - 1];
        mf->aFileName = "ABC.csv";
        mf->PriceTimesVolumeOnOff = 1;
        mf->PriceTimeVolumePriceMATimeSpan = 2;
        mf->PriceTimeVolumeVolumeMATimeSpan = 3;
        mf->PriceTimesVolumeResultFile = file("ptv.txt");
    }
    // The value at day 5 by a plain loop: each average sums its window from the newest day back.
    static double expected() { return ((10.6 + 10.45) / 2) * ((307 + 203.0 + 101) / 3); }
    QStringList lines() { return fileLines(file("ptv.txt")); }
};

TEST_F(PriceTimesVolume, ValueLineLabelAndMessages) {
    // The header written first stays in the file, so the calculation appends its row rather than
    // replacing the file.
    writeAll(file("ptv.txt"), "Symbol,Price x Volume Number\r\n");
    double result = -1;
    families::PriceTimesVolumeCalculation(*mf, 1, 2, 3, mf->CloseK, mf->VolumeK,
                                          mf->PriceTimesVolumeResultFile,
                                          mf->PriceTimesVolumeFileDataDeliminator, result);
    EXPECT_EQ(result, expected());
    // vb::str puts a blank before a positive number, which is why the row reads "ABC.csv; 2143.59"
    // with the blank after the delimiter.
    EXPECT_EQ(vb::str(vb::roundHalfEven(expected(), 2)), " 2143.59");
    EXPECT_EQ(lines(), QStringList({"Symbol,Price x Volume Number", "ABC.csv; 2143.59"}));
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Price Time Volume Value =  2143.59 Price Volume");
    EXPECT_TRUE(visible(ValueLabel::IndicatorValue1));
    EXPECT_EQ(shown, QStringList({"Create Price x Volume List calculation ...",
                                  "GetPriceTimeVolumeValue Fuer ABC.csv :  2143.59",
                                  "Create Price x Volume List calculation, completed"}));
    EXPECT_EQ(beeps(), 0u);
    // The entry runs it with the settings; the switch at 0 leaves everything alone.
    mainframe::runFamily(*mf, "PriceTimesVolumeMainControl");
    EXPECT_EQ(lines().size(), 3);
    mf->PriceTimesVolumeOnOff = 0;
    shown.clear();
    mainframe::runFamily(*mf, "PriceTimesVolumeMainControl");
    EXPECT_EQ(lines().size(), 3);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PriceTimesVolume, DelimiterWordsAreMappedInPlace) {
    struct Case {
        const char* setting;
        const char* line;
        const char* settingAfter;
    };
    // Only the exact upper-case words are replaced by their character, and the setting itself is
    // rewritten to that character. Any other text, however many characters, is written as it
    // stands between the name and the blank-led value.
    const Case cases[] = {
        {"COMMA", "ABC.csv, 2143.59", ","},
        {"SEMICOLONE", "ABC.csv; 2143.59", ";"},
        {"BLANKSPACE", "ABC.csv  2143.59", " "},
        {"comma", "ABC.csvcomma 2143.59", "comma"}, // the words are case-sensitive
        {" ; ", "ABC.csv ;  2143.59", " ; "},       // several characters stand as they are
        {"\t", "ABC.csv\t 2143.59", "\t"},
    };
    for (const Case& c : cases) {
        // The file is removed before each case so the lines hold only that case's row.
        QFile::remove(file("ptv.txt"));
        mf->PriceTimesVolumeFileDataDeliminator = c.setting;
        families::PriceTimesVolumeChartIndicator(*mf);
        EXPECT_EQ(lines(), QStringList({c.line})) << c.setting;
        EXPECT_EQ(mf->PriceTimesVolumeFileDataDeliminator, c.settingAfter) << c.setting;
    }
}

TEST_F(PriceTimesVolume, SpanLongerThanTheDataGivesZero) {
    // A price span of 6 asks for more than the five days there are, so the value written and shown
    // is 0.
    mf->PriceTimeVolumePriceMATimeSpan = 6;
    families::PriceTimesVolumeChartIndicator(*mf);
    EXPECT_EQ(lines(), QStringList({"ABC.csv; 0"}));
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Price Time Volume Value =  0 Price Volume");
    // A span of 0 averages nothing either.
    mf->PriceTimeVolumePriceMATimeSpan = 2;
    mf->PriceTimeVolumeVolumeMATimeSpan = 0;
    families::PriceTimesVolumeChartIndicator(*mf);
    EXPECT_EQ(lines().last(), "ABC.csv; 0");
}

TEST_F(PriceTimesVolume, RelativeNamesLieInTheProgramFolder) {
    // The default "Specify" is taken as an ordinary file name, and each of the two runs appends
    // one row to it.
    mf->PriceTimesVolumeResultFile = "Specify"; // the default
    families::PriceTimesVolumeChartIndicator(*mf);
    families::PriceTimesVolumeChartIndicator(*mf);
    EXPECT_EQ(fileLines(file("Specify")), QStringList({"ABC.csv; 2143.59", "ABC.csv; 2143.59"}));
    // A path left from another platform stays inside the program folder as well.
    mf->PriceTimesVolumeResultFile = "c:\\results\\..\\ptv list.txt";
    families::PriceTimesVolumeChartIndicator(*mf);
    EXPECT_EQ(fileLines(file("results/ptv list.txt")), QStringList({"ABC.csv; 2143.59"}));
    // An absolute path is returned unchanged.
    EXPECT_EQ(families::resultFilePath(file("abs.txt")), file("abs.txt"));
}

TEST_F(PriceTimesVolume, ALineBreakInTheFileNameCannotForgeARow) {
    mf->aFileName = "AB\r\nEVIL; 999999\nC.csv";
    families::PriceTimesVolumeChartIndicator(*mf);
    // Each CR and each LF becomes a blank, so "\r\n" gives two blanks and the whole name stays on
    // one row.
    EXPECT_EQ(lines(), QStringList({"AB  EVIL; 999999 C.csv; 2143.59"}));
}

TEST_F(PriceTimesVolume, NoFileAndUnwritableFile) {
    // No file: a beep and the message, then the label and the completion.
    mf->PriceTimesVolumeResultFile = "";
    families::PriceTimesVolumeChartIndicator(*mf);
    EXPECT_EQ(beeps(), 1u);
    EXPECT_TRUE(shown.contains(
        "No result file is specifyed. Select an output file in order to save the generated Results."));
    EXPECT_EQ(shown.last(), "Create Price x Volume List calculation, completed");
    EXPECT_TRUE(visible(ValueLabel::IndicatorValue1));

    // A file that cannot be written: one report with one beep, and no completion.
    shown.clear();
    mf->PriceTimesVolumeResultFile = unwritable();
    families::PriceTimesVolumeChartIndicator(*mf);
    // The beep count runs on from the earlier case, so 2 means this case added exactly one.
    EXPECT_EQ(beeps(), 2u);
    EXPECT_EQ(shown.filter("Could Not Write to Result File : ").size(), 1);
    EXPECT_EQ(shown.last(), "Could Not Write to Result File : " + file("taken"));
    EXPECT_FALSE(shown.contains("Create Price x Volume List calculation, completed"));
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Price Time Volume Value =  2143.59 Price Volume");
}

} // namespace
