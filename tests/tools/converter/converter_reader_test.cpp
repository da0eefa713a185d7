/*
 * Checks how loadRecords turns delimited text into ConverterRecordStore records, using the
 * settings' date format and the input field map that assigns each item of a line to a kind of
 * field. Before loading, applyInputDelimiter turns the chosen delimiter into commas, as the table
 * test does. Each load returns a LoadResult whose outcome, ticker and record number describe the
 * first failure, while the records stored before it stay in the store. The helpers
 * searchAndReplace, applyMonthNames and storedDate are also checked on their own.
 */
#include "converter_fixture.h"
#include "tools/converter/converter_records.h"
#include <array>

namespace {

using Fields = std::array<int16_t, kInputFieldCount>;
// Entry i gives the field kind of the i-th item of a line. The default reads nine items in record
// order, from ticker through other.
constexpr Fields kDefault = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// Used for lines of six items read as date, open, high, low, close and volume. The last three
// entries, 9, receive no item in these rows.
constexpr Fields kDateFirst = {2, 3, 4, 5, 6, 7, 9, 9, 9};

// records is the store count even when a load fails. The first-record fields are compared only
// when the outcome is Loaded.
struct LayoutCase {
    const char* what;
    QByteArray text;
    const char* delimiter;
    const char* dateFormat;
    Fields fields;
    LoadOutcome outcome;
    int records;
    // The first record: ticker, interval, stored date, open, high, low, close, volume, other.
    const char* ticker;
    const char* interval;
    const char* date;
    double open, high, low, close, volume, other;
};

// A trace of the last case: "10,5" becomes two items, so the nine items ABC … 5000 make one
// record. The leftover "0" then starts a second record, which runs out of items, giving DataError
// with one record stored.
const LayoutCase kLayouts[] = {
    {"default nine fields", "ABC,D,20040102,10,11,9,10.5,5000,0\r\n", "COMMA", "yyyymmdd", kDefault,
     LoadOutcome::Loaded, 1, "ABC", "D", "2004/01/02", 10, 11, 9, 10.5, 5000, 0},
    {"no ticker field takes the file name", "20040102,10,11,9,10.5,7000\r\n", "COMMA", "yyyymmdd", kDateFirst,
     LoadOutcome::Loaded, 1, "XYZ", "D", "2004/01/02", 10, 11, 9, 10.5, 7000, 0},
    {"semicolons become commas",
     "ABC;D;20040102;10;11;9;10.5;5000;0\r\nABC;D;20040105;11;12;10;11.5;6000;0\r\n", "SEMICOLONE",
     "yyyymmdd", kDefault, LoadOutcome::Loaded, 2, "ABC", "D", "2004/01/02", 10, 11, 9, 10.5, 5000, 0},
    {"blanks become commas", "20040102 10 11 9 10.5 7000\n", "SPACE", "yyyymmdd", kDateFirst,
     LoadOutcome::Loaded, 1, "XYZ", "D", "2004/01/02", 10, 11, 9, 10.5, 7000, 0},
    {"leading blank with SPACE gives an empty first item", " 20040102 10 11 9 10.5 7000\n", "SPACE",
     "yyyymmdd", kDateFirst, LoadOutcome::BadDate, 0, "", "", "", 0, 0, 0, 0, 0, 0},
    {"two blanks in a row give an empty number item", "20040102  10 11 9 10.5 7000\n", "SPACE", "yyyymmdd",
     kDateFirst, LoadOutcome::DataError, 0, "", "", "", 0, 0, 0, 0, 0, 0},
    {"leading blanks are skipped with commas", "  ABC,  D, 20040102, 10 ,11,9,10.5,5000,0\n", "COMMA",
     "yyyymmdd", kDefault, LoadOutcome::Loaded, 1, "ABC", "D", "2004/01/02", 10, 11, 9, 10.5, 5000, 0},
    {"quoted items may hold commas", "\"A,B\",D,20040102,10,11,9,10.5,5000,0\n", "COMMA", "yyyymmdd",
     kDefault, LoadOutcome::Loaded, 1, "A,B", "D", "2004/01/02", 10, 11, 9, 10.5, 5000, 0},
    {"month name recognised as a date", "31-Jan-2004,10,11,9,10.5,7000\n", "COMMA", "yyyymmdd", kDateFirst,
     LoadOutcome::Loaded, 1, "XYZ", "D", "2004/01/31", 10, 11, 9, 10.5, 7000, 0},
    {"month-first dates", "01/02/2004,10,11,9,10.5,7000\n", "COMMA", "mm/dd/yyyy", kDateFirst,
     LoadOutcome::Loaded, 1, "XYZ", "D", "2004/01/02", 10, 11, 9, 10.5, 7000, 0},
    {"month-first with a month name", "Jan/31/2004,10,11,9,10.5,7000\n", "COMMA", "mm/dd/yyyy", kDateFirst,
     LoadOutcome::Loaded, 1, "XYZ", "D", "2004/01/31", 10, 11, 9, 10.5, 7000, 0},
    {"upper-case month names are not replaced", "31-JAN-2004,10,11,9,10.5,7000\n", "COMMA", "yyyymmdd",
     kDateFirst, LoadOutcome::BadDate, 0, "", "", "", 0, 0, 0, 0, 0, 0},
    {"a volume of 0 is kept as 1", "ABC,D,20040102,10,11,9,10.5,0,0\n", "COMMA", "yyyymmdd", kDefault,
     LoadOutcome::Loaded, 1, "ABC", "D", "2004/01/02", 10, 11, 9, 10.5, 1, 0},
    {"a header line is a data error", "Symbol,Interval,Date,Open,High,Low,Close,Volume,Other\n", "COMMA",
     "yyyymmdd", kDefault, LoadOutcome::DataError, 0, "", "", "", 0, 0, 0, 0, 0, 0},
    {"an empty line after the last record", "ABC,D,20040102,10,11,9,10.5,5000,0\r\n\r\n", "COMMA", "yyyymmdd",
     kDefault, LoadOutcome::DataError, 1, "", "", "", 0, 0, 0, 0, 0, 0},
    {"a short last record reads past the end", "ABC,D,20040102,10,11,9,10.5,5000,0\nABC,D,20040105,10\n",
     "COMMA", "yyyymmdd", kDefault, LoadOutcome::DataError, 1, "", "", "", 0, 0, 0, 0, 0, 0},
    {"month 13 is not a date", "ABC,D,20041302,10,11,9,10.5,5000,0\n", "COMMA", "yyyymmdd", kDefault,
     LoadOutcome::BadDate, 0, "", "", "", 0, 0, 0, 0, 0, 0},
    {"an unknown input date format", "ABC,D,20040102,10,11,9,10.5,5000,0\n", "COMMA", "dd.mm.yyyy", kDefault,
     LoadOutcome::BadDate, 0, "", "", "", 0, 0, 0, 0, 0, 0},
    {"a decimal comma splits the item and shifts the record", "ABC;D;20040102;10,5;11;9;10.5;5000;0\n",
     "SEMICOLONE", "yyyymmdd", kDefault, LoadOutcome::DataError, 1, "", "", "", 0, 0, 0, 0, 0, 0},
};

class ConverterReaderTest : public ConverterFixture {};

TEST_F(ConverterReaderTest, ReadsEveryLayoutOfTheTable) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.what);
        settings.InputDataTabDeliminator = c.delimiter;
        settings.InputDateFormat = c.dateFormat;
        for (int f = 0; f < kInputFieldCount; ++f)
            settings.inputField(f) = c.fields[static_cast<size_t>(f)];
        ConverterRecordStore store;
        // "XYZ" is the file name, which becomes the ticker when no item is mapped to the ticker
        // field.
        const LoadResult result = loadRecords(applyInputDelimiter(c.text, settings.InputDataTabDeliminator),
                                              "XYZ", settings, store);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(store.count(), c.records);
        if (c.outcome != LoadOutcome::Loaded) continue;
        const ConverterRecord& r = store.records.front();
        EXPECT_EQ(r.ticker, QString(c.ticker));
        EXPECT_EQ(r.interval, QString(c.interval));
        EXPECT_EQ(r.date, QString(c.date));
        EXPECT_DOUBLE_EQ(r.open, c.open);
        EXPECT_DOUBLE_EQ(r.high, c.high);
        EXPECT_DOUBLE_EQ(r.low, c.low);
        EXPECT_DOUBLE_EQ(r.close, c.close);
        EXPECT_DOUBLE_EQ(r.volume, c.volume);
        EXPECT_DOUBLE_EQ(r.other, c.other);
    }
}

// Only the first two items are mapped. Interval and volume therefore come from the EmptyInput
// settings, and EmptyInputTicker 0 leaves the ticker empty rather than taking "XYZ".
TEST_F(ConverterReaderTest, StartingValuesComeFromTheEmptyValueSettings) {
    settings.EmptyInputInterval = "W";
    settings.EmptyInputVolume = 250;
    settings.EmptyInputTicker = 0;
    settings.InputField1 = kFieldDate;
    settings.InputField2 = kFieldClose;
    for (int f = 2; f < kInputFieldCount; ++f)
        settings.inputField(f) = kFieldEmpty;
    ConverterRecordStore store;
    ASSERT_EQ(loadRecords("20040102,12.5\n20040105,13\n", "XYZ", settings, store).outcome,
              LoadOutcome::Loaded);
    ASSERT_EQ(store.count(), 2);
    EXPECT_EQ(store.records[1].ticker, QString());
    EXPECT_EQ(store.records[1].interval, QString("W"));
    EXPECT_DOUBLE_EQ(store.records[1].volume, 250);
    EXPECT_DOUBLE_EQ(store.records[1].close, 13);
}

// The eighth item, 5000, is read as close after 10.5 was, so close ends at 5000. No item is read
// as volume, and volume ends at 1.
TEST_F(ConverterReaderTest, TwoFieldsOfOneKindReadBothItemsAndTheLaterWins) {
    settings.InputField8 = kFieldClose; // the volume item is read as a second close
    ConverterRecordStore store;
    ASSERT_EQ(loadRecords("ABC,D,20040102,10,11,9,10.5,5000,0\n", "X", settings, store).outcome,
              LoadOutcome::Loaded);
    EXPECT_DOUBLE_EQ(store.records[0].close, 5000);
    EXPECT_DOUBLE_EQ(store.records[0].volume, 1);
}

TEST_F(ConverterReaderTest, AFailedLoadKeepsTheRecordsBeforeAndNamesTheTicker) {
    ConverterRecordStore store;
    const LoadResult r = loadRecords(
        "ABC,D,20040102,10,11,9,10.5,5000,0\nABC,D,20040105,x,11,9,10.5,5000,0\n", "X", settings, store);
    // The second line fails on "x". The result names that line's ticker and its 1-based record
    // number, 2, and the first record stays in the store.
    EXPECT_EQ(r.outcome, LoadOutcome::DataError);
    EXPECT_EQ(r.ticker, QString("ABC"));
    EXPECT_EQ(r.record, 2);
    EXPECT_EQ(store.count(), 1);
}

TEST_F(ConverterReaderTest, TheStoreHoldsAtMost32000Records) {
    QByteArray text;
    // Writes one line more than the limit. The outcome reports too many records and the store
    // stops at exactly kMaxRecords.
    for (int i = 0; i < ConverterRecordStore::kMaxRecords + 1; ++i)
        text += "ABC,D,20040102,10,11,9,10.5,5000,0\n";
    ConverterRecordStore store;
    EXPECT_EQ(loadRecords(text, "X", settings, store).outcome, LoadOutcome::TooManyRecords);
    EXPECT_EQ(store.count(), ConverterRecordStore::kMaxRecords);
}

// Matching is case-sensitive, never crosses a line break, does nothing for an empty search, and
// scans left to right without overlap, so "aaa" with "aa" gives "ba".
TEST(ConverterSearchAndReplace, ReplacesExactTextLineByLine) {
    struct Case {
        QByteArray text;
        const char* search;
        const char* replacement;
        QByteArray expected;
    } cases[] = {
        {"a;b;c\r\nd;e\r\n", ";", ",", "a,b,c\r\nd,e\r\n"},
        {"Open Close\n", "open", "x", "Open Close\n"},     // case counts
        {"a;b\r\nc;d\r\n", ";\r\n", "", "a;b\r\nc;d\r\n"}, // a line break never matches
        {"a;b\n", "", "x", "a;b\n"},
        {"aaa\n", "aa", "b", "ba\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchAndReplace(c.text, c.search, c.replacement), c.expected) << c.text.constData();
    // COMMA leaves the text unchanged, SEMICOLONE converts only semicolons, and SPACE converts
    // only blanks.
    EXPECT_EQ(applyInputDelimiter("a b;c\n", "COMMA"), QByteArray("a b;c\n"));
    EXPECT_EQ(applyInputDelimiter("a b;c\n", "SEMICOLONE"), QByteArray("a b,c\n"));
    EXPECT_EQ(applyInputDelimiter("a b;c\n", "SPACE"), QByteArray("a,b;c\n"));
}

TEST(ConverterDates, MonthNamesAndRecognition) {
    // Without reordering, a month name becomes its two-digit number in place. With reordering the
    // result is yyyymmdd, and text already in that form passes through unchanged.
    EXPECT_EQ(applyMonthNames("31-Jan-2004", false), QString("31-01-2004"));
    EXPECT_EQ(applyMonthNames("31-Jan-2004", true), QString("20040131"));
    EXPECT_EQ(applyMonthNames("20040131", true), QString("20040131"));
    EXPECT_EQ(applyMonthNames("Dec 5", false), QString("12 5"));
    QString stored;
    vb::DateSerial serial = 0;
    // storedDate writes the date as "yyyy/mm/dd" and its serial. It rejects 29 February of a
    // non-leap year and a seven-digit string.
    EXPECT_TRUE(storedDate("20040229", "yyyymmdd", stored, serial));
    EXPECT_EQ(stored, QString("2004/02/29"));
    EXPECT_EQ(serial, vb::dateSerial(2004, 2, 29));
    EXPECT_FALSE(storedDate("20030229", "yyyymmdd", stored, serial));
    EXPECT_FALSE(storedDate("2004013", "yyyymmdd", stored, serial));
    EXPECT_TRUE(storedDate("12/31/1999", "mm/dd/yyyy", stored, serial));
    EXPECT_EQ(stored, QString("1999/12/31"));
}

} // namespace
