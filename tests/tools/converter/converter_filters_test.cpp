/*
 * Tests the converter's input filters and split handling on synthetic record stores. series builds
 * one ticker's daily records, and skipped runs applyInputFilters, collecting its status texts and
 * returning true when the file would be skipped. Each test turns filters on through settings and
 * checks both the verdict and the status text. detectSplit and splitDetection are called directly
 * on the same stores.
 */
#include "converter_fixture.h"
#include "tools/converter/converter_records.h"

namespace {

// Each close becomes a record whose open, high, low and close all equal it, with one shared
// volume. Dates run one day apart from first, or from 2004-01-01 when first is 0.
ConverterRecordStore series(const std::vector<double>& closes, double volume = 1000,
                            vb::DateSerial first = 0) {
    ConverterRecordStore store;
    for (size_t i = 0; i < closes.size(); ++i) {
        ConverterRecord r;
        r.ticker = "ABC";
        r.close = r.open = r.high = r.low = closes[i];
        r.volume = volume;
        r.dateValue = (first != 0 ? first : vb::dateSerial(2004, 1, 1)) + static_cast<double>(i);
        store.records.push_back(r);
    }
    return store;
}

class ConverterFilterTest : public ConverterFixture {
protected:
    // Clears status first, so each call's texts can be checked on their own.
    bool skipped(const ConverterRecordStore& store) {
        status.clear();
        return applyInputFilters(store, settings, [this](const QString& t) { status << t; });
    }
};

// Even with every filter off, a single zero close skips the file.
TEST_F(ConverterFilterTest, AZeroCloseIsRejectedWithEveryFilterOff) {
    EXPECT_TRUE(skipped(series({5, 0, 6})));
    EXPECT_TRUE(status.contains("Some Close Price(s) Containing The Value '0', File Is Skipped"));
    EXPECT_FALSE(skipped(series({5, 6})));
}

TEST_F(ConverterFilterTest, MinimumPeriods) {
    settings.MinPeriodenCounterInputScreenerOnOff = 1;
    settings.MinPeriodenCounter = 800;
    EXPECT_TRUE(skipped(series(std::vector<double>(799, 10))));
    EXPECT_TRUE(status.contains("Ticker Skiped, Because Minimum Perioden Counter Filter Effective"));
    EXPECT_FALSE(skipped(series(std::vector<double>(800, 10))));
    settings.MinPeriodenCounter = 0;
    EXPECT_TRUE(skipped(series({}))); // no records never pass
}

// Only the last close decides. {50,50,9.5} is skipped with the minimum on, while {2000000,5}
// passes with the maximum on because 5 comes last. A lone 10 with both on sits on the limit and
// passes. Every case ends with the progress status.
TEST_F(ConverterFilterTest, JunkPriceLimitsTestOnlyTheLastClose) {
    struct Case {
        int16_t minOn, maxOn;
        std::vector<double> closes;
        bool skip;
    } cases[] = {
        {1, 0, {50, 50, 9.5}, true},  {1, 0, {5, 5, 12}, false},
        {0, 0, {50, 50, 9.5}, false}, {0, 1, {5, 5, 1000000}, true},
        {0, 1, {2000000, 5}, false},  {1, 1, {10}, false}, // on the limit passes
    };
    for (const Case& c : cases) {
        settings.JunkMinPriceInputFilterOnOff = c.minOn;
        settings.JunkMaxPriceInputFilterOnOff = c.maxOn;
        EXPECT_EQ(skipped(series(c.closes)), c.skip) << c.closes.back();
        EXPECT_EQ(status.last(), QString("Junk Price Input Filter Progress, Completed"));
    }
}

TEST_F(ConverterFilterTest, VolumeCheckerAveragesTheCoveredTail) {
    settings.ALPDVolumeFilterOnOff = 1;
    settings.ActionVolumeTimePeriodeCover = 20;
    settings.ALPDTransactionBlockInPointsFilterValue = 5000;
    settings.ALPDTBIPMustBeLessThanXProFromAvrgVolume = 1;
    // 1000 records, last close 10: 500 shares; passes when the average volume is 50000 or more.
    // The sum takes 201 volumes (positions 800 to 1000) and divides by 200.
    ConverterRecordStore store = series(std::vector<double>(1000, 10), 0);
    for (int p = 800; p <= 1000; ++p)
        store.records[static_cast<size_t>(p - 1)].volume = 49800; // 201 * 49800 / 200 = 50049
    // The covered average reaches 50049, above the 50000 needed, so the file passes; at 49700 each
    // it drops to 49948.5 and is skipped.
    EXPECT_FALSE(skipped(store));
    for (int p = 800; p <= 1000; ++p)
        store.records[static_cast<size_t>(p - 1)].volume = 49700; // 49948.5
    EXPECT_TRUE(skipped(store));
    EXPECT_TRUE(status.contains("Skiped, Because Volume Checker Filter Effective"));
}

// A cover of 0 or below skips the file before any division, even with volumes of 1e9.
TEST_F(ConverterFilterTest, VolumeCheckerWithoutCoverNeverDivides) {
    settings.ALPDVolumeFilterOnOff = 1;
    for (double cover : {0.0, -5.0}) {
        settings.ActionVolumeTimePeriodeCover = cover;
        EXPECT_TRUE(skipped(series(std::vector<double>(100, 10), 1e9))) << cover;
        EXPECT_TRUE(status.last().contains("Cover Must Be Above 0"));
    }
}

TEST_F(ConverterFilterTest, VolumeCheckerWithACoverFarBeyondTheRecordsStillEnds) {
    settings.ALPDVolumeFilterOnOff = 1;
    settings.ALPDTransactionBlockInPointsFilterValue = 5000;
    settings.ALPDTBIPMustBeLessThanXProFromAvrgVolume = 100;
    // 100 records of volume 1000, last close 10: 500 shares against the average volume in full.
    // Every cover at or above 100 sums all 100 volumes and divides by n / 100 * cover.
    const ConverterRecordStore store = series(std::vector<double>(100, 10), 1000);
    // With 100 records the divisor is cover itself: 100 gives an average of 1000 and 200 gives
    // 500, and both pass against 500 shares. 250 gives 400 and skips. 1e12 and 1e308 still finish
    // with the closing status.
    for (const auto& [cover, skip] : std::vector<std::pair<double, bool>>{
             {100, false}, {200, false}, {250, true}, {1e12, true}, {1e308, true}}) {
        settings.ActionVolumeTimePeriodeCover = cover;
        EXPECT_EQ(skipped(store), skip) << cover;
        EXPECT_EQ(status.last(), QString("Volume Checker Main Control - Finish")) << cover;
    }
}

TEST_F(ConverterFilterTest, TodayDateValidation) {
    settings.TodayDateValidationOnOff = 1;
    // The validation date is 2004-01-03: three records end on it and pass, two end a day earlier
    // and are skipped, and an empty store is skipped.
    settings.TodayDateValidationValue = vb::dateSerial(2004, 1, 3);
    EXPECT_FALSE(skipped(series({10, 11, 12}))); // ends on 2004-01-03
    EXPECT_TRUE(skipped(series({10, 11})));
    EXPECT_TRUE(status.contains("Skiped, Because Today Date Validation Filter Effective"));
    EXPECT_TRUE(skipped(series({})));
}

TEST_F(ConverterFilterTest, TheFirstRejectingFilterEndsTheChain) {
    settings.MinPeriodenCounterInputScreenerOnOff = 1;
    settings.MinPeriodenCounter = 10;
    settings.TodayDateValidationOnOff = 1;
    // Min-periods 10 rejects the single record first, so the date filter never reports.
    EXPECT_TRUE(skipped(series({10})));
    EXPECT_FALSE(status.contains("Today Date Validation Filter"));
}

// Closes are newest first. The position is the 1-based index of the first close after the fall, or
// 0 when none is found. {100,102,50,51} gives 3, and {100,50,50,25} gives 2 and ignores the later
// fall. Falls from 190 or 210 to 100, a fall to 60, a rise and a fall to 0 all give 0.
TEST(ConverterSplit, DetectsTheFirstFallToAboutHalf) {
    struct Case {
        std::vector<double> closes;
        int position;
    } cases[] = {
        {{100, 102, 50, 51}, 3}, {{100, 60}, 0}, {{190, 100}, 0}, // a change of 90
        {{210, 100}, 0},                                          // a change of 110
        {{50, 100}, 0},                                           // newest first: a doubling
        {{100, 50, 50, 25}, 2},                                   // only the first
        {{100, 0, 40}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectSplit(series(c.closes)).position, c.position) << c.closes.size();
}

TEST_F(ConverterFilterTest, SplitAdjustmentHalvesEarlierPricesAndDoublesTheirVolume) {
    ConverterRecordStore store = series({100, 102, 50, 51}, 1000);
    // With no message sink and detection off, position is 0 and no price moves.
    EXPECT_EQ(splitDetection(store, settings, "ABC", {}).position, 0); // off by default
    EXPECT_DOUBLE_EQ(store.records[0].close, 100);

    settings.SplitDedectionConverterVSCOnOff = 1;
    QStringList said;
    const SplitResult split = splitDetection(store, settings, "ABC", [&](const QString& t) { said << t; });
    // With position 3 and ratio 2, the records before position 3 halve their prices and double
    // their volume: 100 becomes 50, 102 becomes 51, and 1000 becomes 2000. The third record keeps
    // 50 and 1000.
    EXPECT_EQ(split.position, 3);
    EXPECT_EQ(split.ratio, 2);
    EXPECT_DOUBLE_EQ(store.records[0].close, 50);
    EXPECT_DOUBLE_EQ(store.records[1].close, 51);
    EXPECT_DOUBLE_EQ(store.records[1].volume, 2000);
    EXPECT_DOUBLE_EQ(store.records[2].close, 50);
    EXPECT_DOUBLE_EQ(store.records[2].volume, 1000);
    EXPECT_EQ(said,
              QStringList{"Split Found for ABC\r\nSplit Ratio 1:2\r\nSplit Position in Data x Axis :  3"});
}

} // namespace
