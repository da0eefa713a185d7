#include "platform/count_text.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// A number as Str() writes it, into `digits` when it is whole and plain (a blank or the minus, then
// the digits); its length, or -1 for any other number.
int wholeNumberText(double value, char (&digits)[24]) {
    if (!(value > -1e15 && value < 1e15) || value != static_cast<double>(static_cast<int64_t>(value)))
        return -1;
    const auto whole = static_cast<int64_t>(value);
    digits[0] = whole < 0 ? '-' : ' ';
    const auto r = std::to_chars(digits + 1, digits + sizeof digits, whole < 0 ? -whole : whole);
    return static_cast<int>(r.ptr - digits);
}

} // namespace

QString CountText::text() const {
    QString out;
    writeTo(out);
    return out;
}

void CountText::writeTo(QString& out) const {
    char number[24];
    char total[24];
    const int numberLength = wholeNumberText(number_, number);
    const int totalLength = total_ ? wholeNumberText(*total_, total) : 0;
    if (numberLength < 0 || totalLength < 0) {
        // Fractions and very large numbers: Str()'s general form.
        out = head_ + vb::str(number_);
        if (total_) out += QLatin1String(" of ") + vb::str(*total_);
        out += tail_;
        return;
    }
    const qsizetype size = head_.size() + numberLength + (total_ ? 4 + totalLength : 0) + tail_.size();
    if (out.isDetached() && out.capacity() >= size)
        out.resize(size);
    else
        out = QString(size, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    // constData, not utf16: utf16 copies a literal's text to end it with a null.
    const auto* head = reinterpret_cast<const char16_t*>(head_.constData());
    o = std::copy(head, head + head_.size(), o);
    o = std::copy(number, number + numberLength, o);
    if (total_) {
        for (const char c : {' ', 'o', 'f', ' '})
            *o++ = char16_t(c);
        o = std::copy(total, total + totalLength, o);
    }
    for (const char c : tail_)
        *o++ = char16_t(static_cast<unsigned char>(c));
}
