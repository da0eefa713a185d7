/*
 * Draws the rule-of-eight study on the price scale. It finds the highest high and the lowest low
 * of the last RuleOfEightTimePeriode days and joins them with a line. From the earlier of the two,
 * it splits the swing into eight equal steps in price and time, each level running to the newest
 * day. The swing is stored in the workspace for ruleOfEightSwing.
 */
#include "analysis/families/volume/rule_of_eight.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <cmath>

namespace families {

namespace {

// Holds the swing of the last calculation that passed the span check.
RuleOfEightSwing& lastSwing(QuintaroAnalysis& mf) {
    return mf.workspace().part<RuleOfEightSwing>();
}

// One yellow level-mode line on the price scale from (x1, y1) to (x2, y2).
void priceLine(QuintaroAnalysis& mf, double x1, double y1, double x2, double y2) {
    PaintMultiLineArgs a =
        closesScaleArgs(mf, ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace));
    a.RefLevelLineOnOff = -1;
    a.RefColorNumber = 14;
    a.RefDrawFrom = x1;
    a.RefDrawTo = x2;
    a.RefFirstSeries = y1;
    a.RefSecondSeries = y2;
    PaintMultiLine(mf, a);
}

} // namespace

void RuleOfEightChartIndicator(QuintaroAnalysis& mf) {
    if (mf.RuleOfEightOnOff != 0) RuleOfEightCalculation(mf);
}

void RuleOfEightCalculation(QuintaroAnalysis& mf) {
    const double pc = mf.PeriodenCounter;
    // The setting itself is lowered to the day count, so the later span search never starts before
    // day 1.
    if (pc < mf.RuleOfEightTimePeriode) mf.RuleOfEightTimePeriode = pc;
    const QString calculation = QStringLiteral("Rules Of Eight caclulation");
    // A failed check returns before any message and leaves the stored swing from the previous run.
    if (!usableChartSpan(mf, calculation, "RuleOfEightTimePeriode", mf.RuleOfEightTimePeriode, 0)) return;
    mf.Message(keptText(mf, calculation, u" ..."));
    RuleOfEightSwing s;
    if (lastDay(pc) >= 1) {
        const double from = std::max(pc - mf.RuleOfEightTimePeriode, 1.0);
        mf.HighestLowestValueSearch(s.High, s.HighDay, from, pc, mf.HighK, -1);
        mf.HighestLowestValueSearch(s.Low, s.LowDay, from, pc, mf.LowK, 0);
        const double range = s.High - s.Low;
        priceLine(mf, s.HighDay, s.High, s.LowDay, s.Low);
        // The earlier extreme starts the levels: a high before a low steps down, a low before a
        // high steps up. Equal days set neither, and no levels are drawn.
        if (s.HighDay < s.LowDay) {
            s.StartDay = s.HighDay;
            s.StartLevel = s.High;
            s.Step = -range / 8;
        } else if (s.LowDay < s.HighDay) {
            s.StartDay = s.LowDay;
            s.StartLevel = s.Low;
            s.Step = range / 8;
        }
        s.directed = s.HighDay != s.LowDay;
        s.Width = std::abs(s.HighDay - s.LowDay);
        if (s.directed)
            for (int k = 0; k <= 8; ++k) {
                const double level = s.StartLevel + k * s.Step;
                // With a high of 120 on day 40 and a low of 80 on day 60, the step is -5 and the
                // width is 20. Level k = 4 is 100 and runs from day 50 to the newest day.
                priceLine(mf, s.StartDay + k * s.Width / 8, level, pc, level);
            }
    }
    // With no days, a default swing is stored.
    lastSwing(mf) = s;
    mf.Message(keptText(mf, calculation, u", completed"));
}

const RuleOfEightSwing& ruleOfEightSwing(QuintaroAnalysis& mf) {
    return lastSwing(mf);
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry ruleOfEightRow{"RuleOfEightMainControl",
                                                             "rule-of-eight study",
                                                             "families/volume",
                                                             &families::RuleOfEightChartIndicator,
                                                             &mainframe::MainframeVariables::RuleOfEightOnOff,
                                                             nullptr,
                                                             nullptr};

} // namespace families
