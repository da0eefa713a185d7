#pragma once
// The status text a day loop shows on every day, "<prefix><day> of <last day>" with both numbers
// as Str writes them (a blank before the digits), handed over as its parts: it is formed only for
// whoever reads it.
#include "platform/count_text.h"
#include <QString>

namespace families {

class DayCountText {
public:
    DayCountText(const QString& prefix, int lastDay) : prefix_(prefix), lastDay_(lastDay) {}
    CountText of(int day) const { return CountText(prefix_, day, lastDay_); }

private:
    QString prefix_;
    int lastDay_;
};

} // namespace families
