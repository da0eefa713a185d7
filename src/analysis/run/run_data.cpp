#include "analysis/run/run_data.h"
#include <algorithm>

namespace mainframe {

SignalArray::SignalArray(std::string_view firstText, std::string_view secondText)
    : codes_(kSignalArraySize, Empty) {
    texts_[1] = QString::fromLatin1(firstText.data(), static_cast<qsizetype>(firstText.size()));
    texts_[2] = QString::fromLatin1(secondText.data(), static_cast<qsizetype>(secondText.size()));
}

QString SignalArray::text(int day) const {
    const Code c = code(day);
    return c == Empty ? QString() : texts_[c];
}

bool SignalArray::holds(int day, QStringView text) const {
    const Code c = code(day);
    return c == Empty ? text.isEmpty() : text == texts_[c];
}

bool SignalArray::setText(int day, QStringView text) {
    Code c;
    if (text.isEmpty())
        c = Empty;
    else if (text == texts_[1])
        c = First;
    else if (!texts_[2].isEmpty() && text == texts_[2])
        c = Second;
    else
        return false;
    set(day, c);
    return true;
}

void SignalArray::clear() {
    std::fill(codes_.begin(), codes_.begin() + used_, Empty);
    used_ = 0;
}

void SignalArrays::clear() {
    for (SignalArray* a :
         {&OpenLongBuySignal, &CloseLongSellSignal, &OpenShortSellSignal, &CloseShortBuySignal,
          &OpenLongBuyExecute, &CloseLongSellExecute, &OpenShortSellExecute, &CloseShortBuyExecute,
          &LongPositionStatus, &ShortPositionStatus})
        a->clear();
}

} // namespace mainframe
