#include "analysis/evaluation/position_status.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace evaluation {

namespace {

using mainframe::SignalArray;

// One side: the open array's and the close array's first text are the marks. A position is held
// from a day whose open mark is the first text up to and including the next day whose close mark
// is; the days between marks are written a stretch at a time.
void sideStatus(const SignalArray& openExecute, const SignalArray& closeExecute, SignalArray& status,
                int lastDay) {
    if (lastDay < 1) return;
    uint8_t* out = status.writableUpTo(lastDay);
    const int end = lastDay + 1;
    bool holding = false;
    int day = 1;
    while (day < end) {
        // The next day that may change the state: an open mark while out, a close mark while in.
        const SignalArray& marks = holding ? closeExecute : openExecute;
        int next = marks.nextMarked(day, end);
        while (next < end && marks.code(next) != SignalArray::First)
            next = marks.nextMarked(next + 1, end);
        std::memset(out + day, holding ? SignalArray::First : SignalArray::Second,
                    static_cast<size_t>(next - day));
        if (next == end) break;
        if (holding) {
            // The close day still holds the position.
            out[next] = SignalArray::First;
            holding = false;
        } else {
            out[next] = SignalArray::First;
            holding = true;
            // An open and a close mark on one day: held that day, out from the next.
            if (closeExecute.code(next) == SignalArray::First) holding = false;
        }
        day = next + 1;
    }
}

} // namespace

void PositionStatusCalculation(mainframe::SignalArrays& a, double PeriodenCounter) {
    // A day count is whole; a fraction would end the day loop below it.
    const double limit =
        std::clamp(std::floor(PeriodenCounter), 0.0, double(mainframe::kSignalArraySize - 1));
    const int lastDay = std::isnan(limit) ? 0 : static_cast<int>(limit);
    sideStatus(a.OpenLongBuyExecute, a.CloseLongSellExecute, a.LongPositionStatus, lastDay);
    sideStatus(a.OpenShortSellExecute, a.CloseShortBuyExecute, a.ShortPositionStatus, lastDay);
}

} // namespace evaluation
