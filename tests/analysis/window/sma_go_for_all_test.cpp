#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QAction>
#include <QDir>
#include <QPointer>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

class SmaGoForAll : public ProgramFolderTest {
protected:
    SmaGoForAll() {
        dataFolder = folder.path() + "/data";
        QDir().mkpath(dataFolder);
        for (int f = 0; f < 3; ++f)
            writeAll(dataFolder + "/" + names[f], wavyPriceFile(300, f));
        mf = &Forms::get<frmZZMainframe>();
        mf->HistoricDataFolderVSQT = dataFolder + "/";
        mf->fileListerBox.setPath(dataFolder);
        mf->SMAStaticTradingSystemOnOff = 1;
        mf->WritePoolLogOnOff = 1;
        mf->ContinousTradingLogDisplayOnOff = 1;
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& t) { onMessage(t); });
    }
    ~SmaGoForAll() override { Forms::destroyAll(); }

    void onMessage(const QString& text) {
        shown << text;
        frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
        if (text.startsWith("Main Control calculation, Completed.")) {
            // What the grids hold when a file's run ends: "ticker system" per row.
            QStringList rows, poolRows;
            for (int r = 1; r < se.MSFGSignalEvaluator.rows(); ++r)
                rows << cell(se.MSFGSignalEvaluator, r, "Ticker") + " " +
                            cell(se.MSFGSignalEvaluator, r, "SystemName");
            for (int r = 1; r < se.MSFGPool.rows(); ++r)
                poolRows << cell(se.MSFGPool, r, "Ticker");
            resultsPerFile[mf->aFileName] = rows;
            poolPerFile[mf->aFileName] = poolRows;
        }
        // A click on a ticker cell while the second file is analysed.
        if (!clicked && mf->aFileName == names[1] && text == "SMASTSGPExeLong1a calculation ...") {
            clicked = true;
            se.MSFGSignalEvaluator.setRow(1);
            se.MSFGSignalEvaluator.setCol(0);
            se.MSFGSignalEvaluator_Click();
            fileAfterClick = mf->aFileName;
        }
    }
    static QString cell(const FlexGrid& g, int row, const char* header) {
        return g.text(row, g.findColumnByHeader(QLatin1String(header)));
    }

    ScopedScriptedDialogs dialogs;
    const QString names[3] = {"AAA.csv", "BBB.csv", "CCC.csv"};
    QString dataFolder;
    frmZZMainframe* mf = nullptr;
    QStringList shown;
    std::map<QString, QStringList> resultsPerFile, poolPerFile;
    bool clicked = false;
    QString fileAfterClick;
};

TEST_F(SmaGoForAll, FillsPoolAndResultsPerFileAndRanksAfterTheLast) {
    mainframe::GoForAllMainControl(*mf);

    const QStringList systems = {"SMASTSLong4FTS3PSp2", "SMASTSGPExeLong1a", "SMASTSGPExeLong1b",
                                 "SMASTSGPExeLong1c", "SMASTSGPLong20050912"};
    for (const QString& file : names) {
        QStringList expected;
        for (const QString& s : systems)
            expected << file + " " + s;
        const QStringList& rows = resultsPerFile[file];
        // The last file's rows are ranked before its run ends, so compare them as a set.
        QStringList sorted = rows;
        sorted.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        EXPECT_EQ(sorted, sortedExpected) << file.toStdString();
        if (file != names[2]) {
            EXPECT_EQ(rows, expected) << file.toStdString();
        }
        EXPECT_EQ(poolPerFile[file], QStringList(5, file)) << file.toStdString();
    }

    // After the last file: its five rows, each with a score, best (smallest) first.
    FlexGrid& results = signalEvaluatorOf(*mf).MSFGSignalEvaluator;
    ASSERT_EQ(results.rows(), 6);
    double previous = 0;
    for (int r = 1; r < results.rows(); ++r) {
        const QString rank = cell(results, r, "Rank");
        ASSERT_TRUE(vb::isNumeric(rank)) << r;
        EXPECT_GE(vb::val(rank), previous);
        EXPECT_GE(vb::val(rank), 8); // eight columns rank by default, each adding at least 1
        previous = vb::val(rank);
    }

    // The continuous trading log shows the last system's days of the last file.
    FlexGrid& log = signalEvaluatorOf(*mf).MSFGContinouseTradingLog;
    ASSERT_EQ(log.rows(), 301);
    EXPECT_EQ(log.text(300, 1), "CCC.csv");
    EXPECT_EQ(log.text(300, 16), "SMASTSGPLong20050912");
}

TEST_F(SmaGoForAll, TickerClickDuringTheBatchIsRefused) {
    mainframe::GoForAllMainControl(*mf);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(fileAfterClick, names[1]);
    EXPECT_TRUE(shown.contains(mainframe::runRefusedText()));
    // Each file's rows are its own.
    for (const QString& row : resultsPerFile[names[1]])
        EXPECT_TRUE(row.startsWith(names[1])) << row.toStdString();
}

// The exits, the close box and Close All of another window during a batch: the batch stops after
// the file in hand, an event loop pass in its middle destroys nothing, and the window goes (or
// hides, for the close box) only after the run has returned.
TEST_F(SmaGoForAll, EveryEndingStopsTheBatchAndClosesAfterIt) {
    Forms::destroyAll();
    enum class End { Exit, ExitAll, CloseBox, CloseAllElsewhere };
    for (const End end : {End::Exit, End::ExitAll, End::CloseBox, End::CloseAllElsewhere}) {
        SCOPED_TRACE(static_cast<int>(end));
        frmZZMainframe& w = Forms::get<frmZZMainframe>();
        w.show();
        QPointer<frmZZMainframe> alive = &w;
        w.HistoricDataFolderVSQT = dataFolder + "/";
        w.fileListerBox.setPath(dataFolder);
        w.SMAStaticTradingSystemOnOff = 1;
        int completed = 0;
        bool ended = false;
        QObject::connect(&w, &frmZZMainframe::messageShown, &w, [&](const QString& text) {
            if (text.startsWith("Main Control calculation, Completed.")) ++completed;
            if (ended || w.aFileName != names[0] || text != "SMASTSGPExeLong1a calculation ...") return;
            ended = true;
            switch (end) {
            case End::Exit:
                w.mExit->trigger();
                break;
            case End::ExitAll:
                w.mExitAllModules->trigger();
                break;
            case End::CloseBox:
                w.close();
                break;
            case End::CloseAllElsewhere:
                launcherServices().UnloadAllForms();
                break;
            }
            eventLoopPass();
            EXPECT_TRUE(alive) << "destroyed under its own run";
            EXPECT_TRUE(w.isVisible());
        });
        mainframe::GoForAllMainControl(w);
        ASSERT_TRUE(ended);
        EXPECT_EQ(completed, 1) << "the batch went on after the file in hand";
        eventLoopPass();
        if (end == End::CloseBox) {
            ASSERT_TRUE(alive);
            EXPECT_FALSE(w.isVisible());
        } else {
            EXPECT_FALSE(alive);
        }
        Forms::destroyAll();
    }
}

} // namespace
