/*
 * Tests the Coppock family. Its line is the weighted average of the daily sum of two rates of
 * change, its trigger is the weighted average of that line, and it has level lines. Rows built on
 * them are either plain crossing systems or parameter sets with an optional close filter and
 * percent stops. referenceCoppock builds the two lines by the plain definition. The tests compare
 * against it the family's calculation, its chart run, the lines its rules read and the rows'
 * entries and exits, and they also check the parameter texts that name set rows and a seeded
 * parameter search. Several tests run things in sequence to show that lines left by one run do not
 * change the next.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/momentum/coppock.h"
#include "analysis/run/run_scope.h"
#include "momentum_fixture.h"
#include "platform/system.h"
#include "shared_scale_drawing.h"
#include <QFile>
#include <gtest/gtest.h>

using families::CoppockParameterSet;
using families::CoppockRule;
using families::CoppockTradingSystem;

namespace {

// The Coppock and trigger lines by the plain definition: two rates of change against the close
// span - 1 days back (from day span + 1), their daily sum, its weighted average and the weighted
// average of that.
struct ReferenceCoppock {
    // Days 0 to n; days before a line's warm-up stay 0.
    std::vector<double> line, trigger;
};
ReferenceCoppock referenceCoppock(const std::vector<double>& close, int n, int roc1, int roc2, int cts,
                                  int ctts) {
    // sum holds both rates of change for each day, so days the wider span has not reached carry
    // only the narrower one.
    std::vector<double> sum(size_t(n) + 1, 0.0);
    for (int span : {roc1, roc2})
        for (int x = span + 1; x <= n; ++x) {
            // The base is span - 1 days back: span 11 on day 12 compares with day 2, and span 1
            // compares a day with itself and adds 0.
            const double base = close[size_t(x - span + 1)];
            sum[size_t(x)] += 100 * (close[size_t(x)] - base) / base;
        }
    ReferenceCoppock out;
    // Both averages go through the fixture's referenceWma, the trigger over the finished line.
    out.line = referenceWma(sum, n, cts);
    out.trigger = referenceWma(out.line, n, ctts);
    return out;
}

class Coppock : public MomentumTest {
protected:
    // Outputs sized to the family's series size, for direct calls of CoppockCalculation.
    std::vector<double> line = std::vector<double>(families::kSeriesSize);
    std::vector<double> trigger = std::vector<double>(families::kSeriesSize);
    // runRow runs the named row of the Coppock table; row finds a row by its name.
    void run(const char* name) { runRow(families::coppockTradingSystems, name); }
    static const CoppockTradingSystem& row(const char* name) {
        return *evaluation::findSystem(families::coppockTradingSystems, name);
    }
};

TEST_F(Coppock, ParameterTextsOfTheSetsAndOfATrial) {
    struct Case {
        const char* system;
        const char* name;
    };
    // A set row's full name is its system name followed by its parameter text with c as separator;
    // of these three only 2a carries MAWEFTS.
    const Case cases[] = {
        {"CoppockGGLong1a",
         "CoppockGGLong1aCROC1= 22cCROC2= 97cCTS= 7cCTTS= 9cULV= 0cMLV= 0cLLV= 0cProfitStop= "
         "1.7cStopLoss=-1.7c"},
        {"CoppockGGLong1h",
         "CoppockGGLong1hCROC1= 22cCROC2= 20cCTS= 9cCTTS= 9cULV= .6cMLV= 2.7cLLV=-9.5cProfitStop= "
         "9cStopLoss=-.8c"},
        {"CoppockGGLong2a", "CoppockGGLong2aCROC1= 5cCROC2= 72cCTS= 47cCTTS= 81cULV=-5.6cMLV=-7.5cLLV= "
                            "3.8cMAWEFTS= 20cProfitStop= 3.9cStopLoss=-2.9c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.system) +
                      families::coppockParameterText(row(c.system).parameters.set, "c"),
                  QString::fromLatin1(c.name));
    // The fields in order are CROC1, CROC2, CTS, CTTS, ULV, MLV, LLV, filtered, MAWEFTS,
    // ProfitStop, StopLoss. The text drops the leading 0 of 0.6, puts a space before positive
    // values and none before a minus.
    const CoppockParameterSet trial{37, 96, 11, 3, 0.6, -2, 10.4, true, 20, 2.8, -1.6};
    EXPECT_EQ(
        families::coppockParameterText(trial, " ;"),
        "CROC1= 37 ;CROC2= 96 ;CTS= 11 ;CTTS= 3 ;ULV= .6 ;MLV=-2 ;LLV= 10.4 ;MAWEFTS= 20 ;ProfitStop= 2.8 "
        ";StopLoss=-1.6 ;");
}

TEST_F(Coppock, LinesAgreeWithThePlainDefinition) {
    setCloses(wavyCloses(120));
    struct Spans {
        int roc1, roc2, cts, ctts;
    };
    for (const Spans s : {Spans{11, 14, 10, 5}, Spans{1, 3, 1, 2}, Spans{22, 97, 7, 9}}) {
        SCOPED_TRACE(s.roc2);
        ASSERT_TRUE(
            families::CoppockCalculation(*mf, 1, s.roc1, s.roc2, s.cts, s.ctts, 3, 0, -3, line, trigger, 0));
        const ReferenceCoppock ref = referenceCoppock(mf->CloseK, 120, s.roc1, s.roc2, s.cts, s.ctts);
        // Exact equality on every day from 0 to 120, including the zero warm-up days.
        for (int x = 0; x <= 120; ++x) {
            EXPECT_EQ(line[size_t(x)], ref.line[size_t(x)]) << x;
            EXPECT_EQ(trigger[size_t(x)], ref.trigger[size_t(x)]) << x;
        }
    }
    // Warm-up of the default spans: the sum is 0 up to day 11, the line 0 below day 10.
    EXPECT_EQ(line[9], 0);
    EXPECT_EQ(shown.first(), "Coppock calculation ...");
    EXPECT_EQ(shown.last(), "Coppock calculation, completed");
}

TEST_F(Coppock, ChartLinesCarryNothingOfTheRunsBefore) {
    // Each chart run against the same lines made on fresh arrays, and those against the plain
    // definition: wider spans after narrower ones (days below the new spans), a short file after a
    // long one, and a long one after that.
    struct Step {
        int days;
        double roc1, roc2, cts, ctts;
    };
    const Step steps[] = {{400, 3, 4, 2, 2}, {400, 77, 80, 64, 61}, {400, 2, 3, 2, 1},
                          {40, 5, 6, 3, 2},  {400, 70, 72, 64, 61}, {400, 11, 14, 10, 5}};
    mf->CoppockChartIndicatorOnOff = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.days) + " days, spans " + std::to_string(int(s.roc1)));
        setCloses(risingWavyCloses(s.days, 0.2));
        mf->CoppockRateOfChangeTimeSpan1 = s.roc1;
        mf->CoppockRateOfChangeTimeSpan2 = s.roc2;
        mf->CoppockTimeSpan = s.cts;
        mf->CoppockTriggerTimeSpan = s.ctts;
        clearScreens();
        // The chart's own run, over whatever series the previous steps left.
        families::CoppockChartIndicator(*mf);
        const QImage own = mf->ScreenIndicator.image();
        clearScreens();
        // The comparison run starts from zeroed outputs, so nothing of earlier steps can reach it.
        std::fill(line.begin(), line.end(), 0.0);
        std::fill(trigger.begin(), trigger.end(), 0.0);
        ASSERT_TRUE(families::CoppockCalculation(*mf, 1, s.roc1, s.roc2, s.cts, s.ctts, mf->CoppockUpperLine,
                                                 mf->CoppockMiddleLine, mf->CoppockLowerLine, line, trigger,
                                                 1));
        // The two runs must draw identical indicator pictures.
        EXPECT_TRUE(own == mf->ScreenIndicator.image());
        // The zeroed run's lines must also equal the plain definition on every day of this file.
        const ReferenceCoppock ref =
            referenceCoppock(mf->CloseK, s.days, int(s.roc1), int(s.roc2), int(s.cts), int(s.ctts));
        for (int x = 0; x <= s.days; ++x) {
            ASSERT_EQ(line[size_t(x)], ref.line[size_t(x)]) << x;
            ASSERT_EQ(trigger[size_t(x)], ref.trigger[size_t(x)]) << x;
        }
    }
}

TEST_F(Coppock, SpanBelowOneDayIsReportedAndComputesNothing) {
    setCloses(wavyCloses(60));
    line[30] = 7;
    // A zero second rate span is refused with a message, and day 30's planted 7 reads 0
    // afterwards.
    EXPECT_FALSE(families::CoppockCalculation(*mf, 1, 11, 0, 10, 5, 3, 0, -3, line, trigger, 1));
    EXPECT_TRUE(shown.contains("Coppock calculation: RateOfChangeTimeSpan2 0 is not a usable time span"));
    EXPECT_EQ(line[30], 0);
    // With the on/off argument at 0 the call returns false as well.
    EXPECT_FALSE(families::CoppockCalculation(*mf, 0, 11, 14, 10, 5, 3, 0, -3, line, trigger, 1));
    shown.clear();
    mf->CoppockChartIndicatorOnOff = 1;
    // A negative trigger span reaches the chart run, which reports it and leaves the indicator
    // screen blank.
    mf->CoppockTriggerTimeSpan = -2;
    clearScreens();
    families::CoppockChartIndicator(*mf);
    EXPECT_TRUE(shown.contains("Coppock calculation: TriggerTimeSpan-2 is not a usable time span"));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
}

TEST_F(Coppock, ChartAndSystemSwitchesWorkApart) {
    setCloses(wavyCloses(150));
    clearScreens();
    // With both switches off there is no message and the indicator screen stays blank.
    mainframe::runFamily(*mf, "CoppockMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));

    // The chart on alone draws and gives no system results.
    mf->CoppockChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "CoppockMainControl");
    EXPECT_EQ(shown.first(), "Coppock calculation ...");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(systems(results()).isEmpty());

    mf->CoppockChartIndicatorOnOff = 0;
    mf->CoppockStaticTradingSignalsOnOff = 1;
    clearScreens();
    shown.clear();
    mainframe::runFamily(*mf, "CoppockMainControl");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // The pool holds the three plain rows by name and the nine set rows by name plus parameter
    // text, in this order.
    QStringList want = {"CoppockLong1System", "CoppockLong1SystemPSp2SLm2Inverted", "CoppockSTSLong2"};
    for (const char* name :
         {"CoppockGGLong1a", "CoppockGGLong1c", "CoppockGGLong1d", "CoppockGGLong1h", "CoppockGGLong1i",
          "CoppockGGLong2a", "CoppockGGLong2b", "CoppockGGLong2c", "CoppockGGLong2d"})
        want << QString::fromLatin1(name) + families::coppockParameterText(row(name).parameters.set, "c");
    // Pool logging is on, so runFamilySystems writes the names checked below.
    mf->WritePoolLogOnOff = 1;
    mainframe::runFamilySystems(*mf, "CoppockMainControl");
    EXPECT_EQ(systems(pool()), want);
    int idle = 0;
    // Five rows of the table are not dispatched.
    for (const CoppockTradingSystem& s : families::coppockTradingSystems)
        idle += s.dispatched ? 0 : 1;
    EXPECT_EQ(idle, 5);
}

TEST_F(Coppock, ParameterSetNamesItsRunAndEvaluatesShortFilesEmpty) {
    // 99 days end before the first day a set's walk reads, so the run marks nothing but still
    // writes its pool entry.
    setCloses(wavyCloses(99));
    mf->WritePoolLogOnOff = 1;
    run("CoppockGGLong1a");
    const QString extended =
        "CoppockGGLong1a" + families::coppockParameterText(row("CoppockGGLong1a").parameters.set, "c");
    // The first message uses the plain system name and the last uses the name with its parameter
    // text.
    EXPECT_EQ(shown.first(), "CoppockGGLong1a calculation ...");
    EXPECT_EQ(shown.last(), extended + " calculation, completed");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(systems(pool()), QStringList{extended});
}

// Every system with a rule against an independent walk over the plain lines.
TEST_F(Coppock, EverySystemMarksItsCrossingsAndStops) {
    const int n = 400;
    setCloses(risingWavyCloses(n, 0.3));
    // Filter span for the rows that are not parameter sets.
    mf->CSTSMAWFilterTimeSpan = 30;
    for (const CoppockTradingSystem& r : families::coppockTradingSystems) {
        const families::CoppockSystemParameters& p = r.parameters;
        // Rows without a rule are covered by a later test.
        if (p.rule == CoppockRule::None) continue;
        SCOPED_TRACE(r.SystemName);
        const CoppockParameterSet& set = p.set;
        const ReferenceCoppock ref =
            referenceCoppock(mf->CloseK, n, int(set.CROC1), int(set.CROC2), int(set.CTS), int(set.CTTS));
        const bool setRule = p.rule == CoppockRule::ParameterSet;
        // Set rows filter with their own MAWEFTS span, and other rows with the 30 set above.
        const int filterSpan = setRule ? int(set.MAWEFTS) : 30;
        // An unfiltered set's entry ignores the filter, so its filter is all zeros.
        const std::vector<double> filter = (setRule && !set.filtered)
                                               ? std::vector<double>(size_t(n) + 1, 0.0)
                                               : referenceWma(mf->CloseK, n, filterSpan);
        const auto up = [&](int x) {
            return ref.line[size_t(x)] > ref.trigger[size_t(x)] &&
                   ref.line[size_t(x - 1)] <= ref.trigger[size_t(x - 1)];
        };
        const auto down = [&](int x) {
            return ref.line[size_t(x)] < ref.trigger[size_t(x)] &&
                   ref.line[size_t(x - 1)] >= ref.trigger[size_t(x - 1)];
        };
        // Sets filter by their own flag; of the other rows only the inverted crossing filters.
        const bool filtered = setRule ? set.filtered : p.rule == CoppockRule::CrossingInverted;
        const bool inverted = p.rule == CoppockRule::CrossingInverted;
        // Entry is the crossing, downward for inverted rows, together with a close above the
        // filter average when filtered; exit is the opposite crossing.
        const auto entry = [&](int x) {
            return (inverted ? down(x) : up(x)) && (!filtered || mf->CloseK[size_t(x)] > filter[size_t(x)]);
        };
        const auto exit = [&](int x) { return inverted ? up(x) : down(x); };
        // Walks start on day 100 for set rows and on day 31, one past the filter span, for the
        // others. Every row's set supplies its profit and loss stops.
        const ReferenceMarks want = referenceWalk(mf->CloseK, setRule ? 100 : 31, n, entry, exit,
                                                  {{true, set.ProfitStop}, {false, set.StopLoss}});
        run(r.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        // An empty walk would let the comparison pass without testing anything.
        EXPECT_FALSE(want.opens.empty());
    }
}

// A parameter set's rules read its lines from day 99 and its filter from day 100 on: those days agree
// with the plain definition whatever the runs before left in the series, with spans reaching beyond
// those days too (the days below a span read 0).
TEST_F(Coppock, ParameterSetLinesHoldEveryDayItsRulesRead) {
    // A set is filtered exactly when its filter span is above 0.
    const auto set = [](double roc1, double roc2, double cts, double ctts, double mawefts) {
        CoppockParameterSet s;
        s.CROC1 = roc1;
        s.CROC2 = roc2;
        s.CTS = cts;
        s.CTTS = ctts;
        s.filtered = mawefts > 0;
        s.MAWEFTS = mawefts;
        return s;
    };
    struct Step {
        int days;
        CoppockParameterSet set;
    };
    const Step steps[] = {
        {300, set(3, 4, 2, 2, 5)},      // narrow spans: nearly every day written
        {300, set(22, 97, 7, 9, 0)},    // the line back to the first day the trigger of day 99 averages
        {300, set(80, 84, 69, 23, 12)}, // the line's span just below that day
        {300, set(5, 72, 47, 81, 20)},
        {300, set(10, 12, 110, 5, 105)}, // line and filter spans beyond the first day read
        {300, set(10, 12, 3, 120, 0)},   // a trigger span beyond it
        {300, set(24, 87, 59, 53, 88)},
        {150, set(11, 14, 10, 5, 30)}, // a shorter file after a longer one
        {400, set(35, 44, 7, 15, 101)},
    };
    for (const Step& s : steps) {
        const CoppockParameterSet& p = s.set;
        SCOPED_TRACE(std::to_string(s.days) + " days, spans " + std::to_string(int(p.CTS)) + "/" +
                     std::to_string(int(p.CTTS)));
        setCloses(risingWavyCloses(s.days, 0.2));
        // Every step runs in the same object, so the series still hold the previous step's lines.
        families::CoppockParameterSetRun(*mf, "Set", "Set", "Set", p);
        const ReferenceCoppock ref =
            referenceCoppock(mf->CloseK, s.days, int(p.CROC1), int(p.CROC2), int(p.CTS), int(p.CTTS));
        const families::CoppockRuleLines lines = families::coppockRuleLines(*mf);
        // Only days from 99 on are checked, the first day the rules read.
        for (int x = 99; x <= s.days; ++x) {
            ASSERT_EQ(lines.coppock[size_t(x)], ref.line[size_t(x)]) << x;
            ASSERT_EQ(lines.trigger[size_t(x)], ref.trigger[size_t(x)]) << x;
        }
        // Unfiltered sets have no filter line to check.
        if (!p.filtered) continue;
        const std::vector<double> filter = referenceWma(mf->CloseK, s.days, int(p.MAWEFTS));
        for (int x = 100; x <= s.days; ++x)
            ASSERT_EQ(lines.filter[size_t(x)], filter[size_t(x)]) << x;
    }
}

// A set run with the chart's spans earlier in the pass leaves the chart its whole lines to make.
TEST_F(Coppock, ChartAfterASetOfItsSpansHasItsWholeLines) {
    const int n = 300;
    setCloses(risingWavyCloses(n, 0.2));
    mf->CoppockChartIndicatorOnOff = 1;
    CoppockParameterSet set;
    // The set copies the chart's four spans, so both runs make the same lines.
    set.CROC1 = mf->CoppockRateOfChangeTimeSpan1;
    set.CROC2 = mf->CoppockRateOfChangeTimeSpan2;
    set.CTS = mf->CoppockTimeSpan;
    set.CTTS = mf->CoppockTriggerTimeSpan;
    {
        // Both runs happen inside one FamilyPass, which ends at the closing brace before the lines
        // are read.
        families::FamilyPass pass(*mf);
        families::CoppockParameterSetRun(*mf, "Set", "Set", "Set", set);
        families::CoppockChartIndicator(*mf);
    }
    const ReferenceCoppock ref =
        referenceCoppock(mf->CloseK, n, int(set.CROC1), int(set.CROC2), int(set.CTS), int(set.CTTS));
    const families::CoppockRuleLines lines = families::coppockRuleLines(*mf);
    // Every day from 0 on must hold the whole lines, not only the days a set's rules read.
    for (int x = 0; x <= n; ++x) {
        ASSERT_EQ(lines.coppock[size_t(x)], ref.line[size_t(x)]) << x;
        ASSERT_EQ(lines.trigger[size_t(x)], ref.trigger[size_t(x)]) << x;
    }
}

TEST_F(Coppock, NoRuleSystemAndShortFilesEvaluateEmptyArrays) {
    setCloses(wavyCloses(200));
    // A row without a rule reports under its own name and never runs the Coppock calculation.
    run("CoppockLong1System");
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(shown.first(), "CoppockLong1System calculation ...");
    EXPECT_FALSE(shown.contains("Coppock calculation ..."));
    EXPECT_EQ(shown.last(), "CoppockLong1System calculation, completed");
    setCloses(wavyCloses(50)); // not above CSTSMAWFilterTimeSpan
    for (const char* name : {"CoppockSTSLong2", "CoppockLong1SystemPSp2SLm2Inverted"}) {
        run(name);
        EXPECT_TRUE(opens().empty()) << name;
        EXPECT_TRUE(exits().empty()) << name;
    }
    // A filter span of 0 is refused with a message under the row's name.
    mf->CSTSMAWFilterTimeSpan = 0;
    shown.clear();
    run("CoppockLong1SystemPSp2SLm2Inverted");
    EXPECT_TRUE(shown.contains(
        "CoppockLong1SystemPSp2SLm2Inverted: CSTSMAWFilterTimeSpan 0 is not a usable time span"));
}

TEST_F(Coppock, SearchRunsSeededTrialsUntilItsLimitOrStop) {
    setCloses(risingWavyCloses(300, 0.2));
    mf->WritePoolLogOnOff = 1;
    // Draws are seeded with 7; a second source with the same seed replays the same three sets.
    families::SearchDraws draws(7);
    // The search returns the number of trials it ran, 3 at a limit of 3, and shows the count on a
    // value label.
    EXPECT_EQ(families::CoppockParameterSearch(*mf, "Coppock search", draws, 3), 3);
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue3).text, "Anzahl Versuche :  3");
    families::SearchDraws same(7);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        // Each drawn set is filtered, with whole spans from 2 to 101, levels from -10 to 11 and a
        // stop loss from -3 to 0.
        const CoppockParameterSet set = families::drawCoppockParameterSet(same);
        names << families::coppockParameterText(set, " ;");
        EXPECT_TRUE(set.filtered);
        for (double span : {set.CROC1, set.CROC2, set.CTS, set.CTTS, set.MAWEFTS}) {
            EXPECT_GE(span, 2);
            EXPECT_LE(span, 101);
            EXPECT_EQ(span, std::floor(span));
        }
        for (double level : {set.ULV, set.MLV, set.LLV}) {
            EXPECT_GE(level, -10);
            EXPECT_LE(level, 11);
        }
        EXPECT_GE(set.StopLoss, -3);
        EXPECT_LE(set.StopLoss, 0);
    }
    // The pool holds the three trials' texts in draw order, so the search takes its draws in the
    // same sequence.
    EXPECT_EQ(systems(pool()), names);
    EXPECT_EQ(shown.last(), "Coppock search calculation, completed");

    const mainframe::RunScope run(*mf);
    // With a run scope open and the stop flag at -1, the search runs no trial.
    mf->StopProcessFlag = -1;
    EXPECT_EQ(families::CoppockParameterSearch(*mf, "Coppock search", draws, 3), 0);
}

// The three level lines and two lines take the scale of the Coppock line their first line searched:
// the indicator screen's picture, the status texts, the error lines and the beeps are those of every
// line searching its own scale, over wavy closes and over flat ones (a flat line has a scale without
// height, which fails every line).
TEST_F(Coppock, LinesSharingTheirScaleDrawAsLinesThatEachSearchIt) {
    mf->ErrorFileName = file("errors.log");
    for (const std::vector<double>& closes : {wavyCloses(150), std::vector<double>(80, 40.0)}) {
        // The helper compares a run whose lines share the first line's scale with runs where each
        // line searches its own scale, labelled by the day count.
        const StepDrawing shared = expectSharingDrawsAsSearching(
            mf->ScreenIndicator, shown, mf->ErrorFileName, std::to_string(closes.size()),
            [&] { setCloses(closes); },
            [&] { families::CoppockCalculation(*mf, 1, 11, 14, 10, 5, 3, 0, -3, line, trigger, 1); });
        // The wavy closes draw; the flat ones fail each of the five lines.
        EXPECT_EQ(shared.errors.count('\n'), closes.size() == 150 ? 0 : 5) << closes.size();
    }
}

} // namespace
