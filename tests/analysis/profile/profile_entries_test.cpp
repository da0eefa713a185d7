/*
 * Checks the static table of profile entries and the helpers built on it. The tests cover how many
 * entries of each type each key list holds, that the seven delimiters come first, and how keys
 * relate to variable names. They also cover which variables are stored, whether the reader's
 * look-up list matches the written keys in content and order, how delimiter characters map to
 * words, and how values become text. Most tests walk profileEntries() once and key their tallies
 * by entryKey or entry number. A change to the table therefore shows up as a count or list
 * mismatch.
 */
#include "analysis/profile/profile_entries.h"
#include "analysis/profile/profile_reader.h"
#include "test_support.h"
#include <map>
#include <set>

using namespace profile;
using mainframe::Access;
using mainframe::VarType;

namespace {
// The entry's type as the key lists name it.
QString entryType(const ProfileEntry& e) {
    // Delimiters are labelled before their variable's type is looked up. A delimiter is therefore
    // never also counted under its variable's type.
    if (e.kind == EntryKind::Delimiter) return "delimiter";
    // Boolean is mapped as well, but no expected count below holds a Boolean. An entry of that
    // type would make the count test fail.
    switch (mainframe::variableInfo(e.variable).type) {
    case VarType::Integer:
        return "Integer";
    case VarType::Double:
        return "Double";
    case VarType::String:
        return "String";
    case VarType::Date:
        return "Date";
    case VarType::Boolean:
        return "Boolean";
    }
    // Reached only for a type value outside the five cases. Such entries collect under the empty
    // label, which also breaks the expected maps.
    return {};
}

// The range is closed at both ends, so adjoining ranges such as 1–202 and 203–396 never count an
// entry twice.
std::map<QString, int> typeCounts(int first, int last) {
    std::map<QString, int> counts;
    for (const ProfileEntry& e : profileEntries())
        if (e.number >= first && e.number <= last) ++counts[entryType(e)];
    return counts;
}
} // namespace

TEST(ProfileEntries, CountsByTypeOverAllAndPerKeyList) {
    // Asserted first because the range counts below assume entry numbers run 1 to 765.
    ASSERT_EQ(profileEntries().size(), 765u);
    using Counts = std::map<QString, int>;
    // 7 + 462 + 246 + 44 + 6 = 765, so every entry falls under exactly one label.
    EXPECT_EQ(typeCounts(1, 765),
              (Counts{{"delimiter", 7}, {"Integer", 462}, {"Double", 246}, {"String", 44}, {"Date", 6}}));
    // Only this first key list holds the delimiters: 7 + 105 + 67 + 19 + 4 = 202 entries.
    EXPECT_EQ(typeCounts(1, 202),
              (Counts{{"delimiter", 7}, {"Integer", 105}, {"Double", 67}, {"String", 19}, {"Date", 4}}));
    // 129 + 51 + 13 + 1 = 194, the size of 203–396. Per type, the four ranges add up to the
    // totals, for example Integer 105 + 129 + 123 + 105 = 462.
    EXPECT_EQ(typeCounts(203, 396), (Counts{{"Integer", 129}, {"Double", 51}, {"String", 13}, {"Date", 1}}));
    // 123 + 71 + 9 = 203 entries, with no Date in this key list.
    EXPECT_EQ(typeCounts(397, 599), (Counts{{"Integer", 123}, {"Double", 71}, {"String", 9}}));
    // 105 + 57 + 3 + 1 = 166, the size of 600–765.
    EXPECT_EQ(typeCounts(600, 765), (Counts{{"Integer", 105}, {"Double", 57}, {"String", 3}, {"Date", 1}}));
}

TEST(ProfileEntries, DelimitersHeadTheFileInTheirOrder) {
    const QStringList expected = {"HS",
                                  "RWFTTradeLogExportDataDeliminator",
                                  "HistoricDailyAnalysisLogExportDeliminator",
                                  "RWFTSavingAccountExportDataDeliminator",
                                  "RemeetingPriceRatioIndexOutputFileDataDeliminator",
                                  "PriceTimesVolumeFileDataDeliminator",
                                  "ChandleStickRatioFileDataDeliminator"};
    QStringList delimiters;
    for (const ProfileEntry& e : profileEntries())
        if (e.kind == EntryKind::Delimiter) delimiters << entryKey(e);
    EXPECT_EQ(delimiters, expected);
    // Index 6 is entry 7, the last delimiter, and index 7 is the first value. This pins the
    // delimiters to exactly the first seven positions.
    EXPECT_EQ(profileEntries()[6].kind, EntryKind::Delimiter);
    EXPECT_EQ(profileEntries()[7].kind, EntryKind::Value);
}

TEST(ProfileEntries, KeysAreTheVariableNamesWithTheirParticularities) {
    std::map<QString, int> keyCount;
    for (const ProfileEntry& e : profileEntries()) {
        ++keyCount[entryKey(e)];
        const QString name = mainframe::variableName(e.variable);
        // Entry 163's key is its variable name plus one trailing blank. The reader tests show that
        // only the blank-ended key matches it.
        if (e.number == 163) {
            EXPECT_EQ(entryKey(e), name + " ");
            EXPECT_EQ(name, "InsideDayBinaryIndexChartIndicatorOnOff");
        } else {
            // Streaming e.number names the entry whose key drifted from its variable name.
            EXPECT_EQ(entryKey(e), name) << e.number;
        }
    }
    // 765 entries but 764 distinct keys: the single duplicate is CalculateLowOnOff.
    EXPECT_EQ(keyCount.size(), 764u);
    EXPECT_EQ(keyCount.at("CalculateLowOnOff"), 2);
    // Indices 333 and 334 are entries 334 and 335. They share both the key and the variable, so
    // one variable is written twice.
    EXPECT_EQ(QString(profileEntries()[333].key), "CalculateLowOnOff");
    EXPECT_EQ(QString(profileEntries()[334].key), "CalculateLowOnOff");
    EXPECT_EQ(profileEntries()[333].variable, profileEntries()[334].variable);

    // Three keys hold the letter a-umlaut, as the one byte 0xE4.
    std::map<int, QByteArray> umlautKeys;
    // The raw key bytes are searched, so the single 0xE4 byte is matched as stored rather than
    // after any text conversion.
    for (const ProfileEntry& e : profileEntries())
        if (QByteArray(e.key).contains('\xE4')) umlautKeys[e.number] = e.key;
    EXPECT_EQ(umlautKeys, (std::map<int, QByteArray>{{446, "ChannelLinienSt\xE4rke"},
                                                     {703, "ZigZagLinieSt\xE4rke"},
                                                     {748, "ModelRasterH\xE4uffungOnOff"}}));
}

TEST(ProfileEntries, StoredAndUnstoredVariables) {
    std::set<mainframe::VarId> stored;
    for (const ProfileEntry& e : profileEntries())
        stored.insert(e.variable);
    // The duplicate entry pair collapses in the set, leaving 764 distinct variables.
    EXPECT_EQ(stored.size(), 764u);

    const QStringList runValues = {"PeriodenCounter",
                                   "BufferAllPeriodenCounter",
                                   "ColorValue",
                                   "aFileName",
                                   "TodaySignalDatum",
                                   "SpeedButton",
                                   "ZeichnungsAbstand",
                                   "MS",
                                   "ProzentProgressValue",
                                   "XStartPointForCalculation",
                                   "I_GOfor",
                                   "MSFGFocusListYCnt",
                                   "CompanyDescriptionIndex",
                                   "ChannelGoFlag2",
                                   "ChannelGoFlag3",
                                   "ModelPatternHitValue",
                                   "ModelPatternMissValue",
                                   "ModelPatternErrorValue",
                                   "MasterModelForwardWalkAccurancy",
                                   "MstrMdlPositiveForwardWalkAccurancy",
                                   "MstrMdlNegativeForwardWalkAccurancy",
                                   "FilterValueBuyTomorrowCounter",
                                   "ResultFileTabDeliminator",
                                   "AlertFileFolder",
                                   "RenameReplaceTopic",
                                   "RWFTModelName",
                                   "ALPDNewestDataDateValidationFilterValue",
                                   "GameResetFlag"};
    // Guards the literal list against a miscount before it is compared.
    ASSERT_EQ(runValues.size(), 28);
    QStringList publicNotStored, privateStored;
    int publicStored = 0;
    // Each table variable is sorted by access and by whether some entry writes it. Public
    // unwritten ones and private written ones are collected by name.
    for (const mainframe::VariableInfo& v : mainframe::variableTable()) {
        const bool isStored = stored.count(v.id) > 0;
        if (v.access == Access::Public) {
            if (isStored)
                ++publicStored;
            else
                publicNotStored << QString::fromLatin1(v.name);
        } else if (isStored) {
            privateStored << QString::fromLatin1(v.name);
        }
    }
    // Both lists are sorted, so only their contents are compared, not their order.
    publicNotStored.sort();
    QStringList expectedRunValues = runValues;
    expectedRunValues.sort();
    EXPECT_EQ(publicNotStored, expectedRunValues);
    // 759 public plus the 5 private names below gives 764, accounting for every distinct stored
    // variable.
    EXPECT_EQ(publicStored, 759);
    privateStored.sort();
    EXPECT_EQ(privateStored,
              QStringList({"ErrorFileName", "HS", "ResultFileName", "StrategienStep", "aFileList"}));
}

TEST(ProfileEntries, TheReaderLooksUpExactlyTheKeysTheWriterWrites) {
    std::map<QString, mainframe::VarId> written;
    // Keys and variables of both sides go into maps. Equality then means the same key set with the
    // same variable behind each key, however often a key repeats.
    for (const ProfileEntry& e : profileEntries())
        written[entryKey(e)] = e.variable;

    std::map<QString, mainframe::VarId> read;
    std::map<VarType, std::set<QString>> readByType;
    for (const LookUp& l : readerLookUps()) {
        read[entryKey(*l.entry)] = l.entry->variable;
        // Sets count each key once, even when the reader looks it up more than once.
        readByType[mainframe::variableInfo(l.entry->variable).type].insert(entryKey(*l.entry));
    }
    EXPECT_EQ(read, written);
    // Delimiters count here under their variable type, so String is 44 + 7 = 51. Integer is one
    // short of 462 because the twice-written key collapses. 461 + 246 + 51 + 6 = 764 distinct
    // keys.
    EXPECT_EQ(readByType[VarType::Integer].size(), 461u);
    EXPECT_EQ(readByType[VarType::Double].size(), 246u);
    EXPECT_EQ(readByType[VarType::String].size(), 51u);
    EXPECT_EQ(readByType[VarType::Date].size(), 6u);
    EXPECT_EQ(readByType.count(VarType::Boolean), 0u);
}

TEST(ProfileEntries, ReaderOrderDelimitersThenScreensThenTheRest) {
    const auto lookUps = readerLookUps();
    // 765 entries, of which CalculateLowOnOff twice, plus two keys looked up a second time.
    ASSERT_EQ(lookUps.size(), 767u);
    // The first seven look-ups are the delimiters.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lookUps[i].entry->kind, EntryKind::Delimiter);
    QStringList screens;
    // Look-ups 7 to 10 are the four screen heights, read right after the delimiters.
    for (int i = 7; i < 11; ++i)
        screens << entryKey(*lookUps[i].entry);
    EXPECT_EQ(screens, QStringList({"Screen1Hight", "Screen2Hight", "Screen3Hight", "Screen4Hight"}));
    int restacks = 0;
    // Only index 10, the last screen height, carries the restack flag. The screens are thus
    // restacked once, after all four heights are in.
    for (std::size_t i = 0; i < lookUps.size(); ++i)
        if (lookUps[i].thenRestackScreens) {
            ++restacks;
            EXPECT_EQ(i, 10u);
        }
    EXPECT_EQ(restacks, 1);
    std::map<QString, int> times;
    for (const LookUp& l : lookUps)
        ++times[entryKey(*l.entry)];
    std::map<QString, int> twice;
    // Keeps only keys looked up more than once: the duplicated table key and the two keys read a
    // second time.
    for (const auto& [key, n] : times)
        if (n > 1) twice[key] = n;
    EXPECT_EQ(twice,
              (std::map<QString, int>{
                  {"CalculateLowOnOff", 2}, {"PredictionTime", 2}, {"MACDStaticTradingSystemOnOff", 2}}));
}

TEST(DeliminatorWords, BothWays) {
    struct Case {
        const char* text;
        const char* word;
    };
    // Only comma, semicolon and one blank have words. Every other text maps to itself both ways,
    // including ", ", tab, "|", empty and two blanks.
    for (const Case& c :
         {Case{",", "COMMA"}, Case{";", "SEMICOLONE"}, Case{" ", "BLANKSPACE"}, Case{", ", ", "},
          Case{"\t", "\t"}, Case{"|", "|"}, Case{"", ""}, Case{"  ", "  "}}) {
        // Each case is checked in both directions, so the mapping stays its own inverse for these
        // texts.
        EXPECT_EQ(deliminatorWord(c.text), c.word) << c.text;
        EXPECT_EQ(deliminatorFromWord(c.word), c.text) << c.word;
    }
    // Words are exact and case-sensitive.
    for (const char* other : {"semicolone", " COMMA", "COMMA ", "Blankspace", "SPACE"})
        EXPECT_EQ(deliminatorFromWord(other), other);
}

TEST(ProfileValueText, NumbersDatesAndTexts) {
    mainframe::MainframeVariables v;
    // Entry numbers start at 1, hence the index number - 1.
    const auto text = [&](int number) { return entryValueText(profileEntries()[number - 1], v); };
    struct IntCase {
        int16_t value;
        const char* text;
    };
    // A non-negative integer gets a leading blank in place of the minus sign, so 1 reads " 1" and
    // -1 reads "-1". The 16-bit extremes cover the full range.
    for (const IntCase& c : {IntCase{0, " 0"}, IntCase{1, " 1"}, IntCase{-1, "-1"}, IntCase{32767, " 32767"},
                             IntCase{-32768, "-32768"}}) {
        v.ALPDVolumeFilterOnOff = c.value; // entry 8
        EXPECT_EQ(text(8), c.text);
    }
    struct RealCase {
        double value;
        const char* text;
    };
    // A leading zero before the point is dropped (0.5 gives " .5", -0.25 gives "-.25"). 1/3 shows
    // the 15 significant digits, and whole values such as 500000 print with neither point nor
    // exponent.
    for (const RealCase& c :
         {RealCase{2.5, " 2.5"}, RealCase{0.5, " .5"}, RealCase{-3, "-3"}, RealCase{-0.25, "-.25"},
          RealCase{0.1, " .1"}, RealCase{1.0 / 3, " .333333333333333"}, RealCase{500000, " 500000"},
          RealCase{0, " 0"}}) {
        v.ALPDFilterVolumeTimeSpan = c.value; // entry 9
        EXPECT_EQ(text(9), c.text) << c.value;
    }
    struct DateCase {
        vb::DateSerial value;
        const char* text;
    };
    // Dates print as eight digits behind the blank. The zero date gives its own calendar day. A
    // time of day of 0.75 is cut off rather than rounded into the next day.
    for (const DateCase& c :
         {DateCase{vb::dateSerial(2005, 1, 15), " 20050115"},
          DateCase{vb::dateSerial(1995, 1, 3), " 19950103"}, DateCase{vb::kZeroDate, " 18991230"},
          DateCase{vb::dateSerial(2003, 12, 31) + 0.75, " 20031231"}}) {
        v.GameStartDate = c.value; // entry 22
        EXPECT_EQ(text(22), c.text);
    }
    // Texts carry no sign blank and are neither trimmed nor padded.
    v.GameTickerToPlay = "";
    EXPECT_EQ(text(21), "");
    v.GameTickerToPlay = "  SPY ";
    EXPECT_EQ(text(21), "  SPY ");
    // Entry 1 is the delimiter HS, so a comma is written as its word.
    v.HS = ",";
    EXPECT_EQ(text(1), "COMMA");
}

TEST(ProfileValueText, LineBreaksAreDroppedFromTexts) {
    mainframe::MainframeVariables v;
    v.HistoricDataFolderVSQT = "/data/\r\nTickerName\r\nEVIL";
    v.HS = ";\n";
    const QStringList lines = profileLines(v);
    // 765 entries times a key line and a value line each gives 1530 lines.
    ASSERT_EQ(lines.size(), 1530);
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains('\r') || l.contains('\n')) << l.toStdString();
    // The breaks are removed, not replaced, so the pieces around them join.
    EXPECT_TRUE(lines.contains("/data/TickerNameEVIL"));
    EXPECT_EQ(lines[1], ";"); // not exactly ";" before the break was dropped, so no word
}

TEST(ProfileValueText, DatesReadAsEightDigitsBehindABlank) {
    // d starts at 7, which no case below produces. An unchanged d after a refusal proves the
    // target was left alone.
    vb::DateSerial d = 7;
    EXPECT_TRUE(convertSetting(" 20050115", YyyymmddDate{d}));
    EXPECT_EQ(d, vb::dateSerial(2005, 1, 15));
    // The refused cases are empty, too short, month 13, another date form, seven digits and no
    // digits.
    for (const char* bad : {"", " 2005", " 20051315", "15.01.2005", " 2005011", "abc"}) {
        d = 7;
        EXPECT_FALSE(convertSetting(bad, YyyymmddDate{d})) << bad;
        EXPECT_EQ(d, 7) << bad;
    }
}
