/*
 * Forms, measures and compares a value text from its parts. add records each part with its size as
 * it comes. Numbers are written into their own character buffers only by writeNumbersNow. reads
 * and writeTo walk the parts in order. Both call writeNumbers first, so size_ and every number
 * part's size are complete before any part is compared or copied.
 */
#include "analysis/run/value_text.h"
#include <algorithm>
#include <cassert>

void ValueText::add(const QString& text) {
    // The constructor's static_assert on QString parts keeps stringCount_ below kMostStrings.
    assert(stringCount_ < kMostStrings);
    strings_[stringCount_] = text;
    // The part's index is its slot in strings_, and its size counts at once, unlike a number's,
    // which stays 0 until written.
    push({Kind::String, stringCount_++, text.size(), nullptr});
}

void ValueText::writeNumbersNow() const {
    for (uint8_t i = 0; i < partCount_; ++i) {
        Part& p = parts_[i];
        // Skips other kinds and numbers already written, so a second pass adds nothing to size_;
        // number indices run 0, 1 in add order, so numbersWritten_ splits written from unwritten.
        if (p.kind != Kind::Number || p.index < numbersWritten_) continue;
        const NumberValue& number = numberValues_[p.index];
        char(&out)[vb::kNumberTextSize] = numbers_[p.index];
        // The characters go into the number's own buffer numbers_[index], and their count becomes
        // the part's size.
        p.size = number.rounded ? vb::roundedStrChars(number.value, number.decimals, out)
                                : vb::strChars(number.value, out);
        size_ += p.size;
    }
    numbersWritten_ = numberCount_;
}

bool ValueText::reads(QStringView text) const {
    writeNumbers();
    // A length other than the full size rules out a match before any part is looked at, and it
    // keeps every slice below inside text.
    if (text.size() != size_) return false;
    qsizetype at = 0;
    for (uint8_t i = 0; i < partCount_; ++i) {
        const Part& p = parts_[i];
        // at is the sum of the sizes of the parts before this one.
        const QStringView here = text.sliced(at, p.size);
        bool same = false;
        switch (p.kind) {
        case Kind::Utf16:
            same = here == QStringView(static_cast<const char16_t*>(p.chars), p.size);
            break;
        case Kind::Latin1:
            same = here == QLatin1StringView(static_cast<const char*>(p.chars), p.size);
            break;
        case Kind::String:
            same = here == QStringView(strings_[p.index]);
            break;
        case Kind::Number:
            same = here == QLatin1StringView(numbers_[p.index], p.size);
            break;
        }
        if (!same) return false;
        at += p.size;
    }
    return true;
}

QString ValueText::text() const {
    QString out;
    writeTo(out);
    return out;
}

void ValueText::writeTo(QString& out) const {
    writeNumbers();
    // Reuses out's buffer only when nobody shares it and it holds size_ characters; otherwise an
    // uninitialized string of that size replaces it, since every character is overwritten below.
    if (out.isDetached() && out.capacity() >= size_)
        out.resize(size_);
    else
        out = QString(size_, Qt::Uninitialized);
    if (size_ == 0) return;
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    // Widens each Latin-1 byte to one UTF-16 unit; the cast through unsigned char keeps bytes
    // above 127 from turning negative.
    const auto latin1 = [&o](const char* chars, qsizetype size) {
        for (qsizetype k = 0; k < size; ++k)
            *o++ = char16_t(static_cast<unsigned char>(chars[k]));
    };
    for (uint8_t i = 0; i < partCount_; ++i) {
        const Part& p = parts_[i];
        switch (p.kind) {
        case Kind::Utf16: {
            const auto* chars = static_cast<const char16_t*>(p.chars);
            o = std::copy(chars, chars + p.size, o);
            break;
        }
        case Kind::Latin1:
            latin1(static_cast<const char*>(p.chars), p.size);
            break;
        case Kind::String: {
            // constData, not utf16: a literal's text would be copied to end it with a null.
            const auto* chars = reinterpret_cast<const char16_t*>(strings_[p.index].constData());
            o = std::copy(chars, chars + strings_[p.index].size(), o);
            break;
        }
        case Kind::Number:
            latin1(numbers_[p.index], p.size);
            break;
        }
    }
}
