#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluator/evaluator_exports.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/run/evaluator_grids.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/grid_files.h"
#include "evaluator_test_grids.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// A trade log of two trades as a walk-forward run writes it: dates with dots, numbers with ".".
void fillTradeLog(FlexGrid& log) {
    for (int trade = 1; trade <= 2; ++trade) {
        const int row = log.addRow();
        for (int col = 0; col < log.cols(); ++col)
            log.setText(row, col, QStringLiteral("c%1.%2").arg(row).arg(col));
        log.setText(row, log.findColumnByHeader("Open Pos Date"), "02.01.2020");
        log.setText(row, log.findColumnByHeader("Gain Loss In Procent"), "-1.25");
        log.setText(row, log.findColumnByHeader("Remarks"), "");
    }
    log.setText(2, log.findColumnByHeader("Trade Status"), "Trade open");
}

void expectSameCells(const FlexGrid& a, const FlexGrid& b) {
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.cols(); ++c)
            EXPECT_EQ(a.text(r, c), b.text(r, c)) << r << "," << c;
}

struct Recorder {
    QStringList messages;
    std::vector<int> progress;
    std::function<void()> onPump;
    evaluator::ExportReporting reporting() {
        return {[this](const QString& t) { messages << t; }, [this](int p) { progress.push_back(p); },
                [this] {
                    if (onPump) onPump();
                },
                nullptr};
    }
};

class GridExportFiles : public ProgramFolderTest {
protected:
    GridExportFiles() { platform::resetBeepCount(); }
    Recorder rec;
};

TEST_F(GridExportFiles, ATradeLogRoundTripsWithEveryDelimiterUnchanged) {
    // The setting at import time may differ from the one the file was written with.
    const struct {
        const char* exportSetting;
        const char* importSetting;
        const char* delimiter;
    } cases[] = {{"COMMA", "COMMA", ","}, {"SEMICOLONE", "SEMICOLONE", ";"}, {";", "COMMA", ";"},
                 {"|", ";", "|"},         {"SEMICOLONE", "|", ";"},          {"<>", "<>", "<>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exportSetting);
        auto sourceOwner = loadedGrids();
        EvaluatorGrids& source = *sourceOwner;
        fillTradeLog(source.MSFGRWFTLog);
        const QString path = file("log.csv");
        ASSERT_TRUE(evaluator::writeGridExport(path, source.MSFGRWFTLog, c.exportSetting,
                                               evaluator::tradeLogExportTexts(), nullptr, rec.reporting()));
        QStringList lines;
        ASSERT_TRUE(platform::readLines(path, lines, platform::kListFileLimit));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith("Pos Number" + QString(c.delimiter) + "Trade Type"));
        EXPECT_TRUE(lines[0].endsWith("Remarks" + QString(c.delimiter) + "<CR>"));

        auto targetOwner = loadedGrids();
        EvaluatorGrids& target = *targetOwner;
        ASSERT_TRUE(evaluator::importGridExportFile(target.MSFGRWFTLog, path, c.importSetting,
                                                    [](const QString&) {}));
        expectSameCells(source.MSFGRWFTLog, target.MSFGRWFTLog);
    }
}

TEST_F(GridExportFiles, BlankDelimitedFilesOfBlankFreeCellsRoundTrip) {
    FlexGrid grid(3, 3);
    const QStringList texts = {"A", "B", "C", "1", "", "2.5", "x", "y", "z"};
    for (int i = 0; i < texts.size(); ++i)
        grid.setText(i / 3, i % 3, texts[i]);
    ASSERT_TRUE(evaluator::writeGridExport(file("b.csv"), grid, "BLANKSPACE", evaluator::gridToFileTexts(),
                                           nullptr, rec.reporting()));
    QStringList lines;
    ASSERT_TRUE(platform::readLines(file("b.csv"), lines, platform::kListFileLimit));
    EXPECT_EQ(lines, QStringList({"A B C <CR>", "1  2.5 <CR>", "x y z <CR>"}));
    FlexGrid back(2, 3);
    back.setText(0, 0, "A");
    back.setText(0, 1, "B");
    ASSERT_TRUE(evaluator::importGridExportFile(back, file("b.csv"), "BLANKSPACE", [](const QString&) {}));
    expectSameCells(grid, back);
}

TEST_F(GridExportFiles, WritesRowsWithTheirMessagesAndProgress) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    // Only the header row: one line, the progress bar stays.
    ASSERT_TRUE(evaluator::writeGridExport(file("pool.csv"), grids.MSFGPool, ";",
                                           evaluator::gridToFileTexts(), nullptr, rec.reporting()));
    QStringList lines;
    ASSERT_TRUE(platform::readLines(file("pool.csv"), lines, platform::kListFileLimit));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].count(';'), 33);
    EXPECT_TRUE(rec.progress.empty());
    EXPECT_EQ(rec.messages,
              QStringList({"Exporting grid to file calculation ...", "Export Possibility Log row :  0",
                           "Exporting grid to file calculation, completed"}));

    rec.messages.clear();
    grids.MSFGHistoricDailyAnalysis.setRows(3);
    ASSERT_TRUE(evaluator::writeGridExport(file("h.csv"), grids.MSFGHistoricDailyAnalysis, "SEMICOLONE",
                                           evaluator::historicDailyAnalysisExportTexts(), nullptr,
                                           rec.reporting()));
    EXPECT_EQ(rec.progress, std::vector<int>({0, 50, 100}));
    EXPECT_EQ(rec.messages, QStringList({"Export Daily Analysis Log calculation ...",
                                         "Export Daily Analysis Log calculation, completed"}));
}

TEST_F(GridExportFiles, AnUnwritableFileIsReportedOnceAndNeverCompleted) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    writeAll(file("kept.csv"), "old");
    const QString path = file("missing-folder/log.csv");
    EXPECT_FALSE(evaluator::writeGridExport(path, grids.MSFGRWFTLog, ";", evaluator::tradeLogExportTexts(),
                                            nullptr, rec.reporting()));
    EXPECT_EQ(rec.messages.filter("Could not write file").size(), 1);
    EXPECT_TRUE(rec.messages.filter("completed").isEmpty());
    EXPECT_EQ(platform::beepCount(), 1u);
    EXPECT_FALSE(evaluator::exportRunning());
}

TEST_F(GridExportFiles, ASecondExportWhileOneRunsIsRefusedAndTheFirstFileStaysWhole) {
    auto gridsOwner = loadedGrids();
    EvaluatorGrids& grids = *gridsOwner;
    fillTradeLog(grids.MSFGRWFTLog);
    const QString path = file("log.csv");
    Recorder second;
    bool refused = false;
    rec.onPump = [&] {
        if (!refused)
            refused = !evaluator::writeGridExport(
                path, grids.MSFGRWFTLog, ";", evaluator::tradeLogExportTexts(), nullptr, second.reporting());
    };
    ASSERT_TRUE(evaluator::writeGridExport(path, grids.MSFGRWFTLog, ";", evaluator::tradeLogExportTexts(),
                                           nullptr, rec.reporting()));
    EXPECT_TRUE(refused);
    EXPECT_EQ(second.messages, QStringList({"An export is running. Wait until it has completed."}));
    QStringList lines;
    ASSERT_TRUE(platform::readLines(path, lines, platform::kListFileLimit));
    EXPECT_EQ(lines.size(), 3);
}

TEST_F(GridExportFiles, ImportRefusesRowsBeyondWhatAGridTakesAndNamesTheCut) {
    for (const int extra : {3, 0}) {
        SCOPED_TRACE(extra);
        QByteArray bytes = "A;B;<CR>\r\n";
        for (int r = 1; r < kMaxGridFileRows + extra; ++r)
            bytes += QByteArray::number(r) + ";x;<CR>\r\n";
        writeAll(file("long.csv"), bytes);
        FlexGrid grid(2, 2);
        QStringList messages;
        EXPECT_TRUE(evaluator::importGridExportFile(grid, file("long.csv"), ";",
                                                    [&](const QString& t) { messages << t; }));
        EXPECT_EQ(grid.rows(), kMaxGridFileRows);
        EXPECT_EQ(grid.text(kMaxGridFileRows - 1, 0), QString::number(kMaxGridFileRows - 1));
        EXPECT_EQ(messages.last(), extra > 0
                                       ? QString("Import data to grid. The file holds more than 100000 rows; "
                                                 "rows after row 100000 not imported")
                                       : QString("Import data to grid, completed"));
    }
}

TEST_F(GridExportFiles, ImportCutsWideLinesAndKeepsTheGridForAMissingFile) {
    FlexGrid grid(2, 2);
    grid.setText(0, 0, "A");
    grid.setText(0, 1, "B");
    grid.setText(1, 0, "keep");
    QStringList messages;
    const auto record = [&](const QString& t) { messages << t; };
    EXPECT_FALSE(evaluator::importGridExportFile(grid, file("none.csv"), ";", record));
    EXPECT_EQ(grid.text(1, 0), "keep");
    EXPECT_EQ(grid.rows(), 2);

    writeAll(file("wide.csv"), "A;B;<CR>\r\n1;2;3;4;<CR>\r\n5;6;<CR>\r\n");
    messages.clear();
    EXPECT_TRUE(evaluator::importGridExportFile(grid, file("wide.csv"), ";", record));
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.text(1, 1), "2");
    EXPECT_EQ(grid.text(2, 0), "5");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains("cut at the last column")) << messages.last().toStdString();
}

class EvaluatorExportButtons : public ProgramFolderTest {
protected:
    ~EvaluatorExportButtons() override { Forms::destroyAll(); }
    ScopedScriptedDialogs dialogs;
    frmZZSignalEvaluator& se = Forms::get<frmZZSignalEvaluator>();
};

TEST_F(EvaluatorExportButtons, TheTradeLogExportKeepsTheDelimiterWordAndImportsBack) {
    QuintaroAnalysis& mf = *se.mainframe();
    mf.RWFTTradeLogExportDataDeliminator = "SEMICOLONE";
    fillTradeLog(se.MSFGRWFTLog);
    const FlexGrid written = se.MSFGRWFTLog;

    dialogs.answer(file("wft.csv"));
    se.cmdExportWFTL->click();
    EXPECT_EQ(mf.RWFTTradeLogExportDataDeliminator, "SEMICOLONE");
    EXPECT_EQ(se.lblUserMessageSE->text(), "Export Walk Forward Test Log calculation, completed");
    EXPECT_TRUE(se.cmdExportWFTL->isEnabled());
    EXPECT_EQ(lastDialog(dialogs).text, "Export Walk Forward Test Log, select file to save data");

    se.MSFGRWFTLog.setRows(1);
    mf.RWFTTradeLogExportDataDeliminator = "COMMA";
    dialogs.answer(file("wft.csv"));
    se.cmdRWFTImport->click();
    expectSameCells(written, se.MSFGRWFTLog);
}

TEST_F(EvaluatorExportButtons, ACancelledDialogWritesNothing) {
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    dialogs.cancel();
    se.cmdExportPoolLog->click();
    EXPECT_EQ(se.lblUserMessageSE->text(), "Export Pool Log, select file to save data");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
}

TEST_F(EvaluatorExportButtons, TheTrackerFileChoiceSetsTheSettingAndItsBox) {
    dialogs.answer(file("tracker.csv"));
    se.cmdRWFTSetTrackerFile->click();
    EXPECT_EQ(se.mainframe()->RWFTTrackerFile, file("tracker.csv"));
    auto* box = qobject_cast<QLineEdit*>(se.settingControl("txtRWFTTrackerFile"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), file("tracker.csv"));

    dialogs.cancel();
    se.cmdRWFTSetTrackerFile->click();
    EXPECT_EQ(se.mainframe()->RWFTTrackerFile, file("tracker.csv"));
}

// A log as the walk-forward writes it: two closed trades whose remarks hold both tracker prices
// joined by ";", a withdraw row and an open trade, dates in `dateFormat`.
void fillWrittenTradeLog(FlexGrid& log, const QString& dateFormat) {
    const auto put = [&log](int row, const char* header, const QString& text) {
        log.setText(row, log.findColumnByHeader(header), text);
    };
    const auto date = [&dateFormat](int y, int m, int d) {
        return vb::formatDate(vb::dateSerial(y, m, d), dateFormat);
    };
    const auto trade = [&](const QString& number, const QString& open, const QString& close,
                           const QString& status, const QString& remarks) {
        const int row = log.addRow();
        put(row, "Pos Number", number);
        put(row, "Trade Type", "Long");
        put(row, "Ticker", "SPY");
        put(row, "Open Pos Date", open);
        put(row, "Open Pos Price", "101.5");
        put(row, "Open Pos System", "MASTSLong6");
        put(row, "Trading Amount", "10000");
        put(row, "Quantity of Shares", "98");
        put(row, "Entry Comission in Pts", "11");
        put(row, "Entry Bill", "9958");
        put(row, "Trade Status", status);
        put(row, "Remarks", remarks);
        if (close.isEmpty()) return;
        put(row, "Close Pos Date", close);
        put(row, "Close Pos Price", "103");
        put(row, "Close Pos System", "MASTSLong6");
        put(row, "Gain Loss In Points", "-1.25");
        put(row, "Gain Loss In Procent", "-.01");
        put(row, "Transaction Date", vb::dateText(vb::dateSerial(2020, 1, 14)));
        put(row, "Account Balance", "9998.75");
    };
    trade("1", date(2020, 1, 2), date(2020, 1, 14), "Trade closed", "101.5; 103");
    trade("2", date(2020, 2, 3), date(2020, 2, 10), "Trade closed", " 0; 0");
    const int withdraw = log.addRow();
    put(withdraw, "Pos Number", "3");
    put(withdraw, "Transaction Date", vb::dateText(vb::dateSerial(2020, 2, 29)));
    put(withdraw, "Transaction Amount", "290");
    put(withdraw, "Account Balance", "487");
    trade("4", date(2020, 3, 2), QString(), "Trade open", "99.75");
}

TEST_F(EvaluatorExportButtons, AWrittenTradeLogImportsBackWholeWithEveryDelimiterWord) {
    QuintaroAnalysis& mf = *se.mainframe();
    const struct {
        const char* word;
        const char* delimiter;
        const char* dateFormat;
    } cases[] = {{"COMMA", ",", "YYYYMMDD"},
                 {"SEMICOLONE", ";", "YYYYMMDD"},
                 {"SEMICOLONE", ";", "dd/mm/yyyy"},
                 {"BLANKSPACE", " ", "YYYYMMDD"},
                 {"BLANKSPACE", " ", "yyyy mmm dd ddd"},
                 {"BLANKSPACE", " ", "ddd/dd/mmm/yyyy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.dateFormat);
        se.MSFGRWFTLog.setRows(1);
        fillWrittenTradeLog(se.MSFGRWFTLog, c.dateFormat);
        const FlexGrid written = se.MSFGRWFTLog;
        mf.RWFTTradeLogExportDataDeliminator = c.word;
        dialogs.answer(file("wft.csv"));
        se.cmdExportWFTL->click();
        // The file keeps its layout: every cell followed by the delimiter, nothing quoted.
        QStringList lines;
        ASSERT_TRUE(platform::readLines(file("wft.csv"), lines, platform::kListFileLimit));
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[0].startsWith(QString("Pos Number") + c.delimiter + "Trade Type" + c.delimiter));
        EXPECT_TRUE(lines[1].endsWith(QString("101.5; 103") + c.delimiter + "<CR>"))
            << lines[1].toStdString();

        se.MSFGRWFTLog.setRows(1);
        dialogs.answer(file("wft.csv"));
        se.cmdRWFTImport->click();
        expectSameCells(written, se.MSFGRWFTLog);
        EXPECT_EQ(se.lblUserMessageSE->text(), "Import data to grid, completed");
    }
}

} // namespace
