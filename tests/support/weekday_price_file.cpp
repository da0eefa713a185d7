/*
 * Builds weekday date lists and daily price-file text for tests. The day helpers skip the days
 * vb::weekday numbers 1 or 7. weekdayPriceFile writes one CR LF line per listed day, using prices
 * from the test's bar formula.
 */
#include "weekday_price_file.h"
#include <algorithm>

namespace {
bool isWeekend(vb::DateSerial day) {
    const int w = vb::weekday(day);
    return w == 1 || w == 7;
}
} // namespace

std::vector<vb::DateSerial> weekdaysFrom(vb::DateSerial first, int count) {
    std::vector<vb::DateSerial> days;
    // A negative count reserves nothing and the loop never runs, so the result is empty.
    days.reserve(static_cast<size_t>(std::max(count, 0)));
    vb::DateSerial d = first;
    for (int i = 0; i < count; ++i) {
        while (isWeekend(d))
            d += 1;
        days.push_back(d);
        d += 1;
    }
    return days;
}

std::vector<vb::DateSerial> weekdaysUpTo(vb::DateSerial last, int count) {
    // The vector is sized first and filled from its back while stepping backwards, so the days
    // come out oldest first.
    std::vector<vb::DateSerial> days(static_cast<size_t>(std::max(count, 0)));
    vb::DateSerial d = last;
    for (auto it = days.rbegin(); it != days.rend(); ++it) {
        while (isWeekend(d))
            d -= 1;
        *it = d;
        d -= 1;
    }
    return days;
}

vb::DateSerial nthWeekday(vb::DateSerial first, int n) {
    vb::DateSerial d = first;
    while (isWeekend(d))
        d += 1;
    // The loop starts at 1, so an n of 1 or below returns the first weekday on or after first.
    for (int i = 1; i < n; ++i) {
        d += 1;
        while (isWeekend(d))
            d += 1;
    }
    return d;
}

QByteArray weekdayPriceFile(const QByteArray& symbol, const std::vector<vb::DateSerial>& days,
                            PriceDigits digits, const BarOfDay& bar) {
    const auto text = [digits](double v) {
        return vb::cstr(digits == PriceDigits::Cents ? vb::roundHalfEven(v, 2) : v).toLatin1();
    };
    QByteArray out;
    for (size_t k = 0; k < days.size(); ++k) {
        // The formula is called once per day, in file order, with days numbered from 1.
        const PriceBar b = bar(static_cast<int>(k) + 1);
        out += symbol + ",D," + vb::formatDate(days[k], "yyyymmdd").toLatin1() + "," + text(b.open) + "," +
               text(b.high) + "," + text(b.low) + "," + text(b.close) + "," + text(b.volume) + ",0\r\n";
    }
    return out;
}
