#pragma once
// The only writer of the signal and execution marks, and the shared percent exits that the trading
// systems test every day while they hold a position. A signal decided on day i is executed on the
// next day's open, so its execution mark goes to day i + 1.
#include <QAnyStringView>
#include <cstdint>
#include <span>

class QuintaroAnalysis;
class PictureBox;

// Writes the signal text at day i and its execution text at day i + 1 (the day rounded half to
// even first). Only the four signal names, spelled exactly, write anything. The screen, the price
// array and the drawing switch are accepted for the callers' sake and not used: the markers are
// drawn later from the marks. Elements outside the arrays are never written.
void TradingSignalWriterCalculation(QuintaroAnalysis& mf, QAnyStringView SignalName, double i);

// A signal named in the code: its writer takes the kind as it stands instead of matching the name,
// and writes the marks and texts the name would. It stands for its name wherever a name is taken.
struct KnownSignal {
    enum Kind : uint8_t { OpenLongBuy, CloseLongSell, OpenShortSell, CloseShortBuy };
    Kind kind;
    const char* name;
    operator QAnyStringView() const { return QAnyStringView(name); }
};
inline constexpr KnownSignal kOpenLongBuySignal{KnownSignal::OpenLongBuy, "OpenLongBuySignal"};
inline constexpr KnownSignal kCloseLongSellSignal{KnownSignal::CloseLongSell, "CloseLongSellSignal"};
inline constexpr KnownSignal kOpenShortSellSignal{KnownSignal::OpenShortSell, "OpenShortSellSignal"};
inline constexpr KnownSignal kCloseShortBuySignal{KnownSignal::CloseShortBuy, "CloseShortBuySignal"};
void TradingSignalWriterCalculation(QuintaroAnalysis& mf, KnownSignal signal, double i);
// A known signal on a whole day, as the day loops pass it: the marks and texts that the same day as a
// double writes, without rounding it.
void TradingSignalWriterCalculation(QuintaroAnalysis& mf, KnownSignal signal, int day);
inline void WriteTradingSignal(QuintaroAnalysis& mf, PictureBox& /*RefScreen*/, QAnyStringView SignalName,
                               double i, std::span<const double> /*RefPriceArray*/, int /*RefDrawSwitch*/) {
    TradingSignalWriterCalculation(mf, SignalName, i);
}
inline void WriteTradingSignal(QuintaroAnalysis& mf, PictureBox& /*RefScreen*/, KnownSignal signal, double i,
                               std::span<const double> /*RefPriceArray*/, int /*RefDrawSwitch*/) {
    TradingSignalWriterCalculation(mf, signal, i);
}
inline void WriteTradingSignal(QuintaroAnalysis& mf, PictureBox& /*RefScreen*/, KnownSignal signal, int day,
                               std::span<const double> /*RefPriceArray*/, int /*RefDrawSwitch*/) {
    TradingSignalWriterCalculation(mf, signal, day);
}

// The move since entry at a whole day, in percent of the entry price, as the percent exits below
// take it; false where there is none (a day outside the prices, an entry price of 0).
inline bool moveSinceEntryInProcent(std::span<const double> prices, double entryPrice, int day,
                                    double& change) {
    if (day < 0 || static_cast<size_t>(day) >= prices.size() || entryPrice == 0) return false;
    change = (prices[static_cast<size_t>(day)] - entryPrice) / (entryPrice / 100);
    return true;
}

// Whether the profit stop or the stop loss below exits on a whole day. Inline for the systems that
// look every day they hold a position and call the check only when it fires.
inline bool profitStopFires(int onOff, double thresholdInProcent, int16_t inPositionFlag,
                            std::span<const double> prices, double entryPrice, int day) {
    double change = 0;
    return onOff != 0 && inPositionFlag == -1 && moveSinceEntryInProcent(prices, entryPrice, day, change) &&
           change > thresholdInProcent;
}
inline bool stopLossFires(int onOff, double thresholdInProcent, int16_t inPositionFlag,
                          std::span<const double> prices, double entryPrice, int day) {
    double change = 0;
    return onOff != 0 && inPositionFlag == -1 && moveSinceEntryInProcent(prices, entryPrice, day, change) &&
           change < thresholdInProcent;
}

// The day of a signal as an array index, rounded half to even; days beyond any array map to -1
// (never written). A whole day (what the day loops pass) is its own index.
int signalDayIndexOf(double day);
inline int signalDayIndex(double day) {
    if (day >= -1.0 && day <= 1.0e9) {
        const int whole = static_cast<int>(day);
        if (static_cast<double>(whole) == day) return whole;
    }
    return signalDayIndexOf(day);
}

// The exit of ProfitStopCheck and StopLossCheck once their check has fired: the flag to 0 and the
// exit signal written.
void PercentStopExit(QuintaroAnalysis& mf, int16_t& InPositionFlag, QAnyStringView RefSignalName, double i,
                     int RefDrawSwitch, PictureBox& RefScreen, std::span<const double> RefMarkerArray);

// Exit when the move since entry, in percent of the entry price, is strictly above the threshold
// (profit stop) or strictly below it (stop loss; the threshold is negative). Only acts while the
// switch is not 0 and InPositionFlag is -1; an exit sets the flag to 0 and writes the exit signal.
// A day outside the price array or an entry price of 0 gives no percent move and no exit. Inline:
// the systems call them on every day they hold a position, and they seldom fire.
inline void ProfitStopCheck(QuintaroAnalysis& mf, int RefOnOff, double RefThresholdInProcent,
                            int16_t& InPositionFlag, std::span<const double> RefPriceArray,
                            double RefEntryPrice, QAnyStringView RefSignalName, double i, int RefDrawSwitch,
                            PictureBox& RefScreen, std::span<const double> RefMarkerArray) {
    if (RefOnOff == 0 || InPositionFlag != -1) return;
    if (!profitStopFires(RefOnOff, RefThresholdInProcent, InPositionFlag, RefPriceArray, RefEntryPrice,
                         signalDayIndex(i)))
        return;
    PercentStopExit(mf, InPositionFlag, RefSignalName, i, RefDrawSwitch, RefScreen, RefMarkerArray);
}
inline void StopLossCheck(QuintaroAnalysis& mf, int RefOnOff, double RefThresholdInProcent,
                          int16_t& InPositionFlag, std::span<const double> RefPriceArray,
                          double RefEntryPrice, QAnyStringView RefSignalName, double i, int RefDrawSwitch,
                          PictureBox& RefScreen, std::span<const double> RefMarkerArray) {
    if (RefOnOff == 0 || InPositionFlag != -1) return;
    if (!stopLossFires(RefOnOff, RefThresholdInProcent, InPositionFlag, RefPriceArray, RefEntryPrice,
                       signalDayIndex(i)))
        return;
    PercentStopExit(mf, InPositionFlag, RefSignalName, i, RefDrawSwitch, RefScreen, RefMarkerArray);
}
