/*
 * Tests SymbolList: ReadSymbolList turning a file into upper-cased, ticked entries and reporting
 * refused items and the capacity limit, WriteSymbolList, editing and selecting, and
 * isBareSymbolName. The parameterised suites run a file's bytes through a load (LoadCase) and
 * lists at and just past 32000 symbols (LimitCase). Results are read from the entries and from the
 * status lines the fixture records.
 */
#include "launcher/symbol_list.h"
#include "launcher_logic_fixture.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kZeroErrors = "Symbol List Loaded With Zero Errors";
const QString kCorrupt = "Symbol List Loaded With Errors, Check File For Corrupt Letters";
// The final status both when a load leaves the list empty and when the file holds more than 32000
// symbols.
const QString kCapacity =
    "Symbol List Loaded With Errors, Check File For Corrupt Letters or Too Many Symbols (Not "
    "Over 32000 per Liste)";
// The prefix of the status line for each refused item; the test strips it to get the item back.
const QString kCorruptSymbol = "ERRROR : Check This Symbol, It Has Corrupt Letters : ";

struct LoadCase {
    const char* name;
    QByteArray bytes;
    QStringList entries;
    QString finalStatus;
    // Refused items keep their case and characters as they were in the file.
    QStringList refused; // items reported as corrupt, in order
};

class SymbolListLoadCases : public LauncherLogicTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SymbolListLoadCases, LoadsValidItemsUpperCasedAndTicksThemAll) {
    const LoadCase& c = GetParam();
    writeAll(file("list.csv"), c.bytes);
    SymbolList list;
    // An entry present before the load, which must not survive it: the expected entries never
    // include it.
    list.addSymbol("OLD");

    list.ReadSymbolList(file("list.csv"), ctx);

    QStringList texts;
    for (const SymbolEntry& e : list.entries()) {
        texts << e.text;
        EXPECT_TRUE(e.ticked) << e.text.toStdString();
    }
    EXPECT_EQ(texts, c.entries);
    EXPECT_EQ(lastStatus(), c.finalStatus);
    QStringList refused;
    for (const QString& s : statuses())
        if (s.startsWith(kCorruptSymbol)) refused << s.mid(kCorruptSymbol.size());
    EXPECT_EQ(refused, c.refused);
    // A load makes the first entry current, or none (-1) when the list ends up empty.
    EXPECT_EQ(list.currentIndex(), list.empty() ? -1 : 0);
}

// Commas and line ends both separate items and quotes are dropped; a blank line gives an empty
// entry without an error; é becomes É while ß stays. Tabs, NUL, DEL and path-like items are
// refused. An empty file, or one with only refused items, ends with the capacity status.
INSTANTIATE_TEST_SUITE_P(
    Files, SymbolListLoadCases,
    ::testing::Values(
        LoadCase{"CommasAndQuotes", "abc,def\r\n\"x y\"\r\n", {"ABC", "DEF", "X Y"}, kZeroErrors, {}},
        LoadCase{"BlankLineGivesAnEmptyEntry", "msft\r\n\r\nibm\r\n", {"MSFT", "", "IBM"}, kZeroErrors, {}},
        LoadCase{"DottedAndCaretSymbols",
                 "^gspc\r\nnt.to\r\nadvr.ob\r\n",
                 {"^GSPC", "NT.TO", "ADVR.OB"},
                 kZeroErrors,
                 {}},
        LoadCase{"AccentedLettersUpperCased",
                 "b\xe9z\xdf\r\n",
                 {QString::fromLatin1("B\xc9Z\xdf")},
                 kZeroErrors,
                 {}},
        LoadCase{"TabIsCorrupt", "ab\tc\r\nibm\r\n", {"IBM"}, kCorrupt, {"ab\tc"}},
        LoadCase{"NulIsCorrupt",
                 QByteArray("a\0b\r\nko\r\n", 9),
                 {"KO"},
                 kCorrupt,
                 {QString("a") + QChar(0) + "b"}},
        LoadCase{"DeleteCharacterIsCorrupt", "a\x7f\r\nko\r\n", {"KO"}, kCorrupt, {"a\x7f"}},
        LoadCase{"PathsAreRefused",
                 "../etc/passwd\r\nc:x\r\na/b\r\na\\b\r\nx..y\r\nge\r\n",
                 {"GE"},
                 kCorrupt,
                 {"../etc/passwd", "c:x", "a/b", "a\\b", "x..y"}},
        LoadCase{"EmptyFile", "", {}, kCapacity, {}},
        LoadCase{"OnlyInvalidItems", "a\tb\r\nc\x01\r\n", {}, kCapacity, {"a\tb", "c\x01"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherLogicTest, MissingSymbolListFileKeepsTheListAndBeepsWhenBeepIsOn) {
    cc.CCMessage("open the log", 0, 0);
    uint64_t beeps[2] = {};
    // The same missing file with the beep off, then on; the list keeps its entry and the status is
    // the same either way.
    for (int16_t beepOnOff : {0, 1}) {
        services.BeepOnOff = beepOnOff;
        const uint64_t before = platform::beepCount();
        SymbolList list;
        list.addSymbol("keep");
        list.ReadSymbolList(file("none.csv"), ctx);
        beeps[beepOnOff] = platform::beepCount() - before;
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.text(0), "KEEP");
        EXPECT_EQ(lastStatus(), "Reading Symbol List File Name FAILED, File Or Path Does Not Exist. Create "
                                "And/Or Enter Correct File Name To Load - System Ready");
    }
    // The beep being on adds exactly one beep.
    EXPECT_EQ(beeps[1], beeps[0] + 1);
}

TEST_F(LauncherLogicTest, CorruptSymbolIsReportedWithABeepWhenBeepIsOn) {
    for (int16_t beepOnOff : {0, 1}) {
        services.BeepOnOff = beepOnOff;
        platform::resetBeepCount();
        bool errors = false;
        // A backslash fails the check, sets errors and writes the status line; the beep comes only
        // when beeping is on.
        EXPECT_FALSE(SymbolList::ValidateSymbol("a\\b", errors, ctx));
        EXPECT_TRUE(errors);
        EXPECT_EQ(lastStatus(), "ERRROR : Check This Symbol, It Has Corrupt Letters : a\\b");
        EXPECT_EQ(platform::beepCount(), beepOnOff == 1 ? 1u : 0u);
        errors = false;
        // errors was reset just before, so this shows an empty item leaves it false.
        EXPECT_TRUE(SymbolList::ValidateSymbol("", errors, ctx)); // an empty item passes
        EXPECT_FALSE(errors);
    }
}

TEST_F(LauncherLogicTest, LoadCountsEachSymbolOnTheStatusLine) {
    writeAll(file("list.csv"), "a\r\nb\r\n");
    SymbolList list;
    list.ReadSymbolList(file("list.csv"), ctx);
    // Two items give one count line each, then the two selecting lines and the final status,
    // exactly in this order.
    EXPECT_EQ(statuses(), QStringList({"Reading Symbol List ...", "Symbol Number Loaded :  1",
                                       "Symbol Number Loaded :  2", "Selecting All Symbols in List ...",
                                       "Selecting All Symbols in List, Completed", kZeroErrors}));
}

struct LimitCase {
    const char* name;
    int symbolsInFile;
    int entries;
    bool ticked;
    QString finalStatus;
};

class SymbolListLimitCases : public LauncherLogicTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SymbolListLimitCases, HoldsAtMost32000Symbols) {
    const LimitCase& c = GetParam();
    QByteArray bytes;
    // Symbols S0, S1, and so on, one per line, to the number the case asks for.
    for (int i = 0; i < c.symbolsInFile; ++i)
        bytes += "S" + QByteArray::number(i) + "\r\n";
    writeAll(file("big.csv"), bytes);
    SymbolList list;
    list.ReadSymbolList(file("big.csv"), ctx);
    ASSERT_EQ(list.count(), c.entries);
    // The last kept entry: with 32000 entries it is text(31999), "S31999", for both cases.
    EXPECT_EQ(list.text(c.entries - 1), "S" + QString::number(c.entries - 1));
    // The full list is ticked; the list one over the limit keeps 32000 entries but leaves them
    // unticked.
    EXPECT_EQ(list.ticked(0), c.ticked);
    EXPECT_EQ(lastStatus(), c.finalStatus);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SymbolListLimitCases,
                         ::testing::Values(LimitCase{"Full", 32000, 32000, true, kZeroErrors},
                                           LimitCase{"OneTooMany", 32001, 32000, false, kCapacity}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherLogicTest, SaveWritesUpperCaseDropsEmptyEntriesAndReloadsAllTicked) {
    SymbolList list;
    list.addSymbol("msft");
    list.addSymbol("ibm");
    writeAll(file("list.csv"), "old\r\n\r\nko\r\n");
    // The load replaces MSFT and IBM with OLD, an empty entry and KO.
    list.ReadSymbolList(file("list.csv"), ctx);
    list.setTicked(0, false);
    list.addSymbol("nt.to");

    // Saving writes upper case, leaves out the empty entry and reads the file back, so OLD is
    // ticked again even though it was unticked.
    ASSERT_TRUE(list.WriteSymbolList(file("list.csv"), ctx));

    EXPECT_EQ(readAll(file("list.csv")), "OLD\r\nKO\r\nNT.TO\r\n");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.tickedSymbols(), QStringList({"OLD", "KO", "NT.TO"}));
    EXPECT_EQ(lastStatus(), kZeroErrors);
    EXPECT_TRUE(statuses().contains("Saving Symbol List"));
}

TEST_F(LauncherLogicTest, FailedSaveKeepsTheOldFileAndTheListsEdits) {
    writeAll(file("list.csv"), "A\r\nB\r\n");
    SymbolList list;
    list.ReadSymbolList(file("list.csv"), ctx);
    list.addSymbol("c");
    // A folder named like the file, so a save to it cannot open a file.
    QDir(folder.path()).mkdir("dir.csv");

    EXPECT_FALSE(list.WriteSymbolList(file("dir.csv"), ctx));
    EXPECT_FALSE(list.WriteSymbolList(file("missing/list.csv"), ctx));

    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.text(2), "C");
    // One message for each failed save.
    EXPECT_EQ(script.messages().size(), 2);
    EXPECT_EQ(readAll(file("list.csv")), "A\r\nB\r\n");
}

TEST_F(LauncherLogicTest, AddDeleteAndSelectionEditTheList) {
    SymbolList list;
    // An empty text adds nothing, and calls on an empty list return false and write no status.
    list.addSymbol("");
    EXPECT_TRUE(list.empty()); // an empty entry box adds nothing
    EXPECT_FALSE(list.deleteCurrent());
    EXPECT_FALSE(list.selectAll(ctx));
    EXPECT_FALSE(list.selectNone(ctx));
    EXPECT_TRUE(statuses().isEmpty());

    list.addSymbol("a/b"); // no check on adding: the check comes when a file is read
    list.addSymbol("spy");
    // The entry just added is current.
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_TRUE(list.selectAll(ctx));
    EXPECT_EQ(list.tickedSymbols(), QStringList({"A/B", "SPY"}));
    EXPECT_TRUE(list.selectNone(ctx));
    EXPECT_TRUE(list.tickedSymbols().isEmpty());
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(lastStatus(), "Selecting No Symbols in List");
    // Deleting the current entry, the first, leaves SPY and no current entry.
    EXPECT_TRUE(list.deleteCurrent());
    EXPECT_EQ(list.text(0), "SPY");
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_FALSE(list.deleteCurrent());
    // An index past the end changes nothing, for ticking and for selection alike.
    list.setTicked(5, true); // out of range: ignored
    list.setCurrentIndex(7);
    EXPECT_EQ(list.currentIndex(), -1);
}

TEST(BareSymbolName, RefusesWhatCouldLeaveAFolder) {
    // Dots inside a name, a caret, a space, a hyphen and the empty name all pass.
    for (const char* ok : {"MSFT", "^GSPC", "NT.TO", "BBDB.TO", "", "A B", "X-Y"})
        EXPECT_TRUE(isBareSymbolName(ok)) << ok;
    // Refused: "..", at the start or end or alone, slashes and backslashes, a drive colon and
    // control characters.
    for (const char* bad : {"..", "a/b", "a\\b", "c:", "..x", "x..", "\t", "a\nb", "/abs"})
        EXPECT_FALSE(isBareSymbolName(bad)) << bad;
}

} // namespace
