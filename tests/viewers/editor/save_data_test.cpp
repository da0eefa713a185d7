/*
 * Tests saveGridDataToFile in the price file editor: the file it writes, the save dialog and
 * replace question scripted through dlg, refusals and failed writes, and round trips through the
 * editor's own loader. SaveData loads a three-record AAA.csv before each test, and lastQuestion
 * finds the newest message dialog among the recorded calls. dataRows collects the data rows for
 * comparing a grid before a save with the grid after reloading it. It drops the header line, which
 * a save writes first and the loader then reads back as a record.
 */
#include "../../common/common_test_util.h"
#include "editor_fixture.h"
#include "hostile_texts.h"
#include "platform/text_encoding.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

class SaveData : public EditorTest {
protected:
    SaveData() {
        writeData("AAA.csv", threeRecords());
        loadFile("AAA.csv");
    }
    const ScriptedDialogs::Call* lastQuestion() const {
        // Walks the recorded calls from newest to oldest and returns the first of kind "message",
        // or nullptr when no question was asked.
        for (auto it = dlg.calls().rbegin(); it != dlg.calls().rend(); ++it)
            if (it->kind == "message") return &*it;
        return nullptr;
    }
};

TEST_F(SaveData, TheGridIsSavedAsCommaLinesWithTheHeaderLineFirst) {
    dlg.answer(dataFile("out.csv"));
    editor.saveGridDataToFile();
    // A header line, then one line per row, each with CR LF; the volume of 0 raised at load is
    // saved as 1.
    EXPECT_EQ(readAll(dataFile("out.csv")), "Symbol,Interval,Date,Open,High,Low,Close,Volume,Others\r\n"
                                            "AAA,D,20040105,10.5,11,10,10.75,1200,0\r\n"
                                            "AAA,D,20040106,10.75,12.25,10.5,12,1,0\r\n"
                                            "AAA,D,20040107,12,12.5,11.5,11.9,800,0\r\n");
    EXPECT_EQ(editor.status(), "Export Data, Process Completed");
    EXPECT_TRUE(side.statuses.contains("Export Data, Row :  3"));
    // out.csv did not exist, so the save asks no replace question.
    EXPECT_EQ(lastQuestion(), nullptr) << "a new file needs no question";
    // The dialog starts at the file selected in the list.
    ASSERT_FALSE(dlg.calls().empty());
    EXPECT_EQ(dialogAt(dlg, 0).kind, "save");
    EXPECT_EQ(dialogAt(dlg, 0).text, "Select and Save File");
    // The save dialog opens in the data folder, slash included.
    EXPECT_EQ(dialogAt(dlg, 0).initialDir, dataFolder + "/");
}

TEST_F(SaveData, TheDialogProposesTheLoadedFile) {
    // A name chosen earlier in another window, and a list selection moved on since the load.
    CommonDialog& common = launcherServices().dlgCommonDialog1;
    const QString before = common.FileName;
    // A name left in the shared common dialog and a list selection moved to BBB.csv must both lose
    // to the loaded file's name.
    common.FileName = folder.path() + "/DD.csv";
    writeData("BBB.csv", threeRecords());
    select("BBB.csv");
    dlg.cancel();
    editor.saveGridDataToFile();
    ASSERT_FALSE(dlg.calls().empty());
    EXPECT_EQ(lastDialog(dlg).kind, "save");
    EXPECT_EQ(lastDialog(dlg).fileName, "AAA.csv");
    EXPECT_EQ(lastDialog(dlg).initialDir, dataFolder + "/");
    // The shared dialog's FileName is put back so later tests see the value they started with.
    common.FileName = before;
}

TEST_F(SaveData, EditedCellsRoundTripThroughTheSavedFile) {
    editor.setCurrentCell(2, 6);
    // Typing "9.5" into row 2 column 6 sets the second record's Close.
    editor.gridKeyPress('9');
    editor.editBoxKeyPress('.');
    editor.editBoxKeyPress('5');
    editor.editBoxKeyPress(PriceFileEditor::KeyReturn);
    editor.setCurrentCell(1, 1);
    editor.deleteRow(); // the last record goes
    dlg.answer(dataFile("edited.csv"));
    editor.saveGridDataToFile();

    // The editor's own loader reads the header line as a record like any other.
    loadFile("edited.csv");
    // Four rows: header row 0, the saved header line in row 1, then the two records kept.
    ASSERT_EQ(editor.grid.rows(), 4);
    EXPECT_EQ(row(1), QStringList({"Symbol", "Interval", "Date", "Open", "High", "Low", "Close", "Volume",
                                   "Others"}));
    EXPECT_EQ(row(3), QStringList({"AAA", "D", "20040106", "10.75", "12.25", "10.5", "9.5", "1", "0"}));
}

TEST_F(SaveData, ACancelledDialogTouchesNoFile) {
    const QByteArray original = readAll(dataFile("AAA.csv"));
    const uint64_t beeps = platform::beepCount();
    dlg.cancel();
    editor.saveGridDataToFile();
    EXPECT_EQ(editor.status(), "No File Name Selected. Select File To Save Data.");
    EXPECT_GT(platform::beepCount(), beeps);
    // The cancelled save leaves the loaded file's bytes untouched.
    EXPECT_EQ(readAll(dataFile("AAA.csv")), original);
}

TEST_F(SaveData, SavingOverAnExistingFileAsksFirstAndSaysWhatDiffersFromAPriceFile) {
    const QByteArray original = readAll(dataFile("AAA.csv"));
    writeData("notes.txt", "some notes\r\n");
    writeData("BBB.csv", records("BBB", 200501, 3));
    struct Case {
        const char* what;
        const char* loaded; // the file in the grid
        QString target;
        MsgAnswer answer;
        QString question;
        bool replaced;
    };
    // This sentence is added only when the loaded grid had volumes of 0 raised; AAA.csv has one,
    // and the BBB case expects none.
    const QString volumes = " It holds price data, and the 1 volumes of 0 the editor loaded are saved as 1.";
    const std::vector<Case> cases = {
        {"price file, volumes of 0 raised, declined", "AAA.csv", dataFile("AAA.csv"), MsgAnswer::No,
         dataFile("AAA.csv") + " exists already." + volumes + " Replace the file?", false},
        // Every price-file reader passes over the header line a save writes: no word about it.
        {"price file, no volume raised, declined", "BBB.csv", dataFile("AAA.csv"), MsgAnswer::No,
         dataFile("AAA.csv") + " exists already. Replace the file?", false},
        {"other file, declined", "AAA.csv", dataFile("notes.txt"), MsgAnswer::No,
         dataFile("notes.txt") + " exists already. Replace the file?", false},
        {"other file, agreed", "AAA.csv", dataFile("notes.txt"), MsgAnswer::Yes,
         dataFile("notes.txt") + " exists already. Replace the file?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads c.loaded first, since the question depends on the file in the grid.
        loadFile(c.loaded);
        const QByteArray old = readAll(c.target);
        dlg.clear();
        // The first answer is the file name for the save dialog, the second the reply to the
        // replace question.
        dlg.answer(c.target).answer(c.answer);
        editor.saveGridDataToFile();
        const ScriptedDialogs::Call* question = lastQuestion();
        ASSERT_NE(question, nullptr);
        // The replace question always offers Yes and No.
        EXPECT_EQ(question->buttons, MsgButtons::YesNo);
        EXPECT_EQ(question->text, c.question);
        if (c.replaced) {
            EXPECT_TRUE(readAll(c.target).startsWith("Symbol,Interval,"));
            EXPECT_EQ(editor.status(), "Export Data, Process Completed");
        } else {
            EXPECT_EQ(readAll(c.target), old);
            EXPECT_EQ(editor.status(), "Export Data, Cancelled. The file was not changed.");
        }
    }
    // No case replaced AAA.csv, so it still holds its original bytes.
    EXPECT_EQ(readAll(dataFile("AAA.csv")), original);
}

TEST_F(SaveData, APartlyLoadedFileIsNotCutWithoutWarning) {
    const QByteArray bytes = records("BBB", 200501, 30);
    writeData("BBB.csv", bytes);
    // Only 10 of the 30 records load, so the grid holds part of BBB.csv.
    stopLoadAtRecord(10);
    loadFile("BBB.csv");
    side.onStatus = nullptr;
    ASSERT_TRUE(editor.lastLoadPartial());

    dlg.answer(dataFile("BBB.csv")).answer(MsgAnswer::No);
    editor.saveGridDataToFile();
    ASSERT_NE(lastQuestion(), nullptr);
    EXPECT_TRUE(lastQuestion()->text.contains("Only part of this file was loaded"))
        << lastQuestion()->text.toStdString();
    // Declining leaves BBB.csv whole.
    EXPECT_EQ(readAll(dataFile("BBB.csv")), bytes);

    // Another file gets no such warning.
    dlg.clear();
    // Saving over AAA.csv, which is not the partly loaded file, gets no partial-load warning.
    dlg.answer(dataFile("AAA.csv")).answer(MsgAnswer::No);
    editor.saveGridDataToFile();
    ASSERT_NE(lastQuestion(), nullptr);
    EXPECT_FALSE(lastQuestion()->text.contains("Only part"));
}

TEST_F(SaveData, AFailedWriteStopsTheSaveAndSaysSo) {
    // The target's folder does not exist, so the write cannot be made.
    const QString target = dataFolder + "/missing-folder/out.csv";
    const uint64_t beeps = platform::beepCount();
    dlg.answer(target);
    editor.saveGridDataToFile();
    EXPECT_EQ(editor.status(),
              "Export Data, Error. Could not write " + target + ". The file was not changed.");
    EXPECT_GT(platform::beepCount(), beeps);
    EXPECT_FALSE(side.statuses.contains("Export Data, Process Completed"));
    EXPECT_FALSE(QFile::exists(target));
}

// The data rows of the grid (rows 1 to the last), leaving out a first row that is the header line
// a save writes and the loader then reads as a record.
std::vector<QStringList> dataRows(const PriceFileEditor& editor) {
    // Collects every column of rows 1 to the last; row 0 is the grid's own header.
    std::vector<QStringList> rows;
    for (int r = 1; r < editor.grid.rows(); ++r) {
        QStringList texts;
        for (int c = 0; c < editor.grid.cols(); ++c)
            texts << editor.grid.text(r, c);
        rows.push_back(texts);
    }
    // The first row is dropped only if it begins with "Symbol" and ends with "Others".
    if (!rows.empty() && rows.front().first() == "Symbol" && rows.front().last() == "Others")
        rows.erase(rows.begin());
    return rows;
}

TEST_F(SaveData, EveryCellReadsBackAsSavedOrTheSaveIsRefused) {
    for (const HostileText& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        // The text reaches the grid from a file (quoted, or as it stands when it holds a quote) in the
        // symbol and the last column, and by typing into a price cell.
        const QString item = h.text.contains('"') ? h.text : "\"" + h.text + "\"";
        // The text lands in column 0 and column 8 of the first record; a plain second record
        // follows.
        writeData("in.csv", platform::encodeFileText(item + ",D,20040105,1,2,0.5,1.5,100," + item +
                                                     "\r\nAAA,D,20040106,1,2,0.5,1.5,100,0\r\n"));
        QFile::remove(dataFile("out.csv"));
        loadFile("in.csv");
        // Three rows: header plus both records; a different count means the load failed, and the
        // status tells why.
        ASSERT_EQ(editor.grid.rows(), 3) << editor.status().toStdString();
        editor.grid.setText(2, 4, h.text);
        const std::vector<QStringList> shown = dataRows(editor);
        // held is the text the loader made from the item, which can differ from h.text.
        const QString held = editor.grid.text(1, 0);
        // Text with a quote that needs enclosing quotes as well has no item of its own.
        const auto unsavable = [](const QString& t) {
            return t.contains('"') && (t.contains(',') || t.contains('\r') || t.contains('\n') ||
                                       t.trimmed() != t || t.startsWith('"'));
        };
        // The loaded cell, row 1 column 0, is checked before the typed cell, row 2 column 4.
        const QString refusedCell = unsavable(held)     ? "row 1, column 0"
                                    : unsavable(h.text) ? "row 2, column 4"
                                                        : "";
        const bool savable = refusedCell.isEmpty();
        const uint64_t beeps = platform::beepCount();
        dlg.clear();
        dlg.answer(dataFile("out.csv"));
        editor.saveGridDataToFile();
        if (!savable) {
            EXPECT_TRUE(editor.status().startsWith("Export Data, Refused. The cell in " + refusedCell))
                << editor.status().toStdString();
            EXPECT_GT(platform::beepCount(), beeps);
            EXPECT_FALSE(QFile::exists(dataFile("out.csv")));
            // A refusal comes before any dialog opens, so nothing is written or asked.
            EXPECT_TRUE(dlg.calls().empty()) << "nothing to ask when the grid cannot be saved";
            continue;
        }
        ASSERT_EQ(editor.status(), "Export Data, Process Completed");
        // Reloading the saved file must show the same data rows as before the save.
        loadFile("out.csv");
        EXPECT_EQ(editor.status(), "Loading Datas Completed");
        EXPECT_EQ(dataRows(editor), shown);
    }
}

TEST_F(SaveData, ALoadAndSaveWithoutEditsKeepsEveryRecordAsItWasRead) {
    // The input holds quoted items with a comma and with outer blanks, and a last record of only
    // five items.
    writeData("in.csv", "\"A,B\",D,20040105,1,2,0.5,1.5,100,0\r\n"
                        "\"  C  \",\"D,W\",20040106,1,2,0.5,1.5,100,x\r\n"
                        "CCC,D,20040107,1,2\r\n");
    loadFile("in.csv");
    EXPECT_EQ(
        editor.status(),
        "Loading Datas Completed - the last record holds only 5 of 9 items; it is not shown, and a save "
        "leaves it out.");
    const std::vector<QStringList> shown = dataRows(editor);
    // The short record is dropped rather than padded, so two rows remain.
    ASSERT_EQ(shown.size(), 2u) << "the short record is not padded into a row";
    EXPECT_EQ(shown[0].first(), "A,B");

    // Yes is given to the question about replacing the file that was just loaded.
    dlg.answer(dataFile("in.csv")).answer(MsgAnswer::Yes);
    editor.saveGridDataToFile();
    ASSERT_NE(lastQuestion(), nullptr);
    EXPECT_TRUE(lastQuestion()->text.contains("The last record of this file is incomplete"))
        << lastQuestion()->text.toStdString();
    // The save drops the short record and quotes again only the items that hold a comma or outer
    // blanks.
    EXPECT_EQ(readAll(dataFile("in.csv")), "Symbol,Interval,Date,Open,High,Low,Close,Volume,Others\r\n"
                                           "\"A,B\",D,20040105,1,2,0.5,1.5,100,0\r\n"
                                           "\"  C  \",\"D,W\",20040106,1,2,0.5,1.5,100,x\r\n");
    loadFile("in.csv");
    // Reading the saved file back gives the same rows as the first load.
    EXPECT_EQ(dataRows(editor), shown);
}

} // namespace
