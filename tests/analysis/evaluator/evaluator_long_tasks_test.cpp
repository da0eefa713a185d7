// The long tasks of the signal evaluator and the focus list ended by the windows' own controls or by
// a Close All elsewhere while they run: the task stops, an event loop pass in its middle destroys
// nothing, a second start meanwhile is refused, and the window goes once the task has returned.
#include "analysis/control/go_control.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "common/central_calculation.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

namespace {

// The ending controls of a window: its own buttons, the close box (empty), and the Close All of
// another window (the result filter's).
const QString kCloseAllElsewhere = QStringLiteral("Close All elsewhere");

void endBy(QWidget* window, const QString& control) {
    if (control == kCloseAllElsewhere) {
        Forms::get<zzFrmFilter>().cmdCloseAll->click();
        return;
    }
    ASSERT_TRUE(endWindowBy(window, control));
}

// A grid with `rows` data rows below its header, every cell holding text.
void fillRows(FlexGrid& grid, int rows) {
    grid.setRows(rows + 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < grid.cols(); ++c)
            grid.setText(r, c, QStringLiteral("%1").arg(r * 100 + c));
}

class EvaluatorLongTasks : public ProgramFolderTest {
protected:
    ~EvaluatorLongTasks() override { Forms::destroyAll(); }
    ScopedScriptedDialogs dialogs;
};

// A long task of the signal evaluator: how it starts, and at which pump it is in its loop.
struct EvaluatorTask {
    const char* name;
    std::function<void(frmZZSignalEvaluator&)> start;
    // The file it writes (empty for a task that writes none); an ended export writes nothing.
    const char* writes;
    // True at the pumps inside its row loop; a task without one is ended at its first pump.
    std::function<bool(frmZZSignalEvaluator&)> inLoop;
};

bool barMoved(frmZZSignalEvaluator& se) {
    return se.pbProgressBarSE->value() >= 10;
}
bool ccBarMoved(frmZZSignalEvaluator&) {
    return centralCalculation().progress() >= 10;
}
bool firstPump(frmZZSignalEvaluator&) {
    return true;
}

const EvaluatorTask kEvaluatorTasks[] = {
    {"pool export", [](frmZZSignalEvaluator& se) { se.cmdExportPoolLog->click(); }, "pool.csv", barMoved},
    {"result export", [](frmZZSignalEvaluator& se) { se.cmdExportPossibilityLog->click(); }, "result.csv",
     barMoved},
    {"statistic export", [](frmZZSignalEvaluator& se) { se.cmdExportRWFTStatisticLog->click(); }, "stat.csv",
     barMoved},
    {"saving account export", [](frmZZSignalEvaluator& se) { se.cmdExportRWFTSavingAccount->click(); },
     "saving.csv", barMoved},
    {"trade log export", [](frmZZSignalEvaluator& se) { se.cmdExportWFTL->click(); }, "log.csv", barMoved},
    {"trade log export at its first text", [](frmZZSignalEvaluator& se) { se.cmdExportWFTL->click(); },
     "log.csv",
     [](frmZZSignalEvaluator& se) {
         return se.lblUserMessageSE->text() == "Export Walk Forward Test Log calculation ...";
     }},
    {"historic daily analysis export",
     [](frmZZSignalEvaluator& se) { se.cmdExportMSFGHistoricDailyAnalysisLog->click(); }, "daily.csv",
     barMoved},
    {"fact sheet export", [](frmZZSignalEvaluator& se) { se.cmdExportGeneralStatisticToFile->click(); },
     "sheet.csv", ccBarMoved},
    {"rank", [](frmZZSignalEvaluator& se) { se.cmdRank->click(); }, "", barMoved},
    {"reset rank", [](frmZZSignalEvaluator& se) { se.cmdRankReset->click(); }, "", barMoved},
    {"trade log import", [](frmZZSignalEvaluator& se) { se.cmdRWFTImport->click(); }, "", firstPump},
    {"fact sheet", [](frmZZSignalEvaluator& se) { se.cmdCalculateStatistic->click(); }, "", firstPump},
    {"header sort", [](frmZZSignalEvaluator& se) { se.MSFGSignalEvaluator_DblClick(0, 2); }, "", firstPump},
};

TEST_F(EvaluatorLongTasks, EveryEndingStopsEveryTaskOfTheSignalEvaluatorAndClosesAfterIt) {
    const QString importFile = file("import.csv");
    writeAll(importFile, "Trade Type,Ticker,<CR>\r\nLong,AAA,<CR>\r\n");
    for (const EvaluatorTask& task : kEvaluatorTasks) {
        for (const QString& control : {QStringLiteral("cmdCancelThisModule"), QStringLiteral("cmdCloseAll"),
                                       QString(), kCloseAllElsewhere}) {
            SCOPED_TRACE(std::string(task.name) + " ended by " +
                         (control.isEmpty() ? std::string("close box") : control.toStdString()));
            frmZZMainframe& mf = Forms::get<frmZZMainframe>();
            frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
            se.show();
            for (FlexGrid* grid :
                 {&se.MSFGPool, &se.MSFGSignalEvaluator, &se.MSFGRWFTStatistic, &se.MSFGRWFTSavingAccount,
                  &se.MSFGRWFTLog, &se.MSFGHistoricDailyAnalysis, &se.MSFGGenerelStatistic})
                fillRows(*grid, 60);
            const int rankColumn = se.MSFGSignalEvaluator.findColumnByHeader(QStringLiteral("Rank"));
            ASSERT_GE(rankColumn, 0);
            se.pbProgressBarSE->setValue(0);
            centralCalculation().setProgress(0);
            const QString target = QString::fromLatin1(task.writes).isEmpty() ? QString() : file(task.writes);
            dialogs.clear();
            if (!target.isEmpty()) dialogs.answer(target);
            if (QString(task.name) == "trade log import") dialogs.answer(importFile);
            QPointer<frmZZSignalEvaluator> alive = &se;
            QString refusal;
            const ActAtPump ending([&] { return alive && task.inLoop(*alive); },
                                   [&] {
                                       EXPECT_TRUE(se.guard.running());
                                       endBy(&se, control);
                                       eventLoopPass();
                                       ASSERT_TRUE(alive) << "destroyed under its own task";
                                       // A second start meanwhile is refused.
                                       se.cmdRank->setEnabled(true);
                                       se.cmdRank->click();
                                       refusal = se.lblUserMessageSE->text();
                                   });
            task.start(se);
            ASSERT_TRUE(ending.done());
            EXPECT_EQ(refusal, "The signal evaluator is busy. Wait until its task has completed.");
            if (!target.isEmpty()) {
                EXPECT_FALSE(QFile::exists(target)) << "an ended export wrote its file";
            }
            if (QString(task.name).endsWith("rank")) {
                EXPECT_EQ(se.MSFGSignalEvaluator.text(60, rankColumn),
                          QStringLiteral("%1").arg(6000 + rankColumn))
                    << "the ranking went on to the end";
            }
            eventLoopPass();
            EXPECT_FALSE(alive) << "the window stayed";
            EXPECT_FALSE(Forms::isLoaded<frmZZSignalEvaluator>());
            Forms::destroyAll();
        }
    }
}

// The analysis run's own ranking writes the evaluator's grid while the evaluator's ending controls
// can be clicked: the grid outlives the window until the run has returned, and the window goes.
TEST_F(EvaluatorLongTasks, EveryEndingOfTheEvaluatorDuringTheRunsRankingLeavesTheRunItsGrid) {
    const QString data = folder.path() + "/data";
    QDir().mkpath(data);
    writeAll(data + "/AAA.csv", wavyPriceFile(160, 0.5));
    writeAll(data + "/BBB.csv", wavyPriceFile(160, 1.5));
    for (const QString& control : {QStringLiteral("cmdCancelThisModule"), QStringLiteral("cmdCloseAll"),
                                   QString(), kCloseAllElsewhere}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        frmZZMainframe& mf = Forms::get<frmZZMainframe>();
        mf.HistoricDataFolderVSQT = data + "/";
        mf.fileListerBox.setPath(data);
        mf.SMAStaticTradingSystemOnOff = 1;
        mf.UserControlledSortAndRankMasterOnOff = 1;
        frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
        se.show();
        QPointer<frmZZSignalEvaluator> alive = &se;
        QPointer<frmZZMainframe> analysis = &mf;
        const ActAtPump ending(
            [&] { return alive && alive->lblUserMessageSE->text().startsWith("Reseting R-Row : "); },
            [&] {
                endBy(&se, control);
                eventLoopPass();
            });
        mainframe::GoForAllMainControl(mf);
        ASSERT_TRUE(ending.done());
        ASSERT_TRUE(analysis) << "the analysis window went under its run";
        eventLoopPass();
        EXPECT_FALSE(alive) << "the evaluator stayed";
        Forms::destroyAll();
    }
}

// A long task of the focus list, ended at its fifth pump: inside its row loop, or inside the first
// file of an analysis started from the list.
struct FocusListTask {
    const char* name;
    std::function<void(frmZZFocusList&)> start;
    const char* writes;
    bool rowLoop; // false for an analysis run, which lets events through far more often
};

const FocusListTask kFocusListTasks[] = {
    {"rank", [](frmZZFocusList& fl) { fl.cmdRank->click(); }, "", true},
    {"reset rank", [](frmZZFocusList& fl) { fl.cmdRankReset->click(); }, "", true},
    {"export", [](frmZZFocusList& fl) { fl.cmdExportFocusList->click(); }, "focus.csv", true},
    {"analysis of a row", [](frmZZFocusList& fl) { fl.MSFGFocusList_DblClick(1, 3); }, "", false},
    {"GO for all", [](frmZZFocusList& fl) { fl.cmdFLGoForAll->click(); }, "", false},
};

TEST_F(EvaluatorLongTasks, EveryEndingStopsEveryTaskOfTheFocusListAndClosesAfterIt) {
    const QString data = folder.path() + "/data";
    QDir().mkpath(data);
    for (const char* name : {"AAA.csv", "BBB.csv", "CCC.csv"})
        writeAll(data + "/" + name, wavyPriceFile(60, 0.5));
    for (const FocusListTask& task : kFocusListTasks) {
        for (const QString& control : {QStringLiteral("cmdCloseFocusList"), kCloseAllElsewhere, QString()}) {
            SCOPED_TRACE(std::string(task.name) + " ended by " +
                         (control.isEmpty() ? std::string("close box") : control.toStdString()));
            frmZZMainframe& mf = Forms::get<frmZZMainframe>();
            mf.HistoricDataFolderVSQT = data + "/";
            mf.fileListerBox.setPath(data);
            QStringList shown;
            QObject::connect(&mf, &frmZZMainframe::messageShown, [&shown](const QString& t) { shown << t; });
            frmZZFocusList& fl = focusListOf(mf);
            fl.show();
            fillRows(fl.MSFGFocusList, 60);
            fl.MSFGFocusList.setText(1, 0, "AAA");
            const QString target = QString::fromLatin1(task.writes).isEmpty() ? QString() : file(task.writes);
            if (!target.isEmpty()) fl.setExportFileName(target);
            QPointer<frmZZFocusList> alive = &fl;
            QString refusal;
            const ActAtPump ending(5, [&] {
                EXPECT_TRUE(fl.guard.running());
                endBy(&fl, control);
                eventLoopPass();
                ASSERT_TRUE(alive) << "destroyed under its own task";
                fl.cmdRank->setEnabled(true);
                fl.cmdRank->click();
                refusal = fl.lblUserMsgFocusList->text();
            });
            task.start(fl);
            ASSERT_TRUE(ending.done());
            EXPECT_EQ(refusal, "The focus list is busy. Wait until its task has completed.");
            if (task.rowLoop) {
                EXPECT_LT(ending.pumps(), 30) << "the task went on to the end";
            }
            if (!target.isEmpty()) {
                EXPECT_FALSE(QFile::exists(target)) << "an ended export wrote its file";
            }
            if (QString(task.name) == "analysis of a row") {
                EXPECT_EQ(mf.aFileName, "AAA.csv");
            }
            if (QString(task.name) == "GO for all") {
                EXPECT_TRUE(shown.contains(mainframe::batchStoppedText(1, 3))) << "the batch went on";
            }
            expectEndedAfterRun(alive, control);
            Forms::destroyAll();
        }
    }
}

} // namespace
