// The market viewer window over a real folder: Load Data fills the grid, a double click charts the
// row's file in the quick chart, the pelmoraInfo button searches its ticker.
#include "event_loop_runs.h"
#include "market_viewer_fixture.h"
#include "other_writer.h"
#include "platform/flex_grid_view.h"
#include "platform/status_line_label.h"
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "viewers/quick_chart/frm_pelmora_quick_chart.h"
#include "viewers/stock_info/frm_pelmora_info.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class MarketViewerWindowTest : public MarketViewerTest {
protected:
    MarketViewerWindowTest() {
        // The launcher's demo profile names the data folder; the window loads it at start.
        writeAll(file("DemoSavedSettingsVMV.csv"),
                 ("PelmoraMarketViewerHistoricDataFolder\r\n" + dataFolder() + "\r\n").toLatin1());
        writeAll(file("AutoLoadProfileVMV.csv"), (file("DemoSavedSettingsVMV.csv") + "\r\n").toLatin1());
        writeAll(file("DemoDescriptionData.csv"),
                 "Acme Corp,ACME,Tech,,,,,,,,,,\r\nBeta Inc,BETA,Tech,,,,,,,,,,\r\n");
        write("ACME.csv", priceFile(300, 50, 0.5));
        write("BETA.csv", priceFile(40, 90, -1));
        write("notes.txt", "no price file");
    }
    frmPelmoraMarketViewer& window() { return viewers::showMarketViewer(); }
    QPoint cellCentre(FlexGridView* view, int row, int col) {
        return view->visualRect(view->model()->index(row, col)).center();
    }
};

TEST_F(MarketViewerWindowTest, LoadDataFillsTheGridAndADoubleClickChartsTheRow) {
    frmPelmoraMarketViewer& w = window();
    w.resize(1200, 800);
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), "pelmoraMarketViewer");
    EXPECT_EQ(w.lblUserMessageVMV->text(), "Tip: Double Click on grid to start pelmoraQuickChart");
    EXPECT_EQ(w.txtPelmoraMarketViewerHistoricDataFolder->text(), dataFolder());
    EXPECT_EQ(w.txtSettingProfileVMV->text(), file("DemoSavedSettingsVMV.csv"));
    EXPECT_FALSE(w.cmdStopProcess->isEnabled());

    QTest::mouseClick(w.cmdLoadData, Qt::LeftButton);
    FlexGrid& grid = w.viewer.grid;
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.text(1, 0), "ACME.csv");
    EXPECT_EQ(grid.text(2, 0), "BETA.csv");
    EXPECT_EQ(w.lblUserMessageVMV->text(), "Loading Data, Process Completed");
    QApplication::processEvents();
    EXPECT_EQ(w.lblProgressInProzentVMV->text(), "Progress : 100%");
    EXPECT_TRUE(w.txtCompositeOutputMonitor->toPlainText().startsWith("Advancer :  1\nDecliner :  1\n"));
    EXPECT_TRUE(w.cmdLoadData->isEnabled());
    QApplication::processEvents();
    ASSERT_EQ(w.MSFGpelmoraMarketViewer->model()->rowCount(), 3);

    FlexGridView* view = w.MSFGpelmoraMarketViewer;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 2, 4));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 2, 4));
    ASSERT_TRUE(Forms::isLoaded<frmPelmoraQuickChart>());
    frmPelmoraQuickChart& chart = Forms::get<frmPelmoraQuickChart>();
    EXPECT_TRUE(chart.isVisible());
    EXPECT_EQ(chart.windowTitle(), "pelmoraQuickChart - " + dataFolder() + "BETA.csv");
    EXPECT_EQ(chart.chart.QuickChartDayCount, 40);
    EXPECT_EQ(grid.col(), 4);

    // The pelmoraInfo button searches the ticker of the row last clicked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 2));
    QTest::mouseClick(w.cmdStartTickerWithPelmoraInfo, Qt::LeftButton);
    ASSERT_TRUE(Forms::isLoaded<frmPelmoraInfo>());
    EXPECT_EQ(Forms::get<frmPelmoraInfo>().txtCompanyName->text(), "Acme Corp");
    EXPECT_EQ(grid.col(), 2);
}

TEST_F(MarketViewerWindowTest, HeaderDoubleClickSortsAndTheExtensionBoxFiltersTheList) {
    frmPelmoraMarketViewer& w = window();
    w.resize(1200, 800);
    w.viewer.LoadData();
    QApplication::processEvents();
    FlexGridView* view = w.MSFGpelmoraMarketViewer;
    // Ascending by "Close": BETA (51) before ACME (199.5).
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, 5));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, 5));
    EXPECT_EQ(w.viewer.grid.text(1, 0), "BETA.csv");
    EXPECT_EQ(w.viewer.SortDirectionFlag, -1);
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraQuickChart>());

    w.txtFileExtensionPelmoraMarketViewer->setEditText("*.txt");
    EXPECT_EQ(w.viewer.settings.fileExtension, "*.txt");
    EXPECT_EQ(w.viewer.fileList.names(), QStringList({"notes.txt"}));
    w.cmdLoadData->click();
    EXPECT_EQ(w.viewer.grid.rows(), 1);
    EXPECT_EQ(w.viewer.summary.BadFileCounter, 1);
}

TEST_F(MarketViewerWindowTest, TabClicksBeepAndShrinkingKeepsSizes) {
    frmPelmoraMarketViewer& w = window();
    w.resize(1200, 800);
    QApplication::processEvents();
    const auto beeps = platform::beepCount();
    QTest::mouseClick(w.SSTab1->tabBar(), Qt::LeftButton, {}, w.SSTab1->tabBar()->tabRect(1).center());
    EXPECT_GT(platform::beepCount(), beeps);
    const QSize tab = w.SSTab1->size();
    w.resize(1200, 220); // the tab control would get a negative height
    QApplication::processEvents();
    EXPECT_EQ(w.SSTab1->size(), tab);
}

// A scan and an export ended in their middle: the close box, or Close All from another window,
// stops the operation, an event loop pass meanwhile destroys nothing, and the window goes (or
// hides, for the close box) only after the operation has returned. The window's own Cancel and
// Close All are disabled while it runs, so their clicks change nothing.
TEST_F(MarketViewerWindowTest, EveryEndingStopsAScanOrAnExportAndClosesAfterIt) {
    for (int i = 0; i < 20; ++i)
        write(QStringLiteral("S%1.csv").arg(i, 2, 10, QLatin1Char('0')), priceFile(30));
    enum class End { CloseBox, CloseAllElsewhere, DisabledButtons };
    for (const bool exporting : {false, true}) {
        for (const End end : {End::CloseBox, End::CloseAllElsewhere, End::DisabledButtons}) {
            SCOPED_TRACE(testing::Message() << (exporting ? "export " : "scan ") << static_cast<int>(end));
            frmPelmoraMarketViewer& w = window();
            QPointer<frmPelmoraMarketViewer> alive = &w;
            if (exporting) {
                w.cmdLoadData->click();
                ASSERT_GT(w.viewer.grid.rows(), 10);
                w.viewer.settings.exportFileName = file("export.csv");
                QFile::remove(file("export.csv"));
            }
            int pumps = 0;
            w.viewer.pump = [&] {
                if (++pumps != 3) return;
                switch (end) {
                case End::CloseBox:
                    w.close();
                    break;
                case End::CloseAllElsewhere:
                    launcherServices().UnloadAllForms();
                    break;
                case End::DisabledButtons:
                    EXPECT_FALSE(w.cmdCancel->isEnabled());
                    EXPECT_FALSE(w.cmdCloseAllVMV->isEnabled());
                    w.cmdCancel->click();
                    w.cmdCloseAllVMV->click();
                    break;
                }
                eventLoopPass();
                EXPECT_TRUE(alive) << "destroyed under its own operation";
            };
            (exporting ? w.cmdExport : w.cmdLoadData)->click();
            ASSERT_GE(pumps, 3);
            const bool stopped = end != End::DisabledButtons;
            if (exporting) {
                EXPECT_EQ(QFile::exists(file("export.csv")), !stopped);
            } else {
                EXPECT_EQ(pumps, stopped ? 3 : 22); // 22 files: the two of the fixture and these twenty
            }
            eventLoopPass();
            switch (end) {
            case End::CloseBox:
                ASSERT_TRUE(alive);
                EXPECT_FALSE(w.isVisible());
                break;
            case End::CloseAllElsewhere:
                EXPECT_FALSE(alive);
                break;
            case End::DisabledButtons:
                ASSERT_TRUE(alive);
                EXPECT_TRUE(w.isVisible());
                break;
            }
            Forms::destroyAll();
        }
    }
}

// The folder the program was started from, set to an empty temporary folder for one test.
class StartFolder {
public:
    StartFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    ~StartFolder() { QDir::setCurrent(previous_); }
    QStringList entries() const {
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir folder_;
    QString previous_;
};

TEST_F(MarketViewerWindowTest, ExportAndImportWithoutAChosenFileAskForOneFirst) {
    StartFolder start;
    frmPelmoraMarketViewer& w = window();
    ASSERT_EQ(w.txtExportFileName->text(), "Specify");
    ASSERT_EQ(w.txtImportFileName->text(), "Specify");
    w.cmdLoadData->click();

    // The default name is no file: Export asks, and a cancel writes nothing anywhere.
    script.cancel();
    w.cmdExport->click();
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(dialogAt(script, 0).kind, "create");
    EXPECT_TRUE(dialogAt(script, 0).askBeforeReplacing);
    EXPECT_EQ(w.lblUserMessageVMV->text(), "No Export File Name Selected");
    EXPECT_TRUE(start.entries().isEmpty()) << start.entries().join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(file("Specify")));

    // A new name given in that dialog is taken and written.
    const QString target = file("breadth export.csv");
    script.answer(target);
    w.cmdExport->click();
    EXPECT_EQ(w.lblUserMessageVMV->text(), "Export Data, Process Completed");
    EXPECT_EQ(w.txtExportFileName->text(), target);
    EXPECT_TRUE(readAll(target).startsWith("Symbol,Date,"));

    // Import asks the same way; its dialog needs no question before an existing file.
    script.clear();
    script.answer(target);
    w.cmdImport->click();
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(dialogAt(script, 0).kind, "create");
    EXPECT_FALSE(dialogAt(script, 0).askBeforeReplacing);
    EXPECT_EQ(w.lblUserMessageVMV->text(), "Import Data, Process Completed");
    EXPECT_EQ(w.viewer.grid.rows(), 3);
    EXPECT_TRUE(start.entries().isEmpty());
}

TEST_F(MarketViewerWindowTest, ARelativeExportNameLiesInTheProgramFolder) {
    StartFolder start;
    writeAll(file("DemoSavedSettingsVMV.csv"),
             ("PelmoraMarketViewerHistoricDataFolder\r\n" + dataFolder() +
              "\r\nExportFileName\r\nbreadth.csv\r\nImportFileName\r\nbreadth.csv\r\n")
                 .toLatin1());
    frmPelmoraMarketViewer& w = window();
    ASSERT_EQ(w.txtExportFileName->text(), "breadth.csv");
    w.cmdLoadData->click();
    w.cmdExport->click();
    EXPECT_TRUE(script.calls().empty()) << "a chosen name needs no dialog";
    EXPECT_EQ(w.lblUserMessageVMV->text(), "Export Data, Process Completed");
    EXPECT_TRUE(QFile::exists(file("breadth.csv")));
    EXPECT_TRUE(start.entries().isEmpty());
    w.viewer.grid.setRows(1);
    w.cmdImport->click();
    EXPECT_EQ(w.viewer.grid.rows(), 3);
}

TEST_F(MarketViewerWindowTest, TheSetButtonsTakeANameOfNoFileYet) {
    frmPelmoraMarketViewer& w = window();
    const QString fresh = file("not yet.csv");
    script.answer(fresh).answer(fresh);
    w.cmdSetExportPathFileName->click();
    w.cmdSetImportPathFileName->click();
    ASSERT_EQ(script.calls().size(), 2u);
    EXPECT_EQ(dialogAt(script, 0).kind, "create");
    EXPECT_EQ(dialogAt(script, 0).text, "Select Export File Name");
    EXPECT_TRUE(dialogAt(script, 0).askBeforeReplacing);
    EXPECT_EQ(dialogAt(script, 1).kind, "create");
    EXPECT_EQ(dialogAt(script, 1).text, "Select Import File Name");
    EXPECT_FALSE(dialogAt(script, 1).askBeforeReplacing);
    EXPECT_EQ(w.txtExportFileName->text(), fresh);
    EXPECT_EQ(w.txtImportFileName->text(), fresh);
}

// An import, a ranking and a rank reset ended in their middle. The import lets events through after
// every row; the close box, the window's own Cancel and Close All (enabled while it ranks, disabled
// while it imports) and Close All from another window stop the task, an event loop pass meanwhile
// destroys nothing, and the window goes (or hides, for the close box) once the task has returned.
TEST_F(MarketViewerWindowTest, EveryEndingStopsAnImportOrARankingAndClosesAfterIt) {
    for (int i = 0; i < 20; ++i)
        write(QStringLiteral("S%1.csv").arg(i, 2, 10, QLatin1Char('0')), priceFile(30));
    struct Task {
        const char* name;
        QPushButton* frmPelmoraMarketViewer::*button;
        bool ownEndingsEnabled;
    };
    const Task tasks[] = {{"import", &frmPelmoraMarketViewer::cmdImport, false},
                          {"rank", &frmPelmoraMarketViewer::cmdRank, true},
                          {"reset rank", &frmPelmoraMarketViewer::cmdRankReset, true}};
    const QString elsewhere = QStringLiteral("Close All elsewhere");
    for (const Task& task : tasks) {
        for (const QString& control :
             {QStringLiteral("cmdCancel"), QStringLiteral("cmdCloseAllVMV"), QString(), elsewhere}) {
            SCOPED_TRACE(std::string(task.name) + " ended by " +
                         (control.isEmpty() ? std::string("close box") : control.toStdString()));
            frmPelmoraMarketViewer& w = window();
            QPointer<frmPelmoraMarketViewer> alive = &w;
            w.cmdLoadData->click();
            const int rows = w.viewer.grid.rows();
            ASSERT_EQ(rows, 23);
            w.viewer.settings.exportFileName = file("grid.csv");
            w.cmdExport->click();
            w.viewer.settings.importFileName = file("grid.csv");
            w.viewer.grid.setText(rows - 1, kMarketViewerRankColumn, QStringLiteral("7"));
            const bool ownButton = !control.isEmpty() && control != elsewhere;
            const bool stopped = !ownButton || task.ownEndingsEnabled;
            int pumps = 0;
            w.viewer.pump = [&] {
                if (++pumps != 3) return;
                EXPECT_TRUE(w.guard.running());
                if (control == elsewhere)
                    launcherServices().UnloadAllForms();
                else
                    ASSERT_TRUE(endWindowBy(&w, control));
                eventLoopPass();
                EXPECT_TRUE(alive) << "destroyed under its own task";
            };
            (w.*task.button)->click();
            ASSERT_GE(pumps, 3) << "no events let through";
            EXPECT_EQ(pumps < rows - 2, stopped) << pumps;
            if (task.name == std::string("import")) {
                EXPECT_EQ(w.viewer.message,
                          stopped ? "Import Data, Process Aborted" : "Import Data, Process Completed");
            } else {
                EXPECT_EQ(w.viewer.grid.text(rows - 1, kMarketViewerRankColumn) == "7", stopped)
                    << "the last row's rank";
                EXPECT_TRUE(w.cmdRank->isEnabled());
            }
            eventLoopPass();
            if (control.isEmpty()) {
                ASSERT_TRUE(alive);
                EXPECT_FALSE(w.isVisible());
            } else if (stopped) {
                EXPECT_FALSE(alive);
            } else {
                ASSERT_TRUE(alive);
                EXPECT_TRUE(w.isVisible());
            }
            Forms::destroyAll();
        }
    }
}

// Close All clicked while Save Settings waits for another writer of the profile: the window is
// hidden at once and goes once the save has returned; the save, let through once the other writer
// has finished, writes the profile whole.
TEST_F(MarketViewerWindowTest, CloseAllDuringASaveThatWaitsForAnotherWriterClosesTheWindowAfterIt) {
    frmPelmoraMarketViewer& w = window();
    const QPointer<frmPelmoraMarketViewer> alive = &w;
    const ScopedOtherWriterPatience patience(std::chrono::minutes(2));
    OtherWriter other(file("profile.csv"));
    ASSERT_TRUE(other.locked());
    script.answer(file("profile.csv"));
    bool hiddenAndAlive = false;
    {
        const QueuedIntoWork closeAll(
            [alive] {
                if (alive) alive->cmdCloseAllVMV->click();
            },
            [&] {
                hiddenAndAlive = alive && !alive->isVisible();
                other.release();
            });
        QTest::mouseClick(w.cmdSaveSettingsVMV, Qt::LeftButton);
        EXPECT_TRUE(closeAll.done()) << "Close All did not come during the save";
    }
    EXPECT_TRUE(hiddenAndAlive) << "the window was deleted under its save";
    QStringList lines;
    ASSERT_TRUE(platform::readLines(file("profile.csv"), lines, platform::kListFileLimit));
    EXPECT_EQ(lines.value(0), "PelmoraMarketViewerHistoricDataFolder");
    EXPECT_EQ(lines.value(1), dataFolder());
    eventLoopPass();
    EXPECT_FALSE(alive);
}
} // namespace
