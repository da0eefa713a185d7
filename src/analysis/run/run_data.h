#pragma once
// The data of one analysis run: signal arrays, run flags, file names, scale values, crosshair
// memory, the ticker info table and the trading game's state. The price series live in the
// price sets (price_sets.h). Everything is allocated once, when the analysis object is made.
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace mainframe {

// Signal arrays hold indexes 0 to 25099, so that a signal on the last possible day 25000 can still
// place its execution mark on day 25001.
constexpr int kSignalArraySize = 25100;

// The first index from `from` up to before `stop` whose code is not 0, else `none`. Signal arrays are
// mostly empty: eight codes are looked at in one machine word.
inline int nextMarkedDay(const uint8_t* codes, int from, int stop, int none) {
    int i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= stop; i += 8) {
            uint64_t word;
            std::memcpy(&word, codes + i, sizeof word);
            if (word != 0) return i + std::countr_zero(word) / 8;
        }
    }
    for (; i < stop; ++i)
        if (codes[i] != 0) return i;
    return none;
}

// A working series of doubles that starts all zero and whose memory the system provides only as it
// is first written: a step that keeps a series for every day a file may have, but writes only the
// days of the file at hand, pays on its first run for those days alone.
class ZeroPagedSeries {
public:
    explicit ZeroPagedSeries(size_t size);
    ~ZeroPagedSeries();
    ZeroPagedSeries(const ZeroPagedSeries&) = delete;
    ZeroPagedSeries& operator=(const ZeroPagedSeries&) = delete;

    double* data() { return data_; }
    const double* data() const { return data_; }
    size_t size() const { return size_; }
    double* begin() { return data_; }
    double* end() { return data_ + size_; }
    const double* begin() const { return data_; }
    const double* end() const { return data_ + size_; }
    double& operator[](size_t i) { return data_[i]; }
    const double& operator[](size_t i) const { return data_[i]; }
    operator std::span<double>() { return {data_, size_}; }             // NOLINT(google-explicit-constructor)
    operator std::span<const double>() const { return {data_, size_}; } // NOLINT(google-explicit-constructor)

private:
    double* data_ = nullptr;
    size_t size_ = 0;
    size_t bytes_ = 0; // the mapping's length
};

// One per-day signal array: each element is empty or one of at most two fixed texts, kept as a
// one-byte code. Indexes outside the array read as empty and are never written.
class SignalArray {
public:
    enum Code : uint8_t { Empty = 0, First = 1, Second = 2 };

    explicit SignalArray(std::string_view firstText, std::string_view secondText = {});

    Code code(int day) const { return inside(day) ? static_cast<Code>(codes_[day]) : Empty; }
    bool isEmpty(int day) const { return code(day) == Empty; }
    // The element's text: empty, or the array's first or second text.
    QString text(int day) const;
    // True when the element holds exactly `text` (the empty text matches an empty element).
    bool holds(int day, QStringView text) const;

    void set(int day, Code c = First) {
        if (!inside(day)) return;
        codes_[day] = c;
        if (day >= used_) used_ = day + 1;
    }
    // Stores `text` when it is empty or one of the array's texts; false otherwise (nothing changes).
    bool setText(int day, QStringView text);
    void clear();

    int size() const { return static_cast<int>(codes_.size()); }
    const uint8_t* data() const { return codes_.data(); }
    // Every element from this index on is empty (it is at most size()).
    int usedEnd() const { return used_; }
    // The first day from `from` up to before `end` whose element is not empty; `end` when none is.
    int nextMarked(int from, int end) const {
        return nextMarkedDay(codes_.data(), std::max(from, 0), std::min(end, used_), end);
    }
    // The codes of days 0..last (inside the array) for a loop that writes them all; the elements
    // beyond keep what they hold.
    uint8_t* writableUpTo(int last) {
        if (last >= used_) used_ = last + 1;
        return codes_.data();
    }
    const QString& firstText() const { return texts_[1]; }
    const QString& secondText() const { return texts_[2]; }

private:
    bool inside(int day) const { return day >= 0 && day < static_cast<int>(codes_.size()); }
    std::vector<uint8_t> codes_;
    std::array<QString, 3> texts_;
    // One past the last element written since the last clear: a clear empties only up to it.
    int used_ = 0;
};

struct SignalArrays {
    SignalArray OpenLongBuySignal{"OpenLongBuySignal"};
    SignalArray CloseLongSellSignal{"CloseLongSellSignal"};
    SignalArray OpenShortSellSignal{"OpenShortSellSignal"};
    SignalArray CloseShortBuySignal{"CloseShortBuySignal"};
    SignalArray OpenLongBuyExecute{"OpenLongBuyExecute"};
    SignalArray CloseLongSellExecute{"CloseLongSellExecute"};
    SignalArray OpenShortSellExecute{"OpenShortSellExecute"};
    SignalArray CloseShortBuyExecute{"CloseShortBuyExecute"};
    SignalArray LongPositionStatus{"HoldLongPosition", "NoLongPosition"};
    SignalArray ShortPositionStatus{"HoldShortPosition", "NoShortPosition"};

    // Every element of all ten back to empty.
    void clear();
};

// A row of the ticker info table: eleven free text columns; column 2 holds the ticker, column 7 the
// index it belongs to.
constexpr int kTickerInfoColumns = 11;
constexpr int kTickerInfoLastRow = 12000;
using TickerInfoRow = std::array<QString, kTickerInfoColumns>;

// The trading game's state, kept from game to game.
struct TradingGameState {
    double GameTradingCapital = 0;
    double GamePositionSize = 0;
    double GameEntryLevelPrice = 0;
    double GamePositionPeriodeCounter = 0;
    int16_t GameEntryLevelColor = 0;
    double GameBufferPeriode = 0;
    double GameCurrentProfitLossInProcent = 0;
    double GameLongPositionValue = 0;
    double GameShortPositionValue = 0;
    QString GameCurrentPosition;
    int16_t GameOpenLongRequest = 0;
    int16_t GameOpenShortRequest = 0;
    int16_t GameClosePositionRequest = 0;
    int16_t GameNextPeriodeRequest = 0;
};

// Run flags, file names and shared values of the analysis object besides its settings variables.
struct RunData {
    // 1: this file's run is the last of its batch (the results are ranked after it).
    int16_t LastFileFlag = 0;
    // -1 once the Stop button was pressed.
    int16_t StopProcessFlag = 0;
    // 0 while a run is in progress, -1 when the last run reached its end.
    int16_t AnalysisCompleteFlag = 0;

    QString CurrentPriceFilePath;
    QString ActualTradeConditionsFile;
    QString CropSourceFileName;

    double HighestCloseK = 0;
    double HighestVolumeK = 0;

    double CrosshairLastX = 0;
    double CrosshairLastY = 0;

    // Rows 1 to TickerInfoRowCount are used (row i at index i). Nothing fills the table, so it stays
    // empty and every look-up finds nothing.
    std::vector<TickerInfoRow> TickerInfoTable;
    double TickerInfoRowCount = 0;

    double Pi = 0;
    TradingGameState game;

    SignalArrays signalArrays;
};

} // namespace mainframe
