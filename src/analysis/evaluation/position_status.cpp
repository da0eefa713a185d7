#include "analysis/evaluation/position_status.h"
#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {

using mainframe::SignalArray;

// One side: the open array's and the close array's first text are the marks.
void sideStatus(const SignalArray& openExecute, const SignalArray& closeExecute, SignalArray& status,
                int lastDay) {
    bool holding = false;
    for (int day = 1; day <= lastDay; ++day) {
        if (holding || openExecute.code(day) == SignalArray::First) {
            status.set(day, SignalArray::First);
            holding = true;
        } else {
            status.set(day, SignalArray::Second);
        }
        if (holding && closeExecute.code(day) == SignalArray::First) holding = false;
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
