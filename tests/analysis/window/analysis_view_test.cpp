// The analysis window as a view of its analysis object: what the object reports reaches the
// window's widgets, the evaluator window shows the object's data and loads it afresh after an
// unload, and a headless object runs a file to the same grids and picture as the window does.
#include "analysis/control/go_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <cmath>

namespace {

// 400 weekdays from 4 January 2021 whose closes swing, so the average systems trade.
QByteArray swingingPriceFile() {
    // Each bar is built around a close made of two sine waves about 100, rounded half-even to two
    // places; at i = 0 both sines are 0, so the first close is 100.00. The last value grows by one
    // per bar, from 1000.
    return weekdayPriceFile("SYM", weekdaysFrom(vb::dateSerial(2021, 1, 4), 400), [](int i) {
        const double close = vb::roundHalfEven(100 + 8 * std::sin(i / 6.0) + 3 * std::sin(i / 2.3), 2);
        return PriceBar{close - 0.3, close + 1, close - 1, close, 1000.0 + i};
    });
}

// Cells are joined by tabs and rows end in a newline, so a 2×2 grid of a, b / c, d gives
// "a\tb\nc\td\n". Two grids then compare as one byte array, and a failure prints both tables
// whole.
QByteArray gridText(const FlexGrid& grid) {
    QByteArray out;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            out += grid.text(r, c).toUtf8() + (c + 1 < grid.cols() ? "\t" : "\n");
    return out;
}

class AnalysisView : public ProgramFolderTest {
protected:
    AnalysisView() {
        data = folder.path() + "/data";
        QDir().mkpath(data);
        writeAll(data + "/SYM.csv", swingingPriceFile());
    }
    // Every form is destroyed after each test, so the next test's Forms::get builds a new window
    // rather than reusing one that holds this test's settings.
    ~AnalysisView() override { Forms::destroyAll(); }

    // The settings of both runs: the average systems with their signals drawn, the whole file.
    void prepare(QuintaroAnalysis& a) {
        a.HistoricDataFolderVSQT = data + "/";
        a.fileListerBox.setPath(data);
        a.aFileName = "SYM.csv";
        a.PeriodenToAnalyseOnOff = 0;
        a.SMAStaticTradingSystemOnOff = 1;
        a.DrawMovingAverageSimpleSTSSignalOnOff = 1;
        a.TypicalPriceChartIndicatorOnOff = 1;
    }

    ScopedScriptedDialogs dialogs;
    QString data;
};

TEST_F(AnalysisView, AHeadlessRunGivesTheGridsAndPictureOfTheWindowsRun) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    prepare(mf);
    mainframe::GoForOneMainControl(mf, data + "/SYM.csv");

    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> headless = headlessAnalysis(reporter);
    prepare(*headless);
    // The headless object sends its messages to the recording reporter, which is what the last
    // assertion reads.
    mainframe::GoForOneMainControl(*headless, data + "/SYM.csv");

    const EvaluatorGrids& shown = evaluation::evaluatorOf(mf);
    const EvaluatorGrids& alone = evaluation::evaluatorOf(*headless);
    // With one row the grid holds only its header, as the evaluator test below shows, so this
    // stops the equality checks passing on two empty results.
    ASSERT_GT(shown.MSFGSignalEvaluator.rows(), 1) << "the run should write result rows";
    EXPECT_EQ(gridText(alone.MSFGSignalEvaluator), gridText(shown.MSFGSignalEvaluator));
    EXPECT_EQ(gridText(alone.MSFGPool), gridText(shown.MSFGPool));
    EXPECT_EQ(headless->ScreenMain.image(), mf.ScreenMain.image());
    EXPECT_EQ(headless->ScreenIndicator2.image(), mf.ScreenIndicator2.image());
    EXPECT_EQ(headless->valueLabel(ValueLabel::IndicatorValue1).text,
              mf.valueLabel(ValueLabel::IndicatorValue1).text);
    EXPECT_TRUE(reporter.shown.contains("Main Control calculation, Completed.\r\nSystem Ready."));
}

TEST_F(AnalysisView, TheWindowShowsWhatTheObjectReports) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    // The calls go through the analysis interface, so they show that reports made through the base
    // reach the window's widgets.
    QuintaroAnalysis& analysis = mf;
    analysis.showValueLabel(ValueLabel::IndicatorValue2, "STDLowKToTP  :  3");
    EXPECT_EQ(mf.lblIndicatorValue2->text(), "STDLowKToTP  :  3");
    EXPECT_FALSE(mf.lblIndicatorValue2->isHidden());
    analysis.setValueLabelVisible(ValueLabel::IndicatorValue2, false);
    EXPECT_TRUE(mf.lblIndicatorValue2->isHidden());

    analysis.setCaption("Quintaro - SYM.csv");
    EXPECT_EQ(mf.windowTitle(), "Quintaro - SYM.csv");

    // One call sets both bars: the test reads the maximum on HScroll1 and the page step on
    // HScroll2.
    analysis.setChartScroll(400, 20);
    EXPECT_EQ(mf.HScroll1->maximum(), 400);
    EXPECT_EQ(mf.HScroll2->pageStep(), 20);
}

TEST_F(AnalysisView, TheEvaluatorWindowShowsTheObjectsDataAndLoadsItAfreshAfterAnUnload) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    EvaluatorGrids& grids = evaluation::evaluatorOf(mf);
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    EXPECT_EQ(&se.MSFGRWFTLog, &grids.MSFGRWFTLog) << "the window's first load is the data's load";
    // Four rows and an "x" in row 2 mark the data, so a fresh load can be told apart from this
    // one.
    grids.MSFGRWFTLog.setRows(4);
    grids.MSFGRWFTLog.setText(2, 0, "x");

    Forms::unload<frmZZSignalEvaluator>();
    EXPECT_EQ(mf.evaluatorData(), &grids) << "the data goes with the window, not before";
    // The unload only schedules the window's deletion; the data stays reachable until deferred
    // deletes are processed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mf.evaluatorData(), nullptr);

    // The evaluator window has been deleted, so this use loads it again and returns its new grids:
    // one header row, with none of the marked rows left.
    EvaluatorGrids& again = evaluation::evaluatorOf(mf);
    EXPECT_TRUE(Forms::isLoaded<frmZZSignalEvaluator>()) << "a use loads the evaluator window again";
    EXPECT_EQ(again.MSFGRWFTLog.rows(), 1);
    EXPECT_EQ(again.MSFGRWFTLog.text(0, 0), "Pos Number");
    EXPECT_EQ(&Forms::get<frmZZSignalEvaluator>().MSFGRWFTLog, &again.MSFGRWFTLog);
}

} // namespace
