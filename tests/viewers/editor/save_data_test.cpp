#include "../../common/common_test_util.h"
#include "editor_fixture.h"
#include <gtest/gtest.h>

namespace {

class SaveData : public EditorTest {
protected:
    SaveData() {
        writeData("AAA.csv", threeRecords());
        loadFile("AAA.csv");
    }
    const ScriptedDialogs::Call* lastQuestion() const {
        for (auto it = dlg.calls().rbegin(); it != dlg.calls().rend(); ++it)
            if (it->kind == "message") return &*it;
        return nullptr;
    }
};

} // namespace

TEST_F(SaveData, TheGridIsSavedAsCommaLinesWithTheHeaderLineFirst) {
    dlg.answer(dataFile("out.csv"));
    editor.saveGridDataToFile();
    EXPECT_EQ(readAll(dataFile("out.csv")), "Symbol,Interval,Date,Open,High,Low,Close,Volume,Others\r\n"
                                            "AAA,D,20040105,10.5,11,10,10.75,1200,0\r\n"
                                            "AAA,D,20040106,10.75,12.25,10.5,12,1,0\r\n"
                                            "AAA,D,20040107,12,12.5,11.5,11.9,800,0\r\n");
    EXPECT_EQ(editor.status(), "Export Data, Process Completed");
    EXPECT_TRUE(side.statuses.contains("Export Data, Row :  3"));
    EXPECT_EQ(lastQuestion(), nullptr) << "a new file needs no question";
    // The dialog starts at the file selected in the list.
    ASSERT_FALSE(dlg.calls().empty());
    EXPECT_EQ(dlg.calls().front().kind, "save");
    EXPECT_EQ(dlg.calls().front().text, "Select and Save File");
    EXPECT_EQ(dlg.calls().front().initialDir, dataFolder + "/");
}

TEST_F(SaveData, EditedCellsRoundTripThroughTheSavedFile) {
    editor.setCurrentCell(2, 6);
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
    EXPECT_EQ(readAll(dataFile("AAA.csv")), original);
}

TEST_F(SaveData, SavingOverAnExistingFileAsksFirstAndSaysWhatDiffersFromAPriceFile) {
    const QByteArray original = readAll(dataFile("AAA.csv"));
    writeData("notes.txt", "some notes\r\n");
    struct Case {
        const char* what;
        QString target;
        MsgAnswer answer;
        QStringList mentioned;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"price file, declined",
         dataFile("AAA.csv"),
         MsgAnswer::No,
         {"holds price data", "header line first", "the 1 volumes of 0 it loaded are saved as 1"},
         false},
        {"other file, declined", dataFile("notes.txt"), MsgAnswer::No, {"exists already"}, false},
        {"other file, agreed", dataFile("notes.txt"), MsgAnswer::Yes, {"exists already"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray old = readAll(c.target);
        dlg.clear();
        dlg.answer(c.target).answer(c.answer);
        editor.saveGridDataToFile();
        const ScriptedDialogs::Call* question = lastQuestion();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->buttons, MsgButtons::YesNo);
        for (const QString& words : c.mentioned)
            EXPECT_TRUE(question->text.contains(words)) << question->text.toStdString();
        if (QString(c.what).contains("other")) {
            EXPECT_FALSE(question->text.contains("price data"));
        }
        if (c.replaced) {
            EXPECT_TRUE(readAll(c.target).startsWith("Symbol,Interval,"));
            EXPECT_EQ(editor.status(), "Export Data, Process Completed");
        } else {
            EXPECT_EQ(readAll(c.target), old);
            EXPECT_EQ(editor.status(), "Export Data, Cancelled. The file was not changed.");
        }
    }
    EXPECT_EQ(readAll(dataFile("AAA.csv")), original);
}

TEST_F(SaveData, APartlyLoadedFileIsNotCutWithoutWarning) {
    const QByteArray bytes = records("BBB", 200501, 30);
    writeData("BBB.csv", bytes);
    stopLoadAtRecord(10);
    loadFile("BBB.csv");
    side.onStatus = nullptr;
    ASSERT_TRUE(editor.lastLoadPartial());

    dlg.answer(dataFile("BBB.csv")).answer(MsgAnswer::No);
    editor.saveGridDataToFile();
    ASSERT_NE(lastQuestion(), nullptr);
    EXPECT_TRUE(lastQuestion()->text.contains("Only part of this file was loaded"))
        << lastQuestion()->text.toStdString();
    EXPECT_EQ(readAll(dataFile("BBB.csv")), bytes);

    // Another file gets no such warning.
    dlg.clear();
    dlg.answer(dataFile("AAA.csv")).answer(MsgAnswer::No);
    editor.saveGridDataToFile();
    ASSERT_NE(lastQuestion(), nullptr);
    EXPECT_FALSE(lastQuestion()->text.contains("Only part"));
}

TEST_F(SaveData, AFailedWriteStopsTheSaveAndSaysSo) {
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
