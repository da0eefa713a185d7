#pragma once
// Daily price files over weekdays for the tests: the days, and the file's lines with each day's
// prices given by the test's own formula.
#include "platform/vbtext.h"
#include <QByteArray>
#include <functional>
#include <vector>

// The prices of one day.
struct PriceBar {
    double open, high, low, close, volume;
};

// How the prices are written: as given, or each rounded half to even to cents first.
enum class PriceDigits { AsGiven, Cents };

// `count` weekdays, oldest first: from `first` on (a weekend day moves on to the Monday), or ending
// on `last` (a weekend day moves back to the Friday).
std::vector<vb::DateSerial> weekdaysFrom(vb::DateSerial first, int count);
std::vector<vb::DateSerial> weekdaysUpTo(vb::DateSerial last, int count);
// Weekday `n` (from 1) counted from `first` on; the first of them for n below 1.
vb::DateSerial nthWeekday(vb::DateSerial first, int n);

// Day i (from 1) of a file. It is asked once per day, oldest first, so a formula may carry state
// from one day to the next.
using BarOfDay = std::function<PriceBar(int day)>;

// A daily price file over `days`: one "SYMBOL,D,yyyymmdd,open,high,low,close,volume,0" line a day,
// each ending in CR LF.
QByteArray weekdayPriceFile(const QByteArray& symbol, const std::vector<vb::DateSerial>& days,
                            PriceDigits digits, const BarOfDay& bar);
inline QByteArray weekdayPriceFile(const QByteArray& symbol, const std::vector<vb::DateSerial>& days,
                                   const BarOfDay& bar) {
    return weekdayPriceFile(symbol, days, PriceDigits::AsGiven, bar);
}
