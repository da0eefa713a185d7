#pragma once
// A value label's text as its parts, formed only when the label is shown or read. A study that
// writes its labels at every run hands over texts written in the code, strings it holds (shared, not
// copied) and numbers, each number kept as its value and written as vb::str() writes it only when
// the text is first measured, compared or formed: no string is made and no number written unless
// somebody looks at the label, and a window that already shows the same characters compares them
// part by part instead of forming them.
//     mf.showValueLabel(ValueLabel::IndicatorValue1,
//                       ValueText(u"Squelch Median = ", LabelNumber(median, 2), u". The higher ..."));
#include "platform/vbtext.h"
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A number part: `value` as vb::str() writes it; with `decimals`, vb::str(vb::roundHalfEven(value,
// decimals)).
struct LabelNumber {
    explicit LabelNumber(double v) : value(v) {}
    LabelNumber(double v, int places) : value(v), decimals(places), rounded(true) {}
    double value;
    int decimals = 0;
    bool rounded = false;
};

class ValueText {
public:
    static constexpr int kMostParts = 6;
    static constexpr int kMostStrings = 3;
    static constexpr int kMostNumbers = 2;

    ValueText() = default;
    // Each part a u"" literal, a QLatin1StringView of a text that lives as long as the program (a
    // literal), a QString or a LabelNumber.
    template <class... Parts> explicit ValueText(const Parts&... parts) {
        static_assert(sizeof...(Parts) <= kMostParts, "a value text has at most kMostParts parts");
        static_assert((0 + ... + int(std::is_same_v<Parts, QString>)) <= kMostStrings, "too many strings");
        static_assert((0 + ... + int(std::is_same_v<Parts, LabelNumber>)) <= kMostNumbers,
                      "too many numbers");
        (add(parts), ...);
    }

    qsizetype size() const {
        writeNumbers();
        return size_;
    }
    // Whether the text has exactly these characters (nothing is formed).
    bool reads(QStringView text) const;
    QString text() const;
    // Forms the text in `out`, in out's own memory when it holds enough and shares it with nobody.
    void writeTo(QString& out) const;

private:
    enum class Kind : uint8_t { Utf16, Latin1, String, Number };
    // Only the parts and numbers counted are ever read: the rest of their room is not cleared when a
    // text is made (a study makes its texts at every run).
    struct Part {
        Kind kind;
        uint8_t index; // of the string or the number
        qsizetype size;
        const void* chars; // a literal's characters
    };

    template <std::size_t N> void add(const char16_t (&literal)[N]) {
        push({Kind::Utf16, 0, static_cast<qsizetype>(N - 1), literal});
    }
    void add(QLatin1StringView literal) { push({Kind::Latin1, 0, literal.size(), literal.data()}); }
    void add(const QString& text);
    void add(const LabelNumber& number) {
        numberValues_[numberCount_] = {number.value, number.decimals, number.rounded};
        push({Kind::Number, numberCount_++, 0, nullptr});
    }
    void push(const Part& part) {
        parts_[partCount_++] = part;
        size_ += part.size;
    }
    // Writes the numbers' characters, once, and counts them in the text's size.
    void writeNumbers() const {
        if (numbersWritten_ < numberCount_) writeNumbersNow();
    }
    void writeNumbersNow() const;

    // The numbers' characters and their parts' sizes are written when first needed (see
    // writeNumbers); until then the size counts only the other parts.
    mutable std::array<Part, kMostParts> parts_;
    std::array<QString, kMostStrings> strings_;
    struct NumberValue {
        double value;
        int decimals;
        bool rounded;
    };
    std::array<NumberValue, kMostNumbers> numberValues_;
    mutable char numbers_[kMostNumbers][vb::kNumberTextSize];
    uint8_t partCount_ = 0;
    uint8_t stringCount_ = 0;
    uint8_t numberCount_ = 0;
    mutable uint8_t numbersWritten_ = 0;
    mutable qsizetype size_ = 0;
};
