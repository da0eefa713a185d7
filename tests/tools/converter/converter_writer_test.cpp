/*
 * Checks the text a ConverterRecordStore turns into: single lines from outputLine under many
 * settings, and whole files from outputText with their order and progress messages. oneRecord
 * builds the one-record store each check starts from. Every table case starts from fresh default
 * settings and a fresh store, so one case's change never carries into the next.
 */
#include "converter_fixture.h"
#include "tools/converter/converter_records.h"

namespace {

// The ticker is lower case here but is written upper case, as ABC in the expected lines.
ConverterRecordStore oneRecord() {
    ConverterRecordStore store;
    ConverterRecord r;
    r.ticker = "abc";
    r.interval = "D";
    r.dateValue = vb::dateSerial(2004, 1, 31);
    r.open = 10;
    r.high = 11.25;
    r.low = 9.5;
    r.close = 10.75;
    r.volume = 123456;
    r.other = 0;
    store.records.push_back(r);
    return store;
}

class ConverterWriterTest : public ConverterFixture {};

TEST_F(ConverterWriterTest, OutputLinesOfTheTable) {
    struct Case {
        const char* what;
        std::function<void(ConverterSettings&, ConverterRecord&)> change;
        const char* line;
    } cases[] = {
        {"defaults", [](ConverterSettings&, ConverterRecord&) {},
         "ABC,D,20040131,10,11.25,9.5,10.75,123456,0"},
        {"comma and blank",
         [](ConverterSettings& s, ConverterRecord&) { s.OutputDataTabDeliminator = "COMMA SPACE"; },
         "ABC, D, 20040131, 10, 11.25, 9.5, 10.75, 123456, 0"},
        {"blank", [](ConverterSettings& s, ConverterRecord&) { s.OutputDataTabDeliminator = "SPACE"; },
         "ABC D 20040131 10 11.25 9.5 10.75 123456 0"},
        {"semicolon",
         [](ConverterSettings& s, ConverterRecord&) { s.OutputDataTabDeliminator = "SEMICOLONE"; },
         "ABC;D;20040131;10;11.25;9.5;10.75;123456;0"},
        {"another word stands for itself",
         [](ConverterSettings& s, ConverterRecord&) { s.OutputDataTabDeliminator = "|"; },
         "ABC|D|20040131|10|11.25|9.5|10.75|123456|0"},
        {"empty first field puts no delimiter in front",
         [](ConverterSettings& s, ConverterRecord&) {
             // Every output field is blanked and only fields 2 and 3 are set. This shows that an
             // empty field adds neither a value nor a delimiter, even in first place.
             for (int f = 0; f < kOutputFieldCount; ++f)
                 s.outputField(f) = kFieldEmpty;
             s.OutputField2 = kFieldDate;
             s.OutputField3 = kFieldClose;
         },
         "20040131,10.75"},
        {"names",
         [](ConverterSettings& s, ConverterRecord&) {
             // Fields 10 and 11 print the placeholder words NOCOMPANYNAMEDATA and
             // NOEXCHANGENAMEDATA, since a record holds no such names.
             s.OutputField10 = kFieldCompanyName;
             s.OutputField11 = kFieldExchangeName;
         },
         "ABC,D,20040131,10,11.25,9.5,10.75,123456,0,NOCOMPANYNAMEDATA,NOEXCHANGENAMEDATA"},
        {"a close below 1", [](ConverterSettings&, ConverterRecord& r) { r.close = 0.5; },
         "ABC,D,20040131,10,11.25,9.5,.5,123456,0"},
        {"crop of 1500000",
         [](ConverterSettings& s, ConverterRecord& r) {
             // Crop takes the last two digits off the volume: 1500000 becomes 15000 and 50 becomes
             // an empty field, while 7 keeps its one digit.
             s.OutputVolumeFormat = kVolumeCrop;
             r.volume = 1500000;
         },
         "ABC,D,20040131,10,11.25,9.5,10.75,15000,0"},
        {"crop of 50 leaves the field empty",
         [](ConverterSettings& s, ConverterRecord& r) {
             s.OutputVolumeFormat = kVolumeCrop;
             r.volume = 50;
         },
         "ABC,D,20040131,10,11.25,9.5,10.75,,0"},
        {"crop of 7 keeps it",
         [](ConverterSettings& s, ConverterRecord& r) {
             s.OutputVolumeFormat = kVolumeCrop;
             r.volume = 7;
         },
         "ABC,D,20040131,10,11.25,9.5,10.75,7,0"},
        {"another volume format drops the field",
         [](ConverterSettings& s, ConverterRecord&) { s.OutputVolumeFormat = "Crop"; },
         "ABC,D,20040131,10,11.25,9.5,10.75,0"},
        {"huge numbers in exponent form", [](ConverterSettings&, ConverterRecord& r) { r.volume = 1e16; },
         "ABC,D,20040131,10,11.25,9.5,10.75,1E+16,0"},
        {"day first", [](ConverterSettings& s, ConverterRecord&) { s.OutputDateFormat = "dd/mm/yyyy"; },
         "ABC,D,31/01/2004,10,11.25,9.5,10.75,123456,0"},
        {"month name", [](ConverterSettings& s, ConverterRecord&) { s.OutputDateFormat = "mmm/dd/yyyy"; },
         "ABC,D,Jan/31/2004,10,11.25,9.5,10.75,123456,0"},
        {"month first", [](ConverterSettings& s, ConverterRecord&) { s.OutputDateFormat = "mm/dd/yyyy"; },
         "ABC,D,01/31/2004,10,11.25,9.5,10.75,123456,0"},
        {"short year", [](ConverterSettings& s, ConverterRecord&) { s.OutputDateFormat = "yymmdd"; },
         "ABC,D,040131,10,11.25,9.5,10.75,123456,0"},
    };
    for (const Case& c : cases) {
        ConverterSettings s;
        s.setDefaults();
        ConverterRecordStore store = oneRecord();
        // The change edits this case's settings and its one record before the line is built. Index
        // 1 names the first record, records[0].
        c.change(s, store.records[0]);
        EXPECT_EQ(outputLine(store, 1, s), QString(c.line)) << c.what;
    }
}

TEST_F(ConverterWriterTest, OrderAndProgress) {
    ConverterRecordStore store = oneRecord();
    // The two records share a date and differ only in close, 10.75 and 12, so the order they are
    // written in can be seen.
    store.records.push_back(store.records[0]);
    store.records[1].close = 12;
    QStringList progress;
    const auto record = [&progress](const QString& t) { progress << t; };
    EXPECT_EQ(
        outputText(store, settings, "ABC", record),
        QByteArray(
            "ABC,D,20040131,10,11.25,9.5,10.75,123456,0\r\nABC,D,20040131,10,11.25,9.5,12,123456,0\r\n"));
    // One progress message is sent per record as a share of the store, so two records give 50% and
    // 100%.
    EXPECT_EQ(progress,
              (QStringList{"Data Conversion for \r\nABC  50%", "Data Conversion for \r\nABC  100%"}));
    progress.clear();
    settings.ReverseDataSequenz = 1;
    // With ReverseDataSequenz set, the second record comes first and no progress is reported.
    EXPECT_TRUE(outputText(store, settings, "ABC", record).startsWith("ABC,D,20040131,10,11.25,9.5,12,"));
    EXPECT_TRUE(progress.isEmpty());
    // An empty store gives empty text, and the progress callback may be left out.
    EXPECT_TRUE(outputText({}, settings, "ABC").isEmpty());
}

} // namespace
