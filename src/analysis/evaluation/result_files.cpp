/*
 * Builds the text lines of the result and alert files and appends them through the analysis
 * object. The header line is the fixed column names plus row 1 of the ticker info table. The
 * per-ticker line takes the window's own values, the caller's ResultLineValues and trade values
 * that start empty, then the ticker's info cells. Besides these, a table search counts the periods
 * in which a signal name appears, and a scan of the newest days decides the long and short alerts.
 * A file name that isn't a user choice makes the writers return before they write.
 */
#include "analysis/evaluation/result_files.h"
#include "analysis/evaluation/day_value.h"
#include "analysis/run/price_filters.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {

constexpr const char* kFixedColumns[] = {
    "aFileName",
    "SignalRuleName",
    "TodaySignalDatum",
    "PeriodenCounter",
    "PredictionTime",
    "HighestVolume",
    "MittelwertVolumeDDDDDD",
    "DatumK(PeriodenCounter)",
    "CloseK(PeriodenCounter)",
    "AssosiatedIndexCorrelationCoefficientResult",
    "ChannelRisiko",
    "ChannelRisikoToChannelDepth",
    "MasterModelForwardWalkAccurancy",
    "MstrMdlPositiveForwardWalkAccurancy",
    "MstrMdlNegativeForwardWalkAccurancy",
    "LongSellShortOscilatorSentimentToday",
    "BestRecomend",
    "BuyTomorrowCounter",
    "BestBy BestSy",
    "BestActCntSum",
    "BestAvgPercentMove",
    "BestGoodTradeCnt",
    "BestMissTradeCnt",
    "BestGoodMissTradeRatio",
    "BestUpperTargetYeahCnt",
    "BestUpperTargetNoooCnt",
    "BestUpperTargetRatio",
    "BestLowerTargetOhNoCnt",
    "BestLowerTargetOKOKCnt",
    "BestLowerTargetRatio",
    "BestUpperLowerRatio",
    "MultiSignalFoundTodayCnt",
    "SameSigFndInXAxsCnt",
    "MstrMdlPrePreisValueCKAdvUp",
    "MstrMdlPrePreisValueCKAdvDw",
    "FinalUp",
    "FinalDw",
    "MstrMdlPreCntPredString",
    "MasterModelPredictionClosek",
    "ProfitLossInPro",
    "OpenPosPreis",
    "ClosePosPreis",
    "FixProfitStopPreis",
    "FixProfitStopInPro",
    "BestStrategieBacktestName",
    "BestStrategieBacktestSumProfit",
    "BestBTNL",
    "BestBTNS",
    "BestBacktestStrategieProfitLossProzent",
    "ActualUsedStrategieName",
    "FrwdLngHitRatio",
    "FrwdShrtHitRatio",
    "ProfitLossInPro Mit Filter",
};
static_assert(std::size(kFixedColumns) == 53);

QString number(double value) {
    return vb::str(value);
}

QString rounded(double value, int places) {
    return vb::str(vb::roundHalfEven(value, places));
}

// Row 1 of the ticker info table, column c (1..11); empty when the table has no row 1.
QString tickerInfoHeader(const QuintaroAnalysis& mf, int c) {
    // Row 0 is passed over, so the table needs at least two rows before row 1 can be read. The
    // column c is 1-based and becomes index c - 1.
    if (mf.TickerInfoTable.size() < 2) return {};
    return mf.TickerInfoTable[1][static_cast<size_t>(c - 1)];
}

void emptyCountHook(const QString&, double) {}

} // namespace

bool isChosenFile(const QString& file) {
    return !file.trimmed().isEmpty() && file != QLatin1String("Specify");
}

std::span<const char* const> resultFileFixedColumns() {
    return kFixedColumns;
}

void WriteResultFileHeader(QuintaroAnalysis& mf, const QString& d) {
    if (!isChosenFile(mf.ResultFileName)) return;
    QStringList names;
    for (const char* name : kFixedColumns)
        names << QString::fromLatin1(name);
    for (int c = 1; c <= mainframe::kTickerInfoColumns; ++c)
        names << tickerInfoHeader(mf, c);
    // The file is emptied first, so the header becomes its first line. Each later append goes
    // below it.
    mf.calculation().FileCreater(mf.ResultFileName);
    // The names are joined by d with no d after the last one.
    mf.FileOpenForAppend(mf.ResultFileName, names.join(d));
}

void ResultLineEmptyHook(int16_t&, double&, double&, double&, double&, double&, QString&, double&, double&,
                         double&, double&, QString&) {}

QString resultLine(QuintaroAnalysis& mf, const ResultLineValues& v, const QString& SignalRuleName,
                   const QString& d) {
    QString line;
    // Every field, the last included, is followed by the delimiter.
    const auto field = [&](const QString& text) { line += text + d; };
    field(mf.aFileName);
    field(SignalRuleName);
    field(mf.TodaySignalDatum);
    field(number(mf.PeriodenCounter));
    field(number(mf.PredictionTime));
    field(number(mf.HighestVolumeK));
    field(vb::dateText(valueOnDay(mf.DatumK, mf.PeriodenCounter)));
    field(number(valueOnDay(mf.CloseK, mf.PeriodenCounter)));
    field(rounded(v.AssosiatedIndexCorrelationCoefficientResult, 2));
    field(number(v.ChannelRisiko));
    field(number(v.ChannelRisikoToChannelDepth));
    field(rounded(mf.MasterModelForwardWalkAccurancy, 0));
    field(rounded(mf.MstrMdlPositiveForwardWalkAccurancy, 0));
    field(rounded(mf.MstrMdlNegativeForwardWalkAccurancy, 0));
    field(number(v.LongSellShortOscilatorSentimentToday));
    field(v.BestRecomend);
    field(number(v.BuyTomorrowCounter));
    // BestBy and BestSy share one field, each with a space in front.
    field(" " + number(v.BestBy) + " " + number(v.BestSy));
    field(number(v.BestActCntSum));
    field(number(v.BestAvgPercentMove));
    for (int16_t counter : v.counters)
        field(number(counter));
    field(number(v.SameSigFndInXAxsCnt));
    field(rounded(v.MstrMdlPrePreisValueCKAdvUp, 2));
    field(rounded(v.MstrMdlPrePreisValueCKAdvDw, 2));
    field(rounded(v.FinalUp, 2));
    field(rounded(v.FinalDw, 2));
    // The two predictions carry a delimiter after each of their values.
    QString joined;
    JoinFormattedArrayValues(joined, v.countPrediction, 1, mf.PredictionTime, d, "#.0");
    line += joined;
    joined.clear();
    JoinFormattedArrayValues(joined, v.closePrediction, 1, mf.PredictionTime, d, "#.000");
    line += joined;

    // The direction is the sign of the close prediction for day 1. For example, -0.4 gives -1.
    const double nextDay = valueOnDay(v.closePrediction, 1);
    int16_t direction = nextDay > 0 ? 1 : (nextDay < 0 ? -1 : 0);
    ResultTradeValues t;
    // The hook changes nothing, so every trade field is written from its start value: 0 for
    // numbers and empty text for names.
    ResultLineEmptyHook(direction, t.ProfitLossInPro, t.OpenPosPreis, t.ClosePosPreis, t.FixProfitStopPreis,
                        t.FixProfitStopInPro, t.BestStrategieBacktestName, t.BestStrategieBacktestSumProfit,
                        t.BestBTNL, t.BestBTNS, t.BestBacktestStrategieProfitLossProzent,
                        t.ActualUsedStrategieName);
    field(rounded(t.ProfitLossInPro, 2));
    field(number(t.OpenPosPreis));
    field(number(t.ClosePosPreis));
    field(number(t.FixProfitStopPreis));
    field(number(t.FixProfitStopInPro));
    field(t.BestStrategieBacktestName);
    field(rounded(t.BestStrategieBacktestSumProfit, 1));
    field(number(t.BestBTNL));
    field(number(t.BestBTNS));
    field(rounded(t.BestBacktestStrategieProfitLossProzent, 2));
    field(t.ActualUsedStrategieName);
    field(rounded(v.FrwdLngHitRatio, 1));
    field(rounded(v.FrwdShrtHitRatio, 1));
    // The last trade column repeats the rounded profit only when the model's filter flag is -1;
    // any other flag writes the text of 0.
    field(v.modelFilterFlag == -1 ? rounded(t.ProfitLossInPro, 2) : number(0));

    // Eleven cells of the ticker's row (or "NO DATA FOUND"), each with its delimiter.
    QString information;
    double row = 0;
    // The row found by the lookup isn't used; only the appended text is.
    mainframe::LookUpTickerInfo(mf, information, mf.aFileName, d, row);
    return line + information;
}

void WriteResultsToFile(QuintaroAnalysis& mf, const ResultLineValues& values, const QString& SignalRuleName,
                        const QString& d, int16_t Mode) {
    // A setting of 3 writes for every Mode. Otherwise the setting must equal Mode; for example,
    // setting 2 with Mode 1 writes nothing.
    if (mf.WriteTodaySignalOnOff != 3 && mf.WriteTodaySignalOnOff != Mode) return;
    if (!isChosenFile(mf.ResultFileName)) return;
    mf.Message("Write Results To File");
    mf.beep();
    mf.FileOpenForAppend(mf.ResultFileName, resultLine(mf, values, SignalRuleName, d));
}

void JoinFormattedArrayValues(QString& Out, std::span<const double> Array, double From, double To,
                              const QString& d, const QString& Format) {
    Out.clear();
    // Both bounds are made whole before the loop. Indexes below 0 or past the end are skipped, not
    // clamped.
    const int64_t from = vb::toWhole(From);
    const int64_t to = vb::toWhole(To);
    for (int64_t i = from; i <= to; ++i) {
        if (i < 0 || i >= static_cast<int64_t>(Array.size())) continue;
        // The value is formatted, read back as a number and written again with vb::str. The format
        // decides how many places survive, but the text written is vb::str's form, not the
        // format's.
        Out += vb::str(vb::val(vb::formatNumber(Array[static_cast<size_t>(i)], Format))) + d;
    }
}

const QString& SignalResultTable::at(int y, int x) const {
    static const QString empty;
    // Coordinates are 1-based. Anything outside 1..slotCount or 1..periods gives the shared empty
    // string.
    if (y < 1 || x < 1 || y > slotCount || x > periods) return empty;
    // Example: with 10 periods, slot 2 of period 3 is index 1 * 10 + 2 = 12.
    const size_t index =
        static_cast<size_t>(y - 1) * static_cast<size_t>(periods) + static_cast<size_t>(x - 1);
    // A cells vector shorter than slotCount * periods also yields empty.
    return index < cells.size() ? cells[index] : empty;
}

void SignalNameCounter(const QuintaroAnalysis& mf, const SignalResultTable& Results,
                       const QString& SignalName, double& Count) {
    Count = 0;
    // Only periods 1 to PeriodenCounter - PredictionTime are counted. When that is below 1, Count
    // stays 0.
    const int64_t last = vb::toWhole(mf.PeriodenCounter - mf.PredictionTime);
    for (int64_t x = 1; x <= last; ++x) {
        for (int y = 1; y <= 1000; ++y) {
            const QString& slot = Results.at(y, static_cast<int>(x));
            // The first empty slot ends a period's list. Past slotCount, at() gives empty, so the
            // scan stops there as well.
            if (slot.isEmpty()) break;
            if (slot == SignalName) {
                Count += 1;
                // A period counts once, however many of its slots hold the name.
                break;
            }
        }
    }
    emptyCountHook(SignalName, Count);
}

void WriteLongShortAlert(QuintaroAnalysis& mf, double Lookback, std::span<const double> SeriesA,
                         std::span<const double> SeriesB, const QString& AlertFile, const QString& LeadText,
                         std::span<const double> SeriesR, std::span<const double> SeriesS,
                         std::span<const double> SeriesP, const QString& TailText) {
    bool longDue = false;
    bool shortDue = false;
    const int64_t lookback = vb::toWhole(Lookback);
    // Days PeriodenCounter back to PeriodenCounter - Lookback are checked. A Lookback of 2 covers
    // the newest three days, and a negative one checks none.
    for (int64_t c = 0; c <= lookback; ++c) {
        const double i = mf.PeriodenCounter - static_cast<double>(c);
        // One day meeting either comparison is enough, and the flag stays set for the rest of the
        // scan.
        if (valueOnDay(SeriesA, i) > valueOnDay(SeriesR, i) ||
            valueOnDay(SeriesA, i) > valueOnDay(SeriesS, i))
            longDue = true;
        if (valueOnDay(SeriesB, i) < valueOnDay(SeriesR, i) ||
            valueOnDay(SeriesB, i) < valueOnDay(SeriesP, i))
            shortDue = true;
    }
    // The scan runs even when no alert file was chosen; only the writing is skipped.
    if (!isChosenFile(AlertFile)) return;
    // Long and short are decided separately, so both lines can be written in one call.
    if (longDue) {
        mf.FileOpenForAppend(AlertFile, LeadText + mf.HS + "Long" + mf.HS + TailText);
        AlertFileEmptyHook(mf.CurrentPriceFilePath, mf.AlertFileFolder + "Long " + mf.aFileName);
    }
    if (shortDue) {
        mf.FileOpenForAppend(AlertFile, LeadText + mf.HS + "Short" + mf.HS + TailText);
        AlertFileEmptyHook(mf.CurrentPriceFilePath, mf.AlertFileFolder + "Short " + mf.aFileName);
    }
}

void AlertFileEmptyHook(const QString&, const QString&) {}

} // namespace evaluation
