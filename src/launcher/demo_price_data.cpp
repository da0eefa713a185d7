/*
 * Generates demo price histories that repeat exactly and writes them as files. Each symbol seeds
 * its own generator from a hash of its characters, so the same symbol, last day and day count
 * always give the same lines. demoPriceLines first collects the weekdays backwards from the last
 * day, then walks forwards, deriving each day's open, close, high, low and volume from the
 * previous close. writeDemoPriceFiles writes one file per demo symbol.
 */
#include "launcher/demo_price_data.h"
#include "launcher/price_file.h"
#include "platform/files.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// A small generator of its own, so the demo data never depends on the program's shared sequence.
class SymbolRandom {
public:
    // Each UTF-16 unit is mixed into h by xor then multiply. A hash of zero would keep the
    // shift-xor steps at zero forever, so a fixed nonzero state replaces it.
    explicit SymbolRandom(const QString& symbol) {
        uint64_t h = 1469598103934665603ULL;
        for (QChar c : symbol) {
            h ^= c.unicode();
            h *= 1099511628211ULL;
        }
        state_ = h ? h : 0x9E3779B97F4A7C15ULL;
    }
    // A number in [0, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Keeps the top 53 bits and divides by 2^53, giving multiples of 2^-53 from 0 up to just
        // below 1.
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    uint64_t state_;
};

using vb::dateNumber;

bool isWeekday(vb::DateSerial date) {
    const int wd = vb::weekday(date);
    // Days that vb::weekday numbers 1 and 7 are treated as the weekend and get no price line.
    return wd != 1 && wd != 7;
}

double cents(double value) {
    return vb::roundHalfEven(value, 2);
}
} // namespace

const QStringList& demoSymbols() {
    static const QStringList symbols = {
        "^GSPC", "^DJI",   "^SSMI",  "^GDAX",  "^IXIC",   "^SPX",    "^XAX",    "^XCD",
        "^SETI", "^N225",  "^XJY",   "^TSE",   "^GSPTSE", "DIA",     "QQQQ",    "SPY",
        "GLD",   "MSFT",   "IBM",    "MCD",    "KO",      "GE",      "DD",      "JNJ",
        "NT.TO", "SVN.TO", "TEO.TO", "ZAR.TO", "ABX.TO",  "BBDB.TO", "ADVR.OB", "^XSF"};
    return symbols;
}

QStringList demoPriceLines(const QString& symbol, vb::DateSerial lastDay, int days) {
    std::vector<int> dates;
    // Counts back from lastDay, skipping weekend days, until `days` dates are collected. A lastDay
    // on a weekend therefore ends on the weekday before it, and a days value of zero or less gives
    // no lines.
    for (vb::DateSerial d = lastDay; static_cast<int>(dates.size()) < days; d -= 1)
        if (isWeekday(d)) dates.push_back(dateNumber(d));
    std::reverse(dates.begin(), dates.end());

    const QString field = priceFileSymbol(symbol);
    SymbolRandom random(symbol);
    // floor(r * 190) lies between 0 and 189, so the starting close is a whole number from 10 to
    // 199.
    double close = 10 + std::floor(random.next() * 190);
    QStringList lines;
    lines.reserve(days);
    for (int date : dates) {
        PriceDay day;
        day.date = date;
        day.open = cents(close * (1 + (random.next() - 0.5) * 0.01));
        // Open moves up to 0.5% from the previous close, and close moves up to 2% either way from
        // open but never below 0.5. High and low then widen by up to 1.5% beyond the larger and
        // smaller of the two, so low <= open, close <= high holds. For example, open 100.00 with r
        // = 0.75 gives close 100 * 1.01 = 101.00.
        day.close = cents(std::max(0.5, day.open * (1 + (random.next() - 0.5) * 0.04)));
        day.high = cents(std::max(day.open, day.close) * (1 + random.next() * 0.015));
        day.low = cents(std::min(day.open, day.close) * (1 - random.next() * 0.015));
        day.volume = std::floor(10000 + random.next() * 990000);
        lines << priceFileLine(field, day);
        close = day.close;
    }
    return lines;
}

bool writeDemoPriceFiles(const QString& folder, vb::DateSerial lastDay, int days) {
    bool all = true;
    // The write comes before && all, so every file is still tried after a failure; all only
    // records that one of them failed.
    for (const QString& symbol : demoSymbols())
        all = platform::writeLinesAtomic(folder + symbol + QStringLiteral(".csv"),
                                         demoPriceLines(symbol, lastDay, days)) &&
              all;
    return all;
}
