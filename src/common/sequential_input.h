#pragma once
// Reading a text file item by item, as the runtime's comma-separated input does: an item ends at a
// comma or a line end (CR LF, CR or LF, each one end), blanks around it are dropped, and an item
// that begins with a double quote runs to the next double quote (it may hold commas and line
// ends); text after the closing quote up to the item's end is dropped. A blank line is one empty
// item. Works on the file's bytes without copying them.
//
// A price file is read here byte by byte, hundreds of thousands of items per load: the reading of
// an item and of a plain number are inline, and an item's end is looked for a machine word at a
// time.
#include "platform/text_encoding.h"
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace sequential_input {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool endsItem(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

// Bytes of an 8-byte word equal to b get their top bit set; a byte above a match may be set as
// well, never one below the first match, so the lowest set bit always marks the first match.
inline uint64_t bytesEqual(uint64_t word, unsigned char b) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kTops = 0x8080808080808080ULL;
    const uint64_t x = word ^ (kOnes * b);
    return (x - kOnes) & ~x & kTops;
}

// The first comma or line-end byte from p on, or end.
inline const char* itemEnd(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const uint64_t stops = bytesEqual(word, ',') | bytesEqual(word, '\r') | bytesEqual(word, '\n');
            if (stops != 0) return p + std::countr_zero(stops) / 8;
            p += 8;
        }
    }
    while (p != end && !endsItem(*p))
        ++p;
    return p;
}

inline constexpr std::array<double, 16> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Everything but a plain number: exponents, long digit strings, other text.
bool numberByPlatformRules(std::string_view item, double& value);

} // namespace sequential_input

class SequentialItemReader {
public:
    // A byte-order mark at the start is not an item: it says the items are UTF-8 text.
    explicit SequentialItemReader(std::string_view bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()),
          utf8_(platform::startsWithByteOrderMark(bytes.data(), static_cast<qsizetype>(bytes.size()))) {
        if (utf8_) p_ += 3;
    }

    // An item as text, in the form of the file it came from.
    QString text(std::string_view item) const {
        return platform::decodeText(item.data(), static_cast<qsizetype>(item.size()), utf8_);
    }

    // True when every byte has been read: the runtime's EOF.
    bool atEnd() const { return p_ == end_; }
    // The end of the data.
    const char* end() const { return end_; }
    // Where the next item begins; a caller that has read items on its own from there hands back
    // where they ended (the start of the item after them) with resumeAt.
    const char* position() const { return p_; }
    void resumeAt(const char* p) { p_ = p; }
    // Reads the next item; false (and no item) at the end of the data.
    bool next(std::string_view& item) {
        using namespace sequential_input;
        const char* p = p_;
        while (p != end_ && isBlank(*p))
            ++p;
        if (p == end_) {
            p_ = p;
            return false;
        }
        const char* begin;
        const char* stop;
        if (*p == '"') {
            begin = ++p;
            while (p != end_ && *p != '"')
                ++p;
            stop = p;
            if (p != end_) ++p;
            while (p != end_ && !endsItem(*p))
                ++p;
        } else {
            begin = p;
            p = itemEnd(p, end_);
            stop = p;
            while (stop != begin && isBlank(stop[-1]))
                --stop;
        }
        if (p != end_) {
            if (*p == '\r' && p + 1 != end_ && p[1] == '\n') ++p;
            ++p;
        }
        p_ = p;
        item = std::string_view(begin, static_cast<size_t>(stop - begin));
        return true;
    }

private:
    const char* p_;
    const char* end_;
    bool utf8_;
};

// The number an item spells in the runtime's syntax (blanks around it, sign, digits with one ".",
// exponent by E or D); the same rules as vb::toNumber. An empty item reads as 0, as the runtime's
// input into a numeric variable does. False when the item is no number.
inline bool numberFromItem(std::string_view item, double& value) {
    using namespace sequential_input;
    const char* p = item.data();
    const char* stop = p + item.size();
    while (p != stop && isBlank(*p))
        ++p;
    while (stop != p && isBlank(stop[-1]))
        --stop;
    if (p == stop) {
        value = 0;
        return true;
    }
    // Up to 15 digits with an optional point, exact through one correctly rounded division.
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    uint64_t mantissa = 0;
    const char* const whole = p;
    while (p != stop && isDigit(*p))
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    int digits = static_cast<int>(p - whole), decimals = 0;
    if (p != stop && *p == '.') {
        const char* const fraction = ++p;
        while (p != stop && isDigit(*p))
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
        decimals = static_cast<int>(p - fraction);
        digits += decimals;
    }
    if (p == stop && digits > 0 && digits <= 15) {
        // Below 10^15: the signed conversion is exact and the quicker one.
        const double m =
            static_cast<double>(static_cast<int64_t>(mantissa)) / kPow10[static_cast<size_t>(decimals)];
        value = negative ? -m : m;
        return true;
    }
    return numberByPlatformRules(item, value);
}

// An item of a single-byte file as text (numbers and dates, which read alike in either form); a
// reader's text() gives names and other free text in the form of their file.
inline QString itemText(std::string_view item) {
    return platform::decodeSingleByte(item.data(), static_cast<qsizetype>(item.size()));
}

// Where the records of a price file begin: past its first line when that line is a header of column
// names, as the price-file editor saves it (letters, no digit, and not readable as a record:
// prices and volume numbers and the date item accepted by `dateReads`); otherwise where the
// reader stands. A file whose first record reads is never touched by this. The one rule of every
// reader of price files.
const char* pastPriceFileHeader(const SequentialItemReader& reader,
                                const std::function<bool(std::string_view)>& dateReads);

// The last item of a file read item by item (an auto-load file: the last item counts); empty when
// the file cannot be read.
QString lastItemOfFile(const QString& path);
// The line an auto-load file holds for a profile path: the path itself, in quotes when it holds a
// comma, so that the item reader gives it back whole.
QString autoLoadProfileLine(const QString& path);
// The item that the reader above gives back as `text`: the text as it stands when it holds no
// comma or line end, no blank at either end and no double quote at its start; otherwise the text
// in double quotes. False when the text would need the quotes but holds a double quote itself:
// no item gives such a text back.
bool itemForText(const QString& text, QString& item);
