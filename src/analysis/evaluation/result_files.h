#pragma once
// Writers of text result files for the window's model and research code: the per-ticker result
// line with its header line, a counter of a signal name in a result table, and the long / short
// alert lines. No step of the analysis run calls them yet; the layouts are fixed so that a caller
// writes exactly these lines. A file is written only when the user chose one: an empty setting
// and the default "Specify" write nothing.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;

namespace evaluation {

// True when `file` names a file the user chose (not empty, not "Specify").
bool isChosenFile(const QString& file);

// The 53 fixed column names of the result file's header, in their order.
std::span<const char* const> resultFileFixedColumns();

// Empties ResultFileName and writes the header line: the 53 fixed names and the eleven texts of
// row 1 of the ticker info table, joined by d.
void WriteResultFileHeader(QuintaroAnalysis& mf, const QString& d);

// The model's values that the per-ticker line reports besides the window's own.
struct ResultLineValues {
    double AssosiatedIndexCorrelationCoefficientResult = 0;
    double ChannelRisiko = 0;
    double ChannelRisikoToChannelDepth = 0;
    int16_t LongSellShortOscilatorSentimentToday = 0;
    QString BestRecomend;
    double BuyTomorrowCounter = 0;
    double BestBy = 0;
    double BestSy = 0;
    double BestActCntSum = 0;
    double BestAvgPercentMove = 0;
    // "BestGoodTradeCnt" to "MultiSignalFoundTodayCnt", in header order.
    int16_t counters[11] = {};
    double SameSigFndInXAxsCnt = 0;
    double MstrMdlPrePreisValueCKAdvUp = 0;
    double MstrMdlPrePreisValueCKAdvDw = 0;
    double FinalUp = 0;
    double FinalDw = 0;
    // Days 1..PredictionTime (index 0 unused): the count and the close-price prediction.
    std::vector<double> countPrediction;
    std::vector<double> closePrediction;
    double FrwdLngHitRatio = 0;
    double FrwdShrtHitRatio = 0;
    // -1 when the model's filter passed the trade.
    int16_t modelFilterFlag = 0;
};

// The trade values of the result line; they start at 0 and empty text.
struct ResultTradeValues {
    double ProfitLossInPro = 0;
    double OpenPosPreis = 0;
    double ClosePosPreis = 0;
    double FixProfitStopPreis = 0;
    double FixProfitStopInPro = 0;
    QString BestStrategieBacktestName;
    double BestStrategieBacktestSumProfit = 0;
    double BestBTNL = 0;
    double BestBTNS = 0;
    double BestBacktestStrategieProfitLossProzent = 0;
    QString ActualUsedStrategieName;
};

// Receives the direction of the model's value for the day after the newest (1, 0, -1) and the
// trade values, and changes nothing.
void ResultLineEmptyHook(int16_t& Direction, double& ProfitLossInPro, double& OpenPosPreis,
                         double& ClosePosPreis, double& FixProfitStopPreis, double& FixProfitStopInPro,
                         QString& StrategyName, double& StrategySumProfit, double& BestBTNL, double& BestBTNS,
                         double& StrategyProfitLossPercent, QString& ActualUsedStrategieName);

// Appends one per-ticker line to ResultFileName when WriteTodaySignalOnOff is 3 or equals Mode.
void WriteResultsToFile(QuintaroAnalysis& mf, const ResultLineValues& values, const QString& SignalRuleName,
                        const QString& d, int16_t Mode);
// The per-ticker line itself (without the line end).
QString resultLine(QuintaroAnalysis& mf, const ResultLineValues& values, const QString& SignalRuleName,
                   const QString& d);

// Out = Array(From..To), each formatted with Format, read back and written in the number-to-text
// form, followed by d. Indexes outside the array are passed over.
void JoinFormattedArrayValues(QString& Out, std::span<const double> Array, double From, double To,
                              const QString& d, const QString& Format);

// A result table of text slots per period: slot y (1..1000) of period x.
struct SignalResultTable {
    int slotCount = 0;
    int periods = 0;
    std::vector<QString> cells; // slot-major: (y - 1) * periods + (x - 1)
    const QString& at(int y, int x) const;
};
// Count = the periods 1..PeriodenCounter - PredictionTime whose slots hold SignalName before their
// first empty slot.
void SignalNameCounter(const QuintaroAnalysis& mf, const SignalResultTable& Results,
                       const QString& SignalName, double& Count);

// Appends "Long" and / or "Short" alert lines to AlertFile when, on one of the newest Lookback + 1
// days, SeriesA lies above SeriesR or SeriesS (long) or SeriesB below SeriesR or SeriesP (short).
void WriteLongShortAlert(QuintaroAnalysis& mf, double Lookback, std::span<const double> SeriesA,
                         std::span<const double> SeriesB, const QString& AlertFile, const QString& LeadText,
                         std::span<const double> SeriesR, std::span<const double> SeriesS,
                         std::span<const double> SeriesP, const QString& TailText);
void AlertFileEmptyHook(const QString& Path, const QString& FileName);

} // namespace evaluation
