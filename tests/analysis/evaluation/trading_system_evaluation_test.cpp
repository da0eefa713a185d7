#include "analysis/evaluation/back_test.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/trading_system_evaluation.h"
#include "analysis/evaluation/trading_system_table.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include "wide_registers.h"
#include <QStringList>
#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A headless analysis object with 20 days and one trade (in on day 4 at 50, out on day 8 at 55).
class EvaluationRun : public ProgramFolderTest {
protected:
    EvaluationRun() {
        mf->PeriodenCounter = 20;
        mf->aFileName = "XYZ.csv";
        for (int d = 1; d <= 20; ++d) {
            mf->DatumK[d] = vb::dateSerial(2021, 3, d);
            mf->OpenK[d] = mf->HighK[d] = mf->LowK[d] = mf->CloseK[d] = 40 + d;
            mf->VolumeK[d] = 500;
        }
        mf->OpenK[4] = 50;
        mf->OpenK[8] = 55;
        mainframe::SignalArrays& a = mf->signalArrays;
        a.clear();
        a.OpenLongBuySignal.set(3);
        a.OpenLongBuyExecute.set(4);
        a.CloseLongSellSignal.set(7);
        a.CloseLongSellExecute.set(8);
    }
    EvaluatorGrids& se() { return evaluation::evaluatorOf(*mf); }
    static QString cell(const FlexGrid& g, int row, const char* header) {
        return g.text(row, g.findColumnByHeader(QLatin1String(header)));
    }
    qsizetype indexOf(const char* text) const { return shown.indexOf(QLatin1String(text)); }
    // The equity line's labels as a window reads them.
    const LabelText& endValue() const { return mf->valueLabel(ValueLabel::Screen3Label1); }
    const LabelText& buyAndHold() const { return mf->valueLabel(ValueLabel::Screen3Label2); }

    ScopedScriptedDialogs dialogs;
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QuintaroAnalysis* mf = analysis.get();
    QStringList& shown = reporter.shown;
};

TEST_F(EvaluationRun, WritesTheResultRowAndThePositionStatus) {
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_TRUE(mf->signalArrays.LongPositionStatus.holds(4, u"HoldLongPosition"));
    EXPECT_TRUE(mf->signalArrays.LongPositionStatus.holds(8, u"HoldLongPosition"));
    EXPECT_TRUE(mf->signalArrays.LongPositionStatus.holds(9, u"NoLongPosition"));
    FlexGrid& results = se().MSFGSignalEvaluator;
    ASSERT_EQ(results.rows(), 2);
    EXPECT_EQ(cell(results, 1, "Ticker"), "XYZ.csv");
    EXPECT_EQ(cell(results, 1, "SystemName"), "Sys1");
    // 2000 shares: 2000 x 55 - 11 - (11 + 2000 x 50) = 9978 points.
    EXPECT_EQ(cell(results, 1, "StartCapitalGainLossResult"), " 109978");
    EXPECT_EQ(cell(results, 1, "SignalDate"), "20210320");
    EXPECT_EQ(cell(results, 1, "Rank"), "");
    // The pool is off by default.
    EXPECT_EQ(se().MSFGPool.rows(), 1);
    EXPECT_NE(indexOf("Trading System Performance Analysis calculation ..."), -1);
    EXPECT_LT(indexOf("Trading System Performance Analysis calculation ..."),
              indexOf("Trading System Performance Analysis calculation, completed"));
}

// A system's rules run many library routines (logarithms, copies): they start with the wide registers
// cleared, whatever ran before them.
TEST_F(EvaluationRun, ASystemsRulesStartWithTheWideRegistersCleared) {
    if (!platform::upperVectorStateKnown()) GTEST_SKIP() << "the processor does not tell the state";
    for (int run = 0; run < 2; ++run) { // the texts made, then kept
        bool inUse = true;
        test_support::leaveUpperVectorStateInUse();
        evaluation::runTradingSystemVariant(*mf, "Sys1", [&] { inUse = platform::upperVectorStateInUse(); });
        EXPECT_FALSE(inUse) << run;
    }
}

TEST_F(EvaluationRun, TradingLogComesAfterTheBackTestAndShowsTheSystemsDays) {
    mf->ContinousTradingLogDisplayOnOff = 1;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_LT(indexOf("Trading System Performance Analysis calculation, completed"),
              indexOf("Continouse Trading Log calculation ..."));
    FlexGrid& log = se().MSFGContinouseTradingLog;
    ASSERT_EQ(log.rows(), 21);
    EXPECT_EQ(log.text(0, 0), "Pos Number");
    EXPECT_EQ(log.text(3, 8), "OpenLongBuySignal");
    EXPECT_EQ(log.text(8, 14), "CloseLongSellExecute");
    EXPECT_EQ(log.backColor(6, 13), 9);
    EXPECT_EQ(log.text(20, 16), "Sys1");
    EXPECT_EQ(reporter.progress, 100);
}

// The position status is worked out for its readers, the markers and the trading log, each on its
// own; with neither on, its arrays are left empty, whatever an earlier evaluation left in them.
TEST_F(EvaluationRun, PositionStatusIsThereForTheMarkersAndTheTradingLog) {
    struct Case {
        int16_t markers, log;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    mf->DrawEquityLineOnOff = 0;
    // Left over from an earlier evaluation with the markers on.
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    for (const Case& c : cases) {
        mf->DrawStaticTradingSignalsOnOff = c.markers;
        mf->ContinousTradingLogDisplayOnOff = c.log;
        se().MSFGContinouseTradingLog.setRows(1);
        evaluation::TradingSystemEvaluation(*mf, "Sys1");
        const mainframe::SignalArray& status = mf->signalArrays.LongPositionStatus;
        const bool read = c.markers != 0 || c.log != 0;
        for (int d = 1; d <= 20; ++d) {
            const char* want = !read ? "" : d >= 4 && d <= 8 ? "HoldLongPosition" : "NoLongPosition";
            EXPECT_EQ(status.text(d), want) << c.markers << c.log << " day " << d;
            EXPECT_EQ(mf->signalArrays.ShortPositionStatus.text(d), read ? "NoShortPosition" : "")
                << c.markers << c.log << " day " << d;
        }
        if (c.log != 0) {
            FlexGrid& log = se().MSFGContinouseTradingLog;
            ASSERT_EQ(log.rows(), 21);
            for (int d = 1; d <= 20; ++d)
                EXPECT_EQ(log.backColor(d, 13), d >= 4 && d <= 8 ? 9 : 7) << c.markers << " day " << d;
        }
    }
}

TEST_F(EvaluationRun, MarkersAreDrawnOnlyWithTheirSwitch) {
    mf->DrawEquityLineOnOff = 0;
    mf->ScreenMain.cls();
    const QImage blank = mf->ScreenMain.image();
    mf->DrawStaticTradingSignalsOnOff = 0;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(mf->ScreenMain.image(), blank);
    mf->DrawStaticTradingSignalsOnOff = 1;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_NE(mf->ScreenMain.image(), blank);
}

TEST_F(EvaluationRun, EquityLineAndItsLabels) {
    mf->ScreenIndicator2.cls();
    const QImage blank = mf->ScreenIndicator2.image();

    mf->DrawEquityLineOnOff = 0;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(endValue().text, "");
    EXPECT_FALSE(endValue().visible);
    EXPECT_EQ(mf->ScreenIndicator2.image(), blank);

    mf->DrawEquityLineOnOff = 1;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_NE(mf->ScreenIndicator2.image(), blank);
    // 9978 / 1000.11 = 9.98 %; closes 41 -> 60.
    EXPECT_EQ(endValue().text, "Long Gain / Loss end value :  9.98%");
    EXPECT_TRUE(endValue().visible);
    EXPECT_EQ(buyAndHold().text, "Buy and Hold Performance :  46.34%");
}

// The end value's label, formed only when it is read, says what the back test's own text for the
// end value says, character for character, whatever the number looks like; a text taken from the
// label earlier (as a window's label holds it) keeps what it said.
TEST_F(EvaluationRun, EquityEndValueLabelIsTheBackTestsText) {
    const double values[] = {0.0,  -0.0,    9.98,      -0.5,  4.96,     -123456.25, 1e15,
                             1e-7, 1.0 / 3, 123456.75, -1e-5, 99999.99, 2.675,      -7};
    std::vector<double> equity(8, 0.0);
    std::vector<std::pair<QString, QString>> taken; // as shown, as expected
    for (const double v : values) {
        equity[5] = v;
        evaluation::EquityEndValueLabels(*mf, 5, equity);
        QString expected;
        evaluation::longGainLossEndValueText(v, expected);
        // Compared part by part before it is formed, as a window compares what its label shows.
        EXPECT_TRUE(mf->valueLabelReads(ValueLabel::Screen3Label1, expected)) << v;
        EXPECT_FALSE(mf->valueLabelReads(ValueLabel::Screen3Label1, expected + u'0')) << v;
        EXPECT_FALSE(mf->valueLabelReads(ValueLabel::Screen3Label1, expected.chopped(1))) << v;
        EXPECT_EQ(endValue().text, expected) << v;
        EXPECT_TRUE(endValue().visible) << v;
        taken.emplace_back(endValue().text, expected);
    }
    for (const auto& [shown, expected] : taken)
        EXPECT_EQ(shown, expected);
}

// System after system and file after file the labels show the newest texts, and a text someone
// took earlier (as a label shown on the screen holds it) keeps what it said.
TEST_F(EvaluationRun, EquityLabelsOfSystemAfterSystemAndFileAfterFile) {
    mf->DrawEquityLineOnOff = 1;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    const QString shownEndValue = endValue().text;
    const QString shownBuyAndHold = buyAndHold().text;

    mainframe::SignalArrays& a = mf->signalArrays;
    const mainframe::SignalArrays withTrade = a;
    a.clear();
    evaluation::TradingSystemEvaluation(*mf, "NoTrade");
    EXPECT_EQ(endValue().text, "Long Gain / Loss end value :  0%");
    evaluation::TradingSystemEvaluation(*mf, "NoTradeAgain");
    EXPECT_EQ(endValue().text, "Long Gain / Loss end value :  0%");
    a = withTrade;
    evaluation::TradingSystemEvaluation(*mf, "Sys1Again");
    EXPECT_EQ(endValue().text, "Long Gain / Loss end value :  9.98%");
    EXPECT_EQ(buyAndHold().text, "Buy and Hold Performance :  46.34%");

    // Another file: its last close, then its first close differ.
    mf->CloseK[20] = 82;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(buyAndHold().text, "Buy and Hold Performance :  100%");
    mf->CloseK[1] = 20.5;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(buyAndHold().text, "Buy and Hold Performance :  300%");

    EXPECT_EQ(shownEndValue, "Long Gain / Loss end value :  9.98%");
    EXPECT_EQ(shownBuyAndHold, "Buy and Hold Performance :  46.34%");
}

// The evaluation draws each system's equity line from the stretches its back test wrote the series
// in. System after system on one screen (without trades, with trades of 0 %, trading up to the last
// day, a file of other length, a trade whose exit open is NaN, after which the line's scale is
// searched in the series itself), the lines must give what drawing each from its series gives: the
// pictures (read in between and at the end), scales, current points, error lines, beeps and labels.
TEST_F(EvaluationRun, EquityLinesFromTheBackTestsStretchesAreTheLinesOfTheirSeries) {
    mf->ErrorFileName = file("errors.log");
    mf->DrawEquityLineOnOff = 1;
    std::mt19937_64 rng(76);
    std::uniform_real_distribution<double> move(-1.5, 1.6);
    const auto prices = [&](int days) {
        mf->PeriodenCounter = days;
        double price = 50;
        for (int d = 1; d <= days; ++d) {
            price = std::max(5.0, price + move(rng));
            mf->DatumK[d] = vb::dateSerial(2020, 1, 1) + d;
            mf->OpenK[d] = vb::roundHalfEven(price, 2);
            mf->HighK[d] = mf->LowK[d] = mf->CloseK[d] = mf->OpenK[d];
        }
    };
    // Trades of 1 to `held` days after 1 to `gap` flat ones; every `flat`-th in and out at one open
    // with the commissions paid back (0 %: 2,048 shares at 48.828125, out 22 / 2,048 higher).
    const auto marks = [&](int days, int gap, int held, int flat) {
        mainframe::SignalArrays& a = mf->signalArrays;
        a.clear();
        std::uniform_int_distribution<int> gaps(1, gap), holds(1, held);
        int k = 0;
        for (int d = 1 + gaps(rng); d + 1 <= days; d += gaps(rng)) {
            const int out = std::min(days, d + holds(rng));
            if (flat != 0 && ++k % flat == 0) {
                mf->OpenK[d] = 48.828125;
                mf->OpenK[out] = 48.828125 + 22.0 / 2048;
            }
            a.OpenLongBuyExecute.set(d);
            a.CloseLongSellExecute.set(out);
            d = out;
        }
    };
    PictureBox& screen = mf->ScreenIndicator2;
    PictureBox series(screen.widthPx(), screen.heightPx());
    for (PictureBox* box : {&screen, &series}) {
        box->setBackColor(15);
        box->cls();
    }
    const QImage blank = series.image();
    evaluation::BacktestWorkspace ws;
    std::vector<double> equity;
    struct System {
        int days, gap, held, flat;
        bool read;            // the screens are read after it
        bool nanExit = false; // the third trade's exit open is NaN
    };
    const System systems[] = {{300, 20, 10, 0, false},     {300, 20, 10, 3, false},    {300, 0, 0, 0, false},
                              {300, 4, 2, 2, true},        {300, 9, 30, 0, false},     {300, 0, 0, 0, false},
                              {120, 6, 6, 4, false},       {120, 3, 1, 0, true},       {120, 2, 1, 2, false},
                              {120, 5, 8, 0, false, true}, {120, 7, 3, 0, true, true}, {120, 4, 4, 0, true}};
    int files = 0;
    for (const System& sys : systems) {
        if (sys.days != static_cast<int>(mf->PeriodenCounter) || files == 0) {
            prices(sys.days);
            ++files;
        }
        if (sys.gap != 0)
            marks(sys.days, sys.gap, sys.held, sys.flat);
        else
            mf->signalArrays.clear();
        // The third trade's exit, after two that moved the equity.
        int nanDay = 0;
        for (int k = 0; sys.nanExit && k < 3; ++k)
            nanDay = mf->signalArrays.CloseLongSellExecute.nextMarked(nanDay + 1, sys.days + 1);
        const double nanDayOpen = mf->OpenK[static_cast<size_t>(nanDay)];
        if (sys.nanExit) mf->OpenK[static_cast<size_t>(nanDay)] = std::numeric_limits<double>::quiet_NaN();
        const mainframe::SignalArrays& a = mf->signalArrays;
        const std::string what = std::to_string(&sys - systems);
        // From the series, on a screen of its own.
        platform::resetBeepCount();
        qsizetype errors = readAll(mf->ErrorFileName).count('\n');
        evaluation::BacktestCalculation(
            evaluation::backtestInput(*mf, mf->DatumK, mf->OpenK, mf->HighK, mf->CloseK, mf->PeriodenCounter),
            a.OpenLongBuyExecute, a.CloseLongSellExecute, 1, mf->PeriodenCounter, ws);
        equity.assign(ws.equity.begin(), ws.equity.end());
        evaluation::DrawEquityLine(*mf, 1, series, equity, mf->PeriodenCounter);
        const uint64_t seriesBeeps = platform::beepCount();
        const qsizetype seriesErrors = readAll(mf->ErrorFileName).count('\n') - errors;
        const QString seriesEndValue = endValue().text, seriesBuyAndHold = buyAndHold().text;
        // As the evaluation draws it.
        platform::resetBeepCount();
        errors = readAll(mf->ErrorFileName).count('\n');
        evaluation::TradingSystemEvaluation(*mf, "Sys");
        // A NaN trade makes the back test refuse its deviations as well, with a beep each.
        if (sys.nanExit) {
            EXPECT_GT(platform::beepCount(), seriesBeeps) << what;
        } else {
            EXPECT_EQ(platform::beepCount(), seriesBeeps) << what;
        }
        EXPECT_EQ(readAll(mf->ErrorFileName).count('\n') - errors, seriesErrors) << what;
        EXPECT_EQ(std::bit_cast<uint64_t>(screen.currentX()), std::bit_cast<uint64_t>(series.currentX()))
            << what;
        EXPECT_EQ(std::bit_cast<uint64_t>(screen.currentY()), std::bit_cast<uint64_t>(series.currentY()))
            << what;
        EXPECT_EQ(std::bit_cast<uint64_t>(screen.scaleHeight()),
                  std::bit_cast<uint64_t>(series.scaleHeight()))
            << what;
        EXPECT_EQ(std::bit_cast<uint64_t>(screen.scaleWidth()), std::bit_cast<uint64_t>(series.scaleWidth()))
            << what;
        EXPECT_EQ(endValue().text, seriesEndValue) << what;
        EXPECT_EQ(buyAndHold().text, seriesBuyAndHold) << what;
        if (sys.read) {
            EXPECT_TRUE(screen.image() == series.image()) << what;
        }
        if (sys.nanExit) mf->OpenK[static_cast<size_t>(nanDay)] = nanDayOpen;
    }
    EXPECT_TRUE(screen.image() == series.image());
    EXPECT_FALSE(series.image() == blank);
    EXPECT_GT(readAll(mf->ErrorFileName).count('\n'), 0) << "the lines without trades were refused";
}

// The back test's form is the analysis object's own setting: an evaluation whose back test takes the
// plain form writes the result row, the equity line and its labels of one that takes the fast form,
// with the equity line drawn from the back test's stretches and without it.
TEST_F(EvaluationRun, PlainAndFastBackTestWriteTheSameRowAndEquityLine) {
    // Three more trades, one of them a loss and one in and out on one day, and one still open at the end.
    mainframe::SignalArrays& a = mf->signalArrays;
    for (const auto& [in, out] : {std::pair{10, 12}, std::pair{14, 14}, std::pair{16, 19}}) {
        a.OpenLongBuyExecute.set(in);
        a.CloseLongSellExecute.set(out);
    }
    a.OpenLongBuyExecute.set(20);
    mf->OpenK[12] = 35;
    evaluation::BacktestWorkspace& ws = mf->workspace().part<evaluation::BacktestWorkspace>();
    ASSERT_EQ(ws.form, evaluation::BacktestForm::Fast);
    FlexGrid& results = se().MSFGSignalEvaluator;
    for (const int16_t drawn : {1, 0}) {
        mf->DrawEquityLineOnOff = drawn;
        struct Run {
            QStringList row;
            QImage screen;
            QString endValue, buyAndHold;
            int equityDays;
        } runs[2];
        for (const auto form : {evaluation::BacktestForm::Fast, evaluation::BacktestForm::Plain}) {
            ws.form = form;
            mf->ScreenIndicator2.cls();
            evaluation::TradingSystemEvaluation(*mf, "Sys1");
            Run& run = runs[form == evaluation::BacktestForm::Plain ? 1 : 0];
            for (int c = 0; c < results.cols(); ++c)
                run.row.push_back(results.text(results.rows() - 1, c));
            run.screen = mf->ScreenIndicator2.image();
            run.endValue = endValue().text;
            run.buyAndHold = buyAndHold().text;
            run.equityDays = ws.equityDays;
        }
        // Without the line, the fast form writes no day of the series, the plain one all of them.
        if (drawn == 0) {
            EXPECT_EQ(runs[0].equityDays, 0);
            EXPECT_EQ(runs[1].equityDays, 22);
        }
        EXPECT_EQ(runs[0].row, runs[1].row) << drawn;
        EXPECT_EQ(cell(results, results.rows() - 1, "SystemName"), "Sys1");
        EXPECT_EQ(runs[0].screen, runs[1].screen) << drawn;
        EXPECT_EQ(runs[0].endValue, runs[1].endValue) << drawn;
        EXPECT_EQ(runs[0].buyAndHold, runs[1].buyAndHold) << drawn;
    }
    EXPECT_EQ(results.rows(), 5);
    // This object's back test is left in the plain form; another object's takes the fast one.
    RecordingReporter otherReporter;
    const std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(otherReporter);
    EXPECT_EQ(other->workspace().part<evaluation::BacktestWorkspace>().form, evaluation::BacktestForm::Fast);
}

TEST_F(EvaluationRun, PoolTakesEveryRowTheFilterRejects) {
    mf->WritePoolLogOnOff = 1;
    mf->LongTradingSystemFilterOnOff = 1;
    mf->LongTradingSystemFilterValue = "Other";
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(se().MSFGPool.rows(), 2);
    EXPECT_EQ(se().MSFGSignalEvaluator.rows(), 1);
    EXPECT_EQ(shown.indexOf("Signal Evaluator Filter Activated"), -1);
    mf->LongTradingSystemFilterValue = "Sys1";
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(se().MSFGPool.rows(), 3);
    EXPECT_EQ(se().MSFGSignalEvaluator.rows(), 2);
}

TEST_F(EvaluationRun, PoolSwitchOtherThanZeroOrOneStillWrites) {
    mf->WritePoolLogOnOff = 2;
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(se().MSFGPool.rows(), 2);
}

TEST_F(EvaluationRun, FilterRowsOfTheFilterWindow) {
    mf->UserMasterFilterSwitchOnOff = 1;
    FlexGrid& filter = mf->resultFilterGrid();
    const int row = filter.addRow();
    filter.setText(row, 0, "TradeCounter");
    filter.setText(row, 1, "On");
    filter.setText(row, 2, ">");
    filter.setText(row, 3, "1");
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(se().MSFGSignalEvaluator.rows(), 1);
    EXPECT_NE(shown.indexOf("Signal Evaluator Filter Activated"), -1);
    // The rows are read anew for every system.
    filter.setText(row, 3, "0");
    evaluation::TradingSystemEvaluation(*mf, "Sys1");
    EXPECT_EQ(se().MSFGSignalEvaluator.rows(), 2);
}

} // namespace
