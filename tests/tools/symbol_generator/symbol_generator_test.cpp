/*
 * Tests the symbol generator. It writes every string over a chosen alphabet, for each length from
 * a minimum to a maximum, one per line, to an output file. NextSymbolCombination produces the next
 * string. SymbolGenerator holds the selected character codes, the derived alphabet and the counts,
 * validates the length texts, and runs Generate, which reports each string to a callback that may
 * stop the run. The window tests drive frmSymboleGenerator with scripted dialogs, including ending
 * it while a run is in progress.
 */
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include "tools/symbol_generator/frm_symbole_generator.h"
#include "tools/symbol_generator/symbol_generator.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {
// Reads a file's lines under the list file limit. A failed read is recorded as a test failure.
QStringList fileLines(const QString& path) {
    QStringList lines;
    EXPECT_TRUE(platform::readLines(path, lines, platform::kListFileLimit));
    return lines;
}

// Clears every code from 0 to kCodes-1 before selecting the given ones, so no earlier selection
// remains. Codes are character codes, such as 'X' or 97.
void selectOnly(SymbolGenerator& g, std::initializer_list<int> codes) {
    for (int c = 0; c < SymbolGenerator::kCodes; ++c)
        g.setSelected(c, false);
    for (int c : codes)
        g.setSelected(c, true);
}
} // namespace

// Counts up like an odometer over the alphabet: the last place advances, wrapping to the first
// letter with a carry, and after the last letter in every place the string grows by one. An empty
// string starts at the minimum length given first, so (3, "", "AB") gives AAA.
TEST(NextSymbolCombination, WalksTheOdometerOverTheAlphabet) {
    QStringList seen;
    QString s;
    for (int i = 0; i < 7; ++i)
        seen << (s = NextSymbolCombination(1, s, "XY"));
    EXPECT_EQ(seen, (QStringList{"X", "Y", "XX", "XY", "YX", "YY", "XXX"}));
    EXPECT_EQ(NextSymbolCombination(3, "", "AB"), "AAA");
    // With the alphabet ABZ, AZB advances its last place from B to Z. AZZ wraps both Zs and
    // carries into the A, giving BAA.
    EXPECT_EQ(NextSymbolCombination(1, "AZB", "ABZ"), "AZZ");
    EXPECT_EQ(NextSymbolCombination(1, "AZZ", "ABZ"), "BAA");
    // An empty alphabet yields an empty string.
    EXPECT_EQ(NextSymbolCombination(1, "", ""), "");
}

TEST(SymbolGenerator, StartsWithTheCapitalsAndTheCaret) {
    SymbolGenerator g;
    EXPECT_EQ(g.SymbolGeneratorAlphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ^");
    EXPECT_EQ(g.SelectedLetterCount, 27);
    // The possible count is letters to the power of the maximum length: 27^3 = 19683.
    EXPECT_EQ(g.CombinationsPossible, 19683);
    EXPECT_EQ(g.MinimumSymbolLength, 1);
    EXPECT_EQ(g.MaximumSymbolLength, 3);
}

// The alphabet is built in code order, so selecting b before a still gives ab.
TEST(SymbolGenerator, AlphabetFollowsCodeOrderNotClickOrder) {
    SymbolGenerator g;
    selectOnly(g, {98, 97});
    g.BuildAlphabet();
    EXPECT_EQ(g.SymbolGeneratorAlphabet, "ab");
}

TEST(SymbolGenerator, LengthBoxesTakeWholeNumbersFromOne) {
    struct Case {
        const char* text;
        bool accepted;
        int stored;
    };
    // Fractions are rounded half to even, so 2.5 stores 2 and 3.5 stores 4. Zero, text, empty and
    // 40000 are refused and keep the default of 3.
    const Case cases[] = {{"0", false, 3},     {"abc", false, 3}, {"2.5", true, 2}, {"3.5", true, 4},
                          {"40000", false, 3}, {"", false, 3},    {"7", true, 7}};
    for (const Case& c : cases) {
        SymbolGenerator g;
        EXPECT_EQ(g.ValidateMaximumLength(c.text), c.accepted) << c.text;
        EXPECT_EQ(g.MaximumSymbolLength, c.stored) << c.text;
    }
    SymbolGenerator g;
    ASSERT_TRUE(g.ValidateMaximumLength("2"));
    // Accepting a maximum recomputes the possible count, here 27^2.
    EXPECT_EQ(g.CombinationsPossible, 27 * 27);
    EXPECT_EQ(SymbolGenerator::storedText(12), "12");
}

class SymbolGeneratorRun : public ProgramFolderTest {};

TEST_F(SymbolGeneratorRun, WritesEveryLengthFromMinimumToMaximum) {
    SymbolGenerator g;
    g.SymbolGeneratorOutputFile = file("out.txt");
    ASSERT_TRUE(g.ValidateMaximumLength("1"));
    QString lastProgress;
    // The callback gets each string and how many strings have been written so far, and returns
    // whether to go on.
    ASSERT_EQ(g.Generate([&](const QString&, double n) {
        lastProgress = g.progressText(n);
        return true;
    }),
              SymbolGenerator::RunResult::Completed);
    QStringList expected;
    for (char c = 'A'; c <= 'Z'; ++c)
        expected << QString(QChar(c));
    expected << "^";
    EXPECT_EQ(fileLines(g.SymbolGeneratorOutputFile), expected);
    // Lines end with CR LF.
    EXPECT_EQ(readAll(g.SymbolGeneratorOutputFile).left(6), QByteArray("A\r\nB\r\n"));
    EXPECT_EQ(lastProgress, "Combination to Generate :  27\r\nCombination Generated   :  27\r\n"
                            "Process Done                      :  100%");

    // The selection is changed on the same generator, then the maximum is set again so that the
    // counts are recomputed.
    selectOnly(g, {'X', 'Y'});
    ASSERT_TRUE(g.ValidateMaximumLength("2"));
    ASSERT_EQ(g.Generate([&](const QString&, double n) {
        lastProgress = g.progressText(n);
        return true;
    }),
              SymbolGenerator::RunResult::Completed);
    EXPECT_EQ(fileLines(g.SymbolGeneratorOutputFile), (QStringList{"X", "Y", "XX", "XY", "YX", "YY"}));
    // CombinationsPossible counts only the longest length, 2^2 = 4. CombinationsToGenerate adds
    // the shorter ones, 2 + 4 = 6, so 3 of 6 shows 50%.
    EXPECT_EQ(g.CombinationsPossible, 4);
    // The progress counts the shorter strings too: it ends at 100, never above.
    EXPECT_EQ(g.CombinationsToGenerate(), 6);
    EXPECT_EQ(lastProgress, "Combination to Generate :  6\r\nCombination Generated   :  6\r\n"
                            "Process Done                      :  100%");
    EXPECT_TRUE(g.progressText(3).endsWith(":  50%")) << g.progressText(3).toStdString();
}

TEST(SymbolGenerator, StringsToGenerateCoverEveryLengthFromMinimumToMaximum) {
    struct Case {
        const char* minimum;
        const char* maximum;
        double total;
    };
    // The total is the sum of letters^L for each L from the minimum to the maximum; a minimum
    // above the maximum gives 0.
    const Case cases[] = {{"1", "3", 27 + 27 * 27 + 27 * 27 * 27},
                          {"2", "3", 27 * 27 + 27 * 27 * 27},
                          {"3", "3", 27 * 27 * 27},
                          {"3", "2", 0}};
    for (const Case& c : cases) {
        SymbolGenerator g;
        ASSERT_TRUE(g.ValidateMaximumLength(c.maximum));
        ASSERT_TRUE(g.ValidateMinimumLength(c.minimum));
        EXPECT_EQ(g.CombinationsToGenerate(), c.total) << c.minimum << " to " << c.maximum;
    }
}

// A minimum above the maximum writes nothing, yet the run still completes and the old content is
// gone.
TEST_F(SymbolGeneratorRun, MinimumAboveMaximumLeavesAnEmptyFile) {
    SymbolGenerator g;
    g.SymbolGeneratorOutputFile = file("out.txt");
    writeAll(g.SymbolGeneratorOutputFile, "OLD\r\n");
    ASSERT_TRUE(g.ValidateMinimumLength("2"));
    ASSERT_TRUE(g.ValidateMaximumLength("1"));
    EXPECT_EQ(g.Generate({}), SymbolGenerator::RunResult::Completed);
    EXPECT_TRUE(readAll(g.SymbolGeneratorOutputFile).isEmpty());
}

// Both refusals leave the file untouched: one with no file name, one with no letter selected.
TEST_F(SymbolGeneratorRun, RefusesWithoutFileOrLettersAndTouchesNothing) {
    SymbolGenerator g;
    EXPECT_EQ(g.Generate({}), SymbolGenerator::RunResult::NoOutputFile);
    g.SymbolGeneratorOutputFile = file("keep.txt");
    writeAll(g.SymbolGeneratorOutputFile, "KEEP\r\n");
    selectOnly(g, {});
    EXPECT_EQ(g.CombinationsPossible, 0);
    EXPECT_EQ(g.Generate({}), SymbolGenerator::RunResult::NoAlphabet);
    EXPECT_EQ(readAll(g.SymbolGeneratorOutputFile), QByteArray("KEEP\r\n"));
}

TEST_F(SymbolGeneratorRun, OutputScreenHoldsAtMost32000WhileTheFileKeepsAll) {
    SymbolGenerator g;
    for (int c = 'A'; c <= 'Z'; ++c)
        g.setSelected(c, true);
    for (int c = '0'; c <= '6'; ++c)
        g.setSelected(c, true); // 26 capitals and 7 digits
    g.setSelected('^', false);
    ASSERT_EQ(g.SelectedLetterCount, 33);
    g.SymbolGeneratorOutputFile = file("big.txt");
    ASSERT_EQ(g.Generate({}), SymbolGenerator::RunResult::Completed);
    // 33 letters give 33 + 1089 + 35937 = 37059 strings for lengths 1 to 3.
    const int total = 33 + 33 * 33 + 33 * 33 * 33;
    EXPECT_EQ(fileLines(g.SymbolGeneratorOutputFile).size(), total);
    // The screen is expected to hold the total less kOutputScreenLimit and to end with ZZZ, the
    // last string because digits come before capitals in code order.
    EXPECT_EQ(g.outputScreen().size(), total - SymbolGenerator::kOutputScreenLimit);
    EXPECT_EQ(g.outputScreen().back(), "ZZZ");
}

TEST_F(SymbolGeneratorRun, ALinkAtTheOutputIsReplacedAndAFailedRunKeepsTheOldList) {
    QTemporaryDir outside;
    writeAll(outside.filePath("list.txt"), "KEPT\r\n");
    SymbolGenerator g;
    g.SymbolGeneratorOutputFile = file("out.txt");
    // The output file starts as a link to a file outside the program folder.
    ASSERT_TRUE(QFile::link(outside.filePath("list.txt"), g.SymbolGeneratorOutputFile));
    // Stopping after two strings still replaces the link by a regular file and leaves the outside
    // file untouched.
    EXPECT_EQ(g.Generate([](const QString&, double n) { return n < 2; }),
              SymbolGenerator::RunResult::Stopped);
    EXPECT_EQ(readAll(outside.filePath("list.txt")), QByteArray("KEPT\r\n"));
    EXPECT_FALSE(QFileInfo(g.SymbolGeneratorOutputFile).isSymLink());
    EXPECT_EQ(fileLines(g.SymbolGeneratorOutputFile), (QStringList{"A", "B"}));
    {
        ScopedZeroFileSizeLimit full;
        // With writes failing, the run reports WriteFailed and the list from the stopped run stays
        // as it was.
        EXPECT_EQ(g.Generate({}), SymbolGenerator::RunResult::WriteFailed);
    }
    EXPECT_EQ(fileLines(g.SymbolGeneratorOutputFile), (QStringList{"A", "B"}));
}

TEST_F(SymbolGeneratorRun, StopKeepsWhatWasWritten) {
    SymbolGenerator g;
    g.SymbolGeneratorOutputFile = file("out.txt");
    // Returning false once n reaches 5 stops the run, and the five strings already written stay in
    // the file.
    EXPECT_EQ(g.Generate([](const QString&, double n) { return n < 5; }),
              SymbolGenerator::RunResult::Stopped);
    EXPECT_EQ(fileLines(g.SymbolGeneratorOutputFile), (QStringList{"A", "B", "C", "D", "E"}));
}

class SymbolGeneratorWindow : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(SymbolGeneratorWindow, LoadShowsTheDefaultsAndRunsFromTheButtons) {
    auto& w = Forms::get<frmSymboleGenerator>();
    EXPECT_EQ(w.lblListBoxHowManySelectedItems->text(), "Selected Letters :  27");
    EXPECT_EQ(w.lblAnzahlKombinationen->text(), "Combination Possible :  19683");
    EXPECT_EQ(w.lblASCIICodeNumber->text(), "ASCII Code Number :  94");
    EXPECT_EQ(w.lblZeichenSatz->text(),
              "Will Generate All Combinations From This Content: ABCDEFGHIJKLMNOPQRSTUVWXYZ^");
    EXPECT_EQ(w.ListBoxGenerateSymbolsFromASCIISigns->count(), 256);

    w.cmdGenerateSymboleList_Click();
    EXPECT_EQ(w.lblMessage->text(), "Specify A File Where The Generated Symbols Are Saved To.");

    // A length text that is not a number is put back to the stored value.
    w.txtMinimumSymboleLenght->setCurrentText("abc");
    EXPECT_EQ(w.txtMinimumSymboleLenght->currentText(), "1");
    // Setting the maximum to 1 recomputes the possible count to 27.
    w.txtMaximaleSymboleLenght->setCurrentText("1");
    EXPECT_EQ(w.lblAnzahlKombinationen->text(), "Combination Possible :  27");

    dialogs.answer(file("list.txt"));
    w.SelectOutputFile();
    EXPECT_EQ(w.txtFileToWriteGeneratedSymbols->text(), file("list.txt"));
    w.cmdGenerateSymboleList_Click();
    EXPECT_EQ(fileLines(file("list.txt")).size(), 27);
    EXPECT_TRUE(w.lblMessage->text().endsWith(":  100%"));
}

// Exit, Close All and the close box during a run: the run stops, an event loop pass in the middle of
// it destroys nothing, and the window goes only after the run has returned.
TEST_F(SymbolGeneratorWindow, EveryEndingControlStopsTheRunAndClosesAfterIt) {
    for (const QString& control :
         {QStringLiteral("cmdExit"), QStringLiteral("cmdCloseAllSymbolGenerator"), QString()}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        auto& w = Forms::get<frmSymboleGenerator>();
        w.show();
        QPointer<frmSymboleGenerator> alive = &w;
        dialogs.answer(file("list.txt"));
        w.SelectOutputFile();
        int resets = 0;
        // The third reset of the output screen's model marks a point inside the run, and the
        // window is ended there.
        QObject::connect(w.ListBoxKombinationOutputScreen->model(), &QAbstractItemModel::modelReset, &w, [&] {
            if (++resets != 3) return;
            ASSERT_TRUE(endWindowBy(&w, control));
            eventLoopPass();
            EXPECT_TRUE(alive) << "destroyed under its own run";
            EXPECT_TRUE(w.running());
        });
        w.cmdGenerateSymboleList->click();
        ASSERT_GE(resets, 3);
        // Some strings written, but fewer than all 19683, shows the run was stopped.
        const qsizetype written = fileLines(file("list.txt")).size();
        EXPECT_GT(written, 0);
        EXPECT_LT(written, 19683) << "the run went on to the end";
        expectEndedAfterRun(alive, control);
        Forms::destroyAll();
    }
}

TEST_F(SymbolGeneratorWindow, ARunOfSeveralLengthsEndsAt100PercentDone) {
    auto& w = Forms::get<frmSymboleGenerator>();
    w.txtMaximaleSymboleLenght->setCurrentText("2"); // lengths 1 and 2: 27 + 729 strings
    dialogs.answer(file("list.txt"));
    w.cmdSelectSymboleFileToWriteGeneratedSymbols->click();
    w.cmdGenerateSymboleList->click();
    EXPECT_EQ(fileLines(file("list.txt")).size(), 27 + 27 * 27);
    // The progress total counts both lengths: 27 + 729 = 756.
    EXPECT_EQ(w.lblMessage->text(), "Combination to Generate :  756\r\nCombination Generated   :  756\r\n"
                                    "Process Done                      :  100%");
}

TEST_F(SymbolGeneratorWindow, TheOutputFileMayBeANewOne) {
    auto& w = Forms::get<frmSymboleGenerator>();
    // A name of no existing file is chosen, so the selection must accept a file that is not there
    // yet.
    const QString fresh = file("new list.txt");
    ASSERT_FALSE(QFile::exists(fresh));
    dialogs.answer(fresh);
    w.cmdSelectSymboleFileToWriteGeneratedSymbols->click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "create") << "a dialog that takes a name of no file yet";
    EXPECT_TRUE(dialogAt(dialogs, 0).askBeforeReplacing) << "the run empties the file it writes";
    EXPECT_EQ(w.txtFileToWriteGeneratedSymbols->text(), fresh);
}
