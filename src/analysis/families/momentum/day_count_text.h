#pragma once
// The status text a day loop shows on every day, "<prefix><day> of <last day>" with both numbers
// as Str writes them (a blank before the digits), built in one buffer that the loop reuses: one
// text per day instead of one per part of it.
#include <QString>
#include <charconv>
#include <cstdint>
#include <string>

namespace families {

class DayCountText {
public:
    DayCountText(const QString& prefix, int lastDay) : text_(prefix.toLatin1().toStdString()) {
        head_ = text_.size();
        text_.resize(head_ + kNumberSize);
        tail_ = " of ";
        tail_.resize(tail_.size() + kNumberSize);
        tail_.resize(size_t(strNumber(tail_.data() + 4, lastDay) - tail_.data()));
        text_.reserve(head_ + kNumberSize + tail_.size());
    }
    QString of(int day) {
        text_.resize(head_ + kNumberSize);
        char* end = strNumber(text_.data() + head_, day);
        text_.resize(size_t(end - text_.data()));
        text_ += tail_;
        return QString::fromLatin1(text_.data(), qsizetype(text_.size()));
    }

private:
    static constexpr size_t kNumberSize = 12; // a blank or minus and the ten digits of an int
    // A whole number as Str writes it: a blank, or the minus, before the digits.
    static char* strNumber(char* o, int v) {
        *o++ = v < 0 ? '-' : ' ';
        const int64_t magnitude = v < 0 ? -int64_t(v) : int64_t(v);
        return std::to_chars(o, o + kNumberSize - 1, magnitude).ptr;
    }
    std::string text_;
    std::string tail_;
    size_t head_ = 0;
};

} // namespace families
