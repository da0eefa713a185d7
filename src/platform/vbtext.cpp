#include "platform/vbtext.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vb {

namespace {

constexpr int kSignificantDigits = 15;

// ---------------------------------------------------------------------------------------------
// Number to text

bool isBlank(ushort c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(ushort c) {
    return c >= '0' && c <= '9';
}

// The 15 significant digits of |value| (trailing zeros dropped) and the decimal exponent of the
// first digit, both after rounding, so 999999999999999.9 comes out as "1" with exponent 15.
struct Digits {
    char d[kSignificantDigits + 1];
    int count;
    int exponent;
};

constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The 15 digits of |value| rounded half to even on its exact value, found with whole numbers where
// that is exact: |value| times a power of ten below 10^23 (itself exact) is, with the product's
// rounding error taken by a fused multiply-add, exactly p + err, so the tie and both sides of it
// are decided on the exact value. For values from 10^-7 to below 10^15; false elsewhere.
bool quickSignificantDigits(double absValue, Digits& out) {
    if (!(absValue >= 1e-7 && absValue < 1e15)) return false;
    // The decimal exponent from the binary one (of a normal number: its exponent bits), off by one
    // at most; the scaled value decides. 1233 / 4096 is log10(2) closely enough.
    const int binary = static_cast<int>((std::bit_cast<uint64_t>(absValue) >> 52) & 0x7ff) - 1023;
    int e = (binary * 1233) >> 12;
    double p = 0, err = 0;
    for (int tries = 0;; ++tries) {
        if (tries == 3 || 14 - e < 0 || 14 - e > 22) return false;
        const double scale = kPow10[static_cast<size_t>(14 - e)];
        p = absValue * scale;
        err = std::fma(absValue, scale, -p);
        if (p < 1e14 || (p == 1e14 && err < 0)) {
            --e;
        } else if (p > 1e15 || (p == 1e15 && err >= 0)) {
            ++e;
        } else {
            break;
        }
    }
    // p + err lies in [10^14, 10^15); p's fraction is exact and err is below half its last place.
    const double low = static_cast<double>(static_cast<int64_t>(p));
    const double frac = p - low;
    const auto whole = static_cast<int64_t>(low);
    const bool up = frac > 0.5 || (frac == 0.5 && (err > 0 || (err == 0 && whole % 2 != 0)));
    const int64_t n = whole + (up ? 1 : 0);
    if (n == 1000000000000000) {
        out.d[0] = '1';
        out.count = 1;
        out.exponent = e + 1;
        return true;
    }
    char buf[16];
    const char* end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    int count = static_cast<int>(end - buf);
    while (count > 1 && buf[count - 1] == '0')
        --count;
    std::memcpy(out.d, buf, static_cast<size_t>(count));
    out.count = count;
    out.exponent = e;
    return true;
}

Digits significantDigits(double absValue) {
    Digits quick;
    if (quickSignificantDigits(absValue, quick)) return quick;
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, kSignificantDigits - 1);
    // buf holds d.dddddddddddddde[+-]xx
    Digits out{};
    out.d[0] = buf[0];
    int n = 1;
    const char* p = buf + 2;
    while (p < res.ptr && *p != 'e')
        out.d[n++] = *p++;
    out.exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, out.exponent);
    while (n > 1 && out.d[n - 1] == '0')
        --n;
    out.count = n;
    return out;
}

// Writes the runtime's text of the number with the digits and exponent `g` into `out`; returns the
// length.
int writeDigits(char* out, const Digits& g, bool zeroBeforePoint) {
    char* o = out;
    const int e = g.exponent;
    // Fixed form only while it fits in 15 digit places; beyond that the runtime switches to the
    // exponent form (1E+15, 1E-05, 3.33333333333333E-02).
    const bool fixed = e < kSignificantDigits && e >= -4 && (e >= 0 || g.count - e - 1 <= kSignificantDigits);
    if (fixed) {
        if (e >= 0) {
            for (int i = 0; i <= e; ++i)
                *o++ = i < g.count ? g.d[i] : '0';
            if (g.count > e + 1) {
                *o++ = '.';
                for (int i = e + 1; i < g.count; ++i)
                    *o++ = g.d[i];
            }
        } else {
            if (zeroBeforePoint) *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -e - 1; ++i)
                *o++ = '0';
            for (int i = 0; i < g.count; ++i)
                *o++ = g.d[i];
        }
    } else {
        *o++ = g.d[0];
        if (g.count > 1) {
            *o++ = '.';
            for (int i = 1; i < g.count; ++i)
                *o++ = g.d[i];
        }
        *o++ = 'E';
        *o++ = e < 0 ? '-' : '+';
        const int a = e < 0 ? -e : e;
        if (a < 10) *o++ = '0';
        o = std::to_chars(o, o + 4, a).ptr;
    }
    return static_cast<int>(o - out);
}

// Writes the runtime's text of a finite non-zero |value| into `out`; returns the length.
int writeMagnitude(char* out, double absValue, bool zeroBeforePoint) {
    return writeDigits(out, significantDigits(absValue), zeroBeforePoint);
}

// Writes the text of the double nearest k / 10^decimals, for a whole k from 1 to below 10^15 and
// decimals of at least 1; returns the length. That double's 15 significant digits are k's own
// digits (its error is far below half a unit of the 15th digit), which the general conversion
// would find at some cost. The fixed forms writeDigits gives are written from k's digits at once:
// k has at most 15 digits and at least one place, so the whole places always fit.
int writeStepsPlain(char* out, double k, int decimals, bool zeroBeforePoint) {
    char* o = out;
    char whole[16] = {};
    const char* end = std::to_chars(whole, whole + sizeof whole, static_cast<int64_t>(k)).ptr;
    const auto length = static_cast<int>(end - whole);
    int n = length;
    while (n > 1 && whole[n - 1] == '0')
        --n;
    const int exponent = length - 1 - decimals;
    if (exponent >= 0) {
        const int wholePlaces = exponent + 1;
        o = std::copy(whole, whole + wholePlaces, o);
        if (n > wholePlaces) {
            *o++ = '.';
            o = std::copy(whole + wholePlaces, whole + n, o);
        }
        return static_cast<int>(o - out);
    }
    if (exponent >= -4 && n - exponent - 1 <= kSignificantDigits) {
        if (zeroBeforePoint) *o++ = '0';
        *o++ = '.';
        o = std::fill_n(o, -exponent - 1, '0');
        o = std::copy(whole, whole + n, o);
        return static_cast<int>(o - out);
    }
    Digits g{};
    std::memcpy(g.d, whole, static_cast<size_t>(n));
    g.count = n;
    g.exponent = exponent;
    return writeDigits(o, g, zeroBeforePoint);
}

constexpr uint64_t kEightDigits = 100000000;
constexpr int64_t kFifteenDigits = 1000000000000000;
constexpr uint64_t kAsciiZeros = 0x3030303030303030ull;

// Eight decimal digits of v (below 10^8) as characters 0..9 (not yet ASCII) in the bytes of one word,
// the first digit in the lowest byte: v split into two halves of four digits, each half into two of
// two, each of those into two digits, every split done for all lanes of the word at once by a
// multiplication that divides exactly in the lanes' ranges (x * 10486 >> 20 is x / 100 for x below
// 10^4, x * 103 >> 10 is x / 10 for x below 100).
[[gnu::always_inline]] inline uint64_t eightDigitValues(uint64_t v) {
    const uint64_t halves = (v / 10000) | ((v % 10000) << 32);
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Full;
    const uint64_t pairs = hundreds | ((halves - 100 * hundreds) << 16);
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
    return tens | ((pairs - 10 * tens) << 8);
}

// The digits of k (1 to below 10^16) as the first 16 characters of buf, with leading zeros, and how
// many of them count (from the first non-zero one). The rest of buf is zeroed: the digits are copied
// out in whole words, which may read past the last one.
int sixteenDigits(uint64_t k, char (&buf)[32]) {
    // Counts, rounded statistics and dates mostly have no more than eight digits: their first eight
    // are zeros, without the work of splitting them.
    const uint64_t first = k < kEightDigits ? 0 : eightDigitValues(k / kEightDigits);
    const uint64_t last = eightDigitValues(k < kEightDigits ? k : k % kEightDigits);
    const uint64_t firstChars = first + kAsciiZeros, lastChars = last + kAsciiZeros;
    std::memcpy(buf, &firstChars, 8);
    std::memcpy(buf + 8, &lastChars, 8);
    std::memset(buf + 16, 0, 16);
    // Little-endian: the lowest non-zero byte is the first digit that counts.
    const int leadingZeros = first != 0 ? std::countr_zero(first) / 8 : 8 + std::countr_zero(last) / 8;
    return 16 - leadingZeros;
}

// The characters of a word at out, its lowest byte first.
void storeWord(char* out, uint64_t chars) {
    std::memcpy(out, &chars, 8);
}

// The digits of a whole number from 1 to below 10^8 at out, in one word (out has room for 8
// characters); their count. The digits go from the word to out straight, not through a buffer.
int writeEightDigits(char* out, uint64_t whole) {
    const uint64_t values = eightDigitValues(whole);
    // Little-endian: the lowest non-zero byte is the first digit that counts.
    const int leadingZeros = std::countr_zero(values) / 8;
    storeWord(out, (values + kAsciiZeros) >> (8 * leadingZeros));
    return 8 - leadingZeros;
}

// writeSteps for a k from 1 to below 10^8: its eight digits, leading zeros included, stay in one
// word, from which the whole part and the places are written.
[[gnu::always_inline]] inline int writeEightDigitSteps(char* out, uint64_t k, int decimals,
                                                       bool zeroBeforePoint) {
    const uint64_t values = eightDigitValues(k);
    const int leadingZeros = std::countr_zero(values) / 8;
    const int length = 8 - leadingZeros;
    // A first digit more than 4 places after the point: the exponent form.
    if (decimals - length > 3) return writeStepsPlain(out, static_cast<double>(k), decimals, zeroBeforePoint);
    // The last digits that are zeros are the highest bytes of the word.
    const int trailingZeros = std::countl_zero(values) / 8;
    const int places = decimals - std::min(trailingZeros, decimals);
    const uint64_t chars = values + kAsciiZeros;
    // Which parts a value has follows the data, not a pattern: every part is written, and the next
    // one starts where the text so far ends (words written past it are overwritten or left beyond).
    const int wholePlaces = length - decimals;
    char* o = out;
    storeWord(o, chars >> (8 * leadingZeros));
    o += std::max(wholePlaces, 0);
    // A value below 1 has places (k is not 0), a value without places a whole part.
    *o = '0';
    o += static_cast<int>(wholePlaces <= 0 && zeroBeforePoint);
    *o = '.';
    // The last `decimals` digits, leading zeros included.
    storeWord(o + 1, chars >> (8 * (8 - decimals)));
    o += places > 0 ? 1 + places : 0;
    return static_cast<int>(o - out);
}

// writeStepsPlain's text for up to 8 places, written from k's 16 digits: the whole part, then the
// places without their trailing zeros (the last places are the last digits, leading zeros included).
// Writes whole words: out has room for 28 characters.
[[gnu::always_inline]] inline int writeSteps(char* out, uint64_t k, int decimals, bool zeroBeforePoint) {
    if (decimals < 1 || decimals > 8)
        return writeStepsPlain(out, static_cast<double>(k), decimals, zeroBeforePoint);
    if (k - 1 < kEightDigits - 1) return writeEightDigitSteps(out, k, decimals, zeroBeforePoint);
    char digits[32];
    const int length = sixteenDigits(k, digits);
    // A first digit more than 4 places after the point: the exponent form.
    if (decimals - length > 3) return writeStepsPlain(out, static_cast<double>(k), decimals, zeroBeforePoint);
    uint64_t lastEight = 0;
    std::memcpy(&lastEight, digits + 8, 8);
    lastEight -= kAsciiZeros;
    // The last digits that are zeros (the highest bytes of the word), as many as there are places.
    const int trailingZeros = lastEight == 0 ? 8 : std::countl_zero(lastEight) / 8;
    const int places = decimals - std::min(trailingZeros, decimals);
    char* o = out;
    const int wholePlaces = length - decimals;
    if (wholePlaces > 0) {
        std::memcpy(o, digits + 16 - length, 16);
        o += wholePlaces;
    }
    if (places > 0) {
        if (wholePlaces <= 0 && zeroBeforePoint) *o++ = '0';
        *o++ = '.';
        std::memcpy(o, digits + 16 - decimals, 8);
        o += places;
    }
    return static_cast<int>(o - out);
}

// The whole number of hundredths k (1 to below 10^15) whose nearest double is `absValue`, a
// positive finite value: a price or a percent of cents. False for any other value.
bool hundredthsOf(double absValue, double& k) {
    const double scaled = absValue * 100;
    if (!(scaled < 1e15)) return false;
    // Below 2^52 adding 2^52 leaves the nearest whole number.
    k = (scaled + 0x1p52) - 0x1p52;
    return k != 0 && k / 100 == absValue;
}

int numberChars(double value, bool strForm, char* buf) {
    char* o = buf;
    if (std::isnan(value)) {
        std::memcpy(o, "-1.#IND", 7);
        return 7;
    }
    const bool negative = value < 0; // -0.0 is not negative
    if (negative)
        *o++ = '-';
    else if (strForm)
        *o++ = ' ';
    const double a = std::fabs(value);
    if (std::isinf(a)) {
        std::memcpy(o, "1.#INF", 6);
        o += 6;
    } else if (a == 0) {
        *o++ = '0';
    } else if (a < 1e15 && static_cast<double>(static_cast<int64_t>(a)) == a) {
        // Whole numbers need no rounding: the common case of counts, switches and yyyymmdd dates.
        const auto whole = static_cast<uint64_t>(a);
        if (whole < kEightDigits) {
            o += writeEightDigits(o, whole);
        } else {
            char digits[32];
            const int length = sixteenDigits(whole, digits);
            std::memcpy(o, digits + 16 - length, 16);
            o += length;
        }
    } else if (double k = 0; hundredthsOf(a, k)) {
        // Prices and percents of cents: their digits are their hundredths'.
        o += writeSteps(o, static_cast<uint64_t>(k), 2, !strForm);
    } else {
        o += writeMagnitude(o, a, !strForm);
    }
    return static_cast<int>(o - buf);
}

QString numberText(double value, bool strForm) {
    char buf[kNumberTextSize];
    return QString::fromLatin1(buf, numberChars(value, strForm, buf));
}

// ---------------------------------------------------------------------------------------------
// Text to number

// Reads the runtime's number syntax: sign, digits with one ".", exponent by E or D. With
// `skipBlanks` blanks anywhere are passed over (Val); without it the number ends at a blank.
struct NumberScan {
    double value = 0;
    bool any = false;  // at least one mantissa digit
    qsizetype end = 0; // index after the last character taken
};

// The characters of a number as the scan takes them: in place while they are few, as every number a
// grid or a box holds is; a text of very many digits goes on in a string.
class NumberChars {
public:
    void push_back(char c) {
        if (size_ < sizeof inline_) {
            inline_[size_++] = c;
            return;
        }
        if (spilled_.empty()) spilled_.assign(inline_, size_);
        spilled_.push_back(c);
        ++size_;
    }
    void append(const NumberChars& other) {
        for (size_t i = 0; i < other.size(); ++i)
            push_back(other.data()[i]);
    }
    const char* data() const { return size_ <= sizeof inline_ ? inline_ : spilled_.data(); }
    size_t size() const { return size_; }
    size_t find(char c) const {
        const char* d = data();
        for (size_t i = 0; i < size_; ++i)
            if (d[i] == c) return i;
        return std::string::npos;
    }

private:
    char inline_[64];
    size_t size_ = 0;
    std::string spilled_;
};

NumberScan scanNumber(const QString& text, qsizetype pos, bool skipBlanks) {
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    auto skip = [&](qsizetype i) {
        if (skipBlanks)
            while (i < n && isBlank(s[i].unicode()))
                ++i;
        return i;
    };
    NumberChars buf;
    NumberScan r;
    qsizetype i = skip(pos);
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        i = skip(i + 1);
    }
    bool point = false;
    for (; i < n; i = skip(i + 1)) {
        const ushort c = s[i].unicode();
        if (isDigit(c)) {
            buf.push_back(static_cast<char>(c));
            r.any = true;
        } else if (c == '.' && !point) {
            buf.push_back('.');
            point = true;
        } else {
            break;
        }
        r.end = i + 1;
    }
    if (!r.any) return NumberScan{0, false, pos};
    if (i < n) {
        const ushort c = s[i].unicode() | 0x20;
        if (c == 'e' || c == 'd') {
            qsizetype j = skip(i + 1);
            NumberChars exp;
            exp.push_back('e');
            if (j < n && (s[j] == '-' || s[j] == '+')) {
                exp.push_back(static_cast<char>(s[j].unicode()));
                j = skip(j + 1);
            }
            bool expDigits = false;
            for (; j < n && isDigit(s[j].unicode()); j = skip(j + 1)) {
                exp.push_back(static_cast<char>(s[j].unicode()));
                expDigits = true;
                r.end = j + 1;
            }
            if (expDigits) buf.append(exp);
        }
    }
    double v = 0;
    if (std::from_chars(buf.data(), buf.data() + buf.size(), v).ec == std::errc::result_out_of_range) {
        // Beyond a Double: too large becomes infinite (refused by the callers), too small is 0.
        const size_t e = buf.find('e');
        double mantissa = 0;
        int exponent = 0;
        const auto m = std::from_chars(buf.data(), buf.data() + std::min(e, buf.size()), mantissa);
        if (e != std::string::npos)
            std::from_chars(buf.data() + e + 1 + (buf.data()[e + 1] == '+'), buf.data() + buf.size(),
                            exponent);
        const bool huge =
            m.ec == std::errc::result_out_of_range || (mantissa != 0 && std::log10(mantissa) + exponent > 0);
        v = huge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    r.value = negative ? -v : v;
    return r;
}

// "&H" and "&O" numbers read as the runtime's 16-bit Integer when they fit, else as its 32-bit Long.
double radixValue(const QString& text, qsizetype i) {
    const qsizetype n = text.size();
    const ushort kind = text[i + 1].unicode() | 0x20;
    const int radix = kind == 'h' ? 16 : 8;
    uint64_t v = 0;
    for (i += 2; i < n; ++i) {
        const ushort c = text[i].unicode();
        int digit;
        if (isDigit(c))
            digit = c - '0';
        else if (radix == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            digit = (c | 0x20) - 'a' + 10;
        else if (isBlank(c))
            continue;
        else
            break;
        if (digit >= radix) break;
        v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        if (v > 0xFFFFFFFFull) return 0; // the runtime refuses it as an overflow
    }
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// ---------------------------------------------------------------------------------------------
// Rounding

// roundHalfEven()'s quick way for 1 to 22 places: the whole number of 10^-decimals steps a finite
// `value` rounds to, where value * 10^decimals decides it. False where the exact decimal expansion
// must: a product of 2^52 or more, or one within its own error of a half.
[[gnu::always_inline]] inline bool quickRoundedSteps(double value, int decimals, int64_t& steps) {
    if (decimals <= 0 || decimals >= static_cast<int>(kPow10.size()) || !std::isfinite(value)) return false;
    const double scaled = value * kPow10[static_cast<size_t>(decimals)];
    if (!(std::fabs(scaled) < 4503599627370496.0)) return false; // 2^52: the fraction of `scaled` is exact
    return quickHalfEvenSteps(scaled, steps);
}

// Rounds by the exact decimal expansion of the double: ties only where the double is exactly a half.
double roundByDecimalText(double value, int decimals) {
    // The whole part of a double has at most 309 digits: with a sign and the point, 340 characters
    // and the places hold any value. The places a run rounds to fit on the stack.
    constexpr int kOnStack = 64;
    std::array<char, 340 + kOnStack> onStack;
    std::string onHeap;
    char* buf = onStack.data();
    const size_t size = static_cast<size_t>(340 + decimals);
    if (decimals > kOnStack) {
        onHeap.resize(size);
        buf = onHeap.data();
    }
    const auto res = std::to_chars(buf, buf + size, value, std::chars_format::fixed, decimals);
    double v = 0;
    std::from_chars(buf, res.ptr, v);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Fixed-point digits of a magnitude for Format

// |value| with `decimals` places, rounded half to even on its exact decimal expansion; digits past
// the 15th significant one are zeros, as the runtime never shows more than 15.
struct FixedDigits {
    std::string whole;    // no leading zeros; empty for 0
    std::string fraction; // exactly `decimals` digits
};

FixedDigits fixedDigits(double absValue, int decimals) {
    FixedDigits out;
    if (absValue == 0) {
        out.fraction.assign(static_cast<size_t>(decimals), '0');
        return out;
    }
    const Digits g = significantDigits(absValue);
    std::string text;
    if (g.exponent + 1 + decimals <= kSignificantDigits) {
        text.resize(static_cast<size_t>(48 + decimals));
        const auto res = std::to_chars(text.data(), text.data() + text.size(), absValue,
                                       std::chars_format::fixed, decimals);
        text.resize(static_cast<size_t>(res.ptr - text.data()));
    } else {
        // All 15 digits fall inside the places asked for: place them and pad with zeros.
        const int e = g.exponent;
        if (e >= 0) {
            for (int i = 0; i <= e; ++i)
                text.push_back(i < g.count ? g.d[i] : '0');
            text.push_back('.');
            for (int i = e + 1; i < e + 1 + decimals; ++i)
                text.push_back(i < g.count ? g.d[i] : '0');
        } else {
            text = "0.";
            for (int i = 0; i < decimals; ++i) {
                const int k = i + e + 1; // index into the digits
                text.push_back(k >= 0 && k < g.count ? g.d[k] : '0');
            }
        }
    }
    const size_t dot = text.find('.');
    out.whole = text.substr(0, dot);
    if (dot != std::string::npos) out.fraction = text.substr(dot + 1);
    out.fraction.resize(static_cast<size_t>(decimals), '0');
    const size_t firstNonZero = out.whole.find_first_not_of('0');
    out.whole.erase(0, firstNonZero == std::string::npos ? out.whole.size() : firstNonZero);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Calendar

// Days from 1 March of year 0 of the proleptic Gregorian calendar, shifted to 1970-01-01.
constexpr int64_t daysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr int64_t kSerialBase = daysFromCivil(1899, 12, 30);

struct Civil {
    int64_t year;
    int month;
    int day;
};

constexpr Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

bool isLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int64_t y, int m) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// The runtime's reading of a serial: the whole part (toward zero) is the day, the fraction's
// absolute value the time, rounded to the second; a time that rounds to midnight moves on a day.
struct DayAndTime {
    int64_t day;
    int seconds;
};

DayAndTime splitSerial(DateSerial date) {
    if (!std::isfinite(date)) return {0, 0};
    constexpr double kLimit = 1e9; // far beyond year 9999, keeps the integer cast defined
    if (date > kLimit) date = kLimit;
    if (date < -kLimit) date = -kLimit;
    const double whole = std::trunc(date);
    auto dayNumber = static_cast<int64_t>(whole);
    auto seconds = static_cast<int>(std::lround(std::fabs(date - whole) * 86400.0));
    if (seconds >= 86400) {
        seconds -= 86400;
        dayNumber += date < 0 ? -1 : 1;
    }
    return {dayNumber, seconds};
}

Civil civilOf(DateSerial date) {
    return civilFromDays(splitSerial(date).day + kSerialBase);
}

// Two-digit years as the runtime reads them: 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int windowYear(int y) {
    if (y >= 0 && y < 30) return 2000 + y;
    if (y >= 30 && y < 100) return 1900 + y;
    return y;
}

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

void appendPadded(QString& out, int64_t v, int width) {
    char buf[24];
    const bool negative = v < 0;
    const uint64_t a = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    const auto res = std::to_chars(buf, buf + sizeof buf, a);
    if (negative) out += QLatin1Char('-');
    for (auto len = res.ptr - buf; len < width; ++len)
        out += QLatin1Char('0');
    out += QLatin1StringView(buf, res.ptr - buf);
}

// Pattern tokens of Format for dates.
enum class DateToken {
    Literal,
    Year4,
    Year2,
    DayOfYear,
    Month,
    Month2,
    MonthShort,
    MonthLong,
    MinuteOrMonth,
    MinuteOrMonth2,
    Day,
    Day2,
    WeekdayShort,
    WeekdayLong,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2
};

struct DatePart {
    DateToken token;
    QString literal;
};

bool isHourToken(DateToken t) {
    return t == DateToken::Hour || t == DateToken::Hour2;
}
bool isSecondToken(DateToken t) {
    return t == DateToken::Second || t == DateToken::Second2;
}

std::vector<DatePart> parseDatePattern(const QString& pattern) {
    std::vector<DatePart> parts;
    auto literal = [&](const QString& s) {
        if (!parts.empty() && parts.back().token == DateToken::Literal)
            parts.back().literal += s;
        else
            parts.push_back({DateToken::Literal, s});
    };
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        if (c == '"') {
            const qsizetype close = pattern.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            literal(pattern.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const ushort lower = c.toLower().unicode();
        if (lower != 'y' && lower != 'm' && lower != 'd' && lower != 'h' && lower != 'n' && lower != 's') {
            literal(QString(c));
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == QChar(lower))
            ++run;
        i += run;
        // A run splits into the longest tokens of its letter: "yyy" is "yy" then "y".
        while (run > 0) {
            DateToken t = DateToken::Literal;
            qsizetype take = 1;
            switch (lower) {
            case 'y':
                if (run >= 4)
                    t = DateToken::Year4, take = 4;
                else if (run >= 2)
                    t = DateToken::Year2, take = 2;
                else
                    t = DateToken::DayOfYear;
                break;
            case 'm':
                if (run >= 4)
                    t = DateToken::MonthLong, take = 4;
                else if (run == 3)
                    t = DateToken::MonthShort, take = 3;
                else if (run == 2)
                    t = DateToken::MinuteOrMonth2, take = 2;
                else
                    t = DateToken::MinuteOrMonth;
                break;
            case 'd':
                if (run >= 4)
                    t = DateToken::WeekdayLong, take = 4;
                else if (run == 3)
                    t = DateToken::WeekdayShort, take = 3;
                else if (run == 2)
                    t = DateToken::Day2, take = 2;
                else
                    t = DateToken::Day;
                break;
            case 'h':
                t = run >= 2 ? DateToken::Hour2 : DateToken::Hour, take = run >= 2 ? 2 : 1;
                break;
            case 'n':
                t = run >= 2 ? DateToken::Minute2 : DateToken::Minute, take = run >= 2 ? 2 : 1;
                break;
            default: // 's'
                t = run >= 2 ? DateToken::Second2 : DateToken::Second, take = run >= 2 ? 2 : 1;
                break;
            }
            parts.push_back({t, {}});
            run -= take;
        }
    }
    // "m" and "mm" mean minutes right after an hour or right before seconds (separators between
    // them do not count), months otherwise.
    for (size_t k = 0; k < parts.size(); ++k) {
        DateToken& t = parts[k].token;
        if (t != DateToken::MinuteOrMonth && t != DateToken::MinuteOrMonth2) continue;
        bool minute = false;
        for (size_t j = k; j-- > 0;)
            if (parts[j].token != DateToken::Literal) {
                minute = isHourToken(parts[j].token);
                break;
            }
        for (size_t j = k + 1; !minute && j < parts.size(); ++j)
            if (parts[j].token != DateToken::Literal) {
                minute = isSecondToken(parts[j].token);
                break;
            }
        if (t == DateToken::MinuteOrMonth)
            t = minute ? DateToken::Minute : DateToken::Month;
        else
            t = minute ? DateToken::Minute2 : DateToken::Month2;
    }
    return parts;
}

// Reads an unsigned number of 1 to maxDigits digits at `i`; -1 when there is none.
int readField(const QString& s, qsizetype& i, int maxDigits, int* digits = nullptr) {
    int v = 0;
    int count = 0;
    while (i < s.size() && isDigit(s[i].unicode()) && count < maxDigits + 1) {
        v = v * 10 + (s[i].unicode() - '0');
        ++i;
        ++count;
    }
    if (digits) *digits = count;
    return count == 0 || count > maxDigits ? -1 : v;
}

// "h:m" or "h:m:s" from `i` to the end of the text; seconds of the day or -1.
int readTime(const QString& s, qsizetype i) {
    const int h = readField(s, i, 2);
    if (h < 0 || i >= s.size() || s[i] != ':') return -1;
    ++i;
    const int m = readField(s, i, 2);
    int sec = 0;
    if (m < 0) return -1;
    if (i < s.size() && s[i] == ':') {
        ++i;
        sec = readField(s, i, 2);
        if (sec < 0) return -1;
    }
    if (i != s.size() || h > 23 || m > 59 || sec > 59) return -1;
    return h * 3600 + m * 60 + sec;
}

} // namespace

bool isValidDate(int year, int month, int day) {
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

// ---------------------------------------------------------------------------------------------

QString str(double value) {
    return numberText(value, true);
}

int strChars(double value, char (&out)[kNumberTextSize]) {
    return numberChars(value, true, out);
}

int cstrChars(double value, char (&out)[kNumberTextSize]) {
    return numberChars(value, false, out);
}

QString cstr(double value) {
    return numberText(value, false);
}

double val(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i].unicode()))
        ++i;
    if (i + 1 < n && text[i] == '&') {
        const ushort kind = text[i + 1].unicode() | 0x20;
        if (kind == 'h' || kind == 'o') return radixValue(text, i);
    }
    const NumberScan r = scanNumber(text, i, true);
    // The runtime stops with an overflow here; a cell or a box that reads as nothing reads as 0.
    return std::isfinite(r.value) ? r.value : 0.0;
}

bool isNumeric(const QString& text) {
    bool ok = false;
    toNumber(text, &ok);
    return ok;
}

double toNumber(const QString& text, bool* ok) {
    if (ok) *ok = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const NumberScan r = scanNumber(text, i, false);
    if (!r.any || !std::isfinite(r.value)) return 0;
    for (i = r.end; i < n; ++i)
        if (text[i] != ' ' && text[i] != '\t') return 0;
    if (ok) *ok = true;
    return r.value;
}

namespace {

// roundedStrChars' work, inline: where the caller's count of places is a constant, the scale, the
// checks on the places and the shifts by them are worked out when compiling.
[[gnu::always_inline]] inline int roundedChars(double value, int decimals, char (&out)[kNumberTextSize]) {
    // No places: the whole number roundHalfEven gives.
    if (decimals <= 0) return strChars(roundHalfEvenWhole(value), out);
    int64_t k = 0;
    // k and 10^decimals are exact, so the rounded value is the double nearest k / 10^decimals,
    // whose text writeSteps writes from k's digits. A k of 0 is a rounded value of +0.
    if (quickRoundedSteps(value, decimals, k) && k > -kFifteenDigits && k < kFifteenDigits) {
        // The sign and the magnitude by the bits of k (all ones for a negative k), not by branches
        // on the data: '-' is 13 past ' '.
        const int64_t negative = k >> 63;
        out[0] = static_cast<char>(' ' + (13 & negative));
        const auto magnitude = static_cast<uint64_t>((k ^ negative) - negative);
        if (magnitude == 0) {
            out[1] = '0';
            return 2;
        }
        return 1 + writeSteps(out + 1, magnitude, decimals, false);
    }
    return strChars(roundHalfEven(value, decimals), out);
}

} // namespace

int roundedStrChars(double value, int decimals, char (&out)[kNumberTextSize]) {
    return roundedChars(value, decimals, out);
}

template <int Decimals> int roundedStrChars(double value, char (&out)[kNumberTextSize]) {
    return roundedChars(value, Decimals, out);
}
template int roundedStrChars<0>(double, char (&)[kNumberTextSize]);
template int roundedStrChars<1>(double, char (&)[kNumberTextSize]);
template int roundedStrChars<2>(double, char (&)[kNumberTextSize]);
template int roundedStrChars<8>(double, char (&)[kNumberTextSize]);

double roundHalfEven(double value, int decimals) {
    if (decimals <= 0) return roundHalfEvenWhole(value);
    if (!std::isfinite(value)) return value;
    int64_t steps = 0;
    const double result = quickRoundedSteps(value, decimals, steps)
                              ? static_cast<double>(steps) / kPow10[static_cast<size_t>(decimals)]
                              : roundByDecimalText(value, decimals);
    return result == 0 ? 0.0 : result;
}

int64_t toWhole(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value);
    // The runtime stops with an overflow here; the nearest whole number that fits is kept instead.
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

QString formatNumber(double value, const QString& pattern) {
    if (pattern.isEmpty()) return cstr(value);
    if (!std::isfinite(value)) return cstr(value);

    enum class Kind { Literal, Zero, Hash, Point, Comma, Percent };
    struct Part {
        Kind kind;
        QString text;
    };
    std::vector<Part> parts;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '"') {
            const qsizetype close = pattern.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            parts.push_back({Kind::Literal, pattern.mid(i + 1, end - i - 1)});
            i = end;
            continue;
        }
        Kind k = Kind::Literal;
        if (c == '0')
            k = Kind::Zero;
        else if (c == '#')
            k = Kind::Hash;
        else if (c == '.')
            k = Kind::Point;
        else if (c == ',')
            k = Kind::Comma;
        else if (c == '%')
            k = Kind::Percent;
        if (k == Kind::Point &&
            std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.kind == Kind::Point; }))
            k = Kind::Literal;
        parts.push_back({k, k == Kind::Literal ? QString(c) : QString()});
    }

    // A '#' place left of a '0' place after the point shows its digit as well.
    int intPlaces = 0, fracPlaces = 0, firstZero = -1, lastFracZero = -1;
    bool seenPoint = false, grouping = false, percent = false;
    for (const Part& p : parts) {
        if (p.kind == Kind::Point)
            seenPoint = true;
        else if (p.kind == Kind::Percent)
            percent = true;
        else if (p.kind == Kind::Comma && !seenPoint && intPlaces > 0)
            grouping = true;
        else if (p.kind == Kind::Zero || p.kind == Kind::Hash) {
            if (seenPoint) {
                if (p.kind == Kind::Zero) lastFracZero = fracPlaces;
                ++fracPlaces;
            } else {
                if (p.kind == Kind::Zero && firstZero < 0) firstZero = intPlaces;
                ++intPlaces;
            }
        }
    }

    // Percent shifts the decimal text by two places rather than multiplying, so no binary error
    // creeps into the rounding decision.
    const int shift = percent ? 2 : 0;
    FixedDigits fd = fixedDigits(std::fabs(value), fracPlaces + shift);
    if (shift) {
        fd.whole += fd.fraction.substr(0, 2);
        fd.fraction.erase(0, 2);
        const size_t nz = fd.whole.find_first_not_of('0');
        fd.whole.erase(0, nz == std::string::npos ? fd.whole.size() : nz);
    }
    std::string whole = fd.whole;
    const int minWhole = firstZero < 0 ? 0 : intPlaces - firstZero;
    if (static_cast<int>(whole.size()) < minWhole)
        whole.insert(0, static_cast<size_t>(minWhole) - whole.size(), '0');
    const std::string& frac = fd.fraction;

    // A value that rounds to zero shows no minus sign.
    const bool showMinus = value < 0 && (fd.whole.find_first_not_of('0') != std::string::npos ||
                                         frac.find_first_not_of('0') != std::string::npos);
    int lastFracShown = lastFracZero;
    for (int k = 0; k < fracPlaces; ++k)
        if (frac[static_cast<size_t>(k)] != '0') lastFracShown = std::max(lastFracShown, k);

    QString out;
    if (showMinus) out += QLatin1Char('-');
    const int len = static_cast<int>(whole.size());
    auto emitDigit = [&](int fromRight) {
        out += QLatin1Char(whole[static_cast<size_t>(len - 1 - fromRight)]);
        if (grouping && fromRight > 0 && fromRight % 3 == 0) out += QLatin1Char(',');
    };
    int intIndex = 0, fracIndex = 0;
    seenPoint = false;
    for (const Part& p : parts) {
        switch (p.kind) {
        case Kind::Literal:
            out += p.text;
            break;
        case Kind::Percent:
            out += QLatin1Char('%');
            break;
        case Kind::Comma:
            break;
        case Kind::Point:
            if (intPlaces == 0)
                for (int r = len - 1; r >= 0; --r)
                    emitDigit(r);
            seenPoint = true;
            out += QLatin1Char('.');
            break;
        case Kind::Zero:
        case Kind::Hash:
            if (!seenPoint) {
                const int fromRight = intPlaces - 1 - intIndex;
                if (intIndex == 0)
                    for (int r = len - 1; r > fromRight; --r)
                        emitDigit(r);
                if (fromRight < len) emitDigit(fromRight);
                ++intIndex;
            } else {
                if (fracIndex <= lastFracShown) out += QLatin1Char(frac[static_cast<size_t>(fracIndex)]);
                ++fracIndex;
            }
            break;
        }
    }
    return out;
}

DateSerial dateSerial(int year, int month, int day) {
    int64_t y = windowYear(year);
    const int64_t m0 = static_cast<int64_t>(month) - 1;
    y += m0 >= 0 ? m0 / 12 : (m0 - 11) / 12;
    const int m = static_cast<int>(((m0 % 12) + 12) % 12) + 1;
    return static_cast<double>(daysFromCivil(y, m, 1) - kSerialBase + day - 1);
}

int year(DateSerial date) {
    return static_cast<int>(civilOf(date).year);
}

int month(DateSerial date) {
    return civilOf(date).month;
}

int day(DateSerial date) {
    return civilOf(date).day;
}

int weekday(DateSerial date) {
    const int64_t d = splitSerial(date).day;
    // Serial 0 was a Saturday.
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

DateSerial today() {
    const QDate d = QDate::currentDate();
    return dateSerial(d.year(), d.month(), d.day());
}

DateSerial now() {
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    const int seconds = tm.hour() * 3600 + tm.minute() * 60 + tm.second();
    return dateSerial(d.year(), d.month(), d.day()) + seconds / 86400.0;
}

QString formatDate(DateSerial date, const QString& pattern) {
    const DayAndTime dt = splitSerial(date);
    const Civil c = civilFromDays(dt.day + kSerialBase);
    const int wd = weekday(date);
    const int hour = dt.seconds / 3600, minute = dt.seconds / 60 % 60, second = dt.seconds % 60;
    QString out;
    out.reserve(pattern.size() + 8);
    // Callers format long series with one pattern: parse it once.
    thread_local QString lastPattern;
    thread_local std::vector<DatePart> lastParts = parseDatePattern(lastPattern);
    if (pattern != lastPattern) {
        lastParts = parseDatePattern(pattern);
        lastPattern = pattern;
    }
    for (const DatePart& p : lastParts) {
        switch (p.token) {
        case DateToken::Literal:
            out += p.literal;
            break;
        case DateToken::Year4:
            appendPadded(out, c.year, 4);
            break;
        case DateToken::Year2:
            appendPadded(out, ((c.year % 100) + 100) % 100, 2);
            break;
        case DateToken::DayOfYear:
            appendPadded(out, dt.day + kSerialBase - daysFromCivil(c.year, 1, 1) + 1, 1);
            break;
        case DateToken::Month:
        case DateToken::MinuteOrMonth:
            appendPadded(out, c.month, 1);
            break;
        case DateToken::Month2:
        case DateToken::MinuteOrMonth2:
            appendPadded(out, c.month, 2);
            break;
        case DateToken::MonthShort:
            out += QLatin1StringView(kMonthNames[c.month - 1], 3);
            break;
        case DateToken::MonthLong:
            out += QLatin1StringView(kMonthNames[c.month - 1]);
            break;
        case DateToken::Day:
            appendPadded(out, c.day, 1);
            break;
        case DateToken::Day2:
            appendPadded(out, c.day, 2);
            break;
        case DateToken::WeekdayShort:
            out += QLatin1StringView(kDayNames[wd - 1], 3);
            break;
        case DateToken::WeekdayLong:
            out += QLatin1StringView(kDayNames[wd - 1]);
            break;
        case DateToken::Hour:
            appendPadded(out, hour, 1);
            break;
        case DateToken::Hour2:
            appendPadded(out, hour, 2);
            break;
        case DateToken::Minute:
            appendPadded(out, minute, 1);
            break;
        case DateToken::Minute2:
            appendPadded(out, minute, 2);
            break;
        case DateToken::Second:
            appendPadded(out, second, 1);
            break;
        case DateToken::Second2:
            appendPadded(out, second, 2);
            break;
        }
    }
    return out;
}

QString dateText(DateSerial date) {
    const DayAndTime dt = splitSerial(date);
    if (dt.day == 0) return formatDate(date, QStringLiteral("hh:nn:ss"));
    if (dt.seconds == 0) return formatDate(date, QStringLiteral("dd.mm.yyyy"));
    return formatDate(date, QStringLiteral("dd.mm.yyyy hh:nn:ss"));
}

DateSerial dateFromYyyymmdd(const QString& text, bool* ok) {
    if (ok) *ok = false;
    const QString t = text.trimmed();
    if (t.size() != 8) return kZeroDate;
    int digit[8];
    for (int k = 0; k < 8; ++k) {
        if (!isDigit(t[k].unicode())) return kZeroDate;
        digit[k] = t[k].unicode() - '0';
    }
    const int y = digit[0] * 1000 + digit[1] * 100 + digit[2] * 10 + digit[3];
    const int m = digit[4] * 10 + digit[5];
    const int d = digit[6] * 10 + digit[7];
    if (!isValidDate(y, m, d)) return kZeroDate;
    if (ok) *ok = true;
    return dateSerial(y, m, d);
}

DateSerial dateFromPattern(const QString& text, const QString& pattern, bool* ok) {
    if (ok) *ok = false;
    const QString t = text.trimmed();
    qsizetype i = 0;
    // Up to `width` digits (exactly `width` when `exact`); -1 when there are none or too few.
    const auto digits = [&](int width, bool exact) {
        int v = 0, n = 0;
        while (n < width && i < t.size() && isDigit(t[i].unicode())) {
            v = v * 10 + (t[i].unicode() - '0');
            ++i;
            ++n;
        }
        return n == 0 || (exact && n != width) ? -1 : v;
    };
    // The index (from 0) of the name in `names` that the text holds at i, its first `length`
    // letters or (length 0) the whole name; -1 when none.
    const auto name = [&](const char* const* names, int count, int length) {
        for (int k = 0; k < count; ++k) {
            const QLatin1StringView full(names[k]);
            const QLatin1StringView wanted = length > 0 ? full.first(length) : full;
            if (t.mid(i, wanted.size()).compare(wanted, Qt::CaseInsensitive) == 0) {
                i += wanted.size();
                return k;
            }
        }
        return -1;
    };
    int y = -1, m = -1, d = -1;
    for (const DatePart& p : parseDatePattern(pattern)) {
        int v = 0;
        switch (p.token) {
        case DateToken::Literal:
            if (t.mid(i, p.literal.size()) != p.literal) return kZeroDate;
            i += p.literal.size();
            continue;
        case DateToken::Year4:
            v = y = digits(4, true);
            break;
        case DateToken::Year2:
            v = digits(2, true);
            y = v < 0 ? -1 : (v < 30 ? 2000 + v : 1900 + v);
            break;
        case DateToken::Month:
        case DateToken::Month2:
            v = m = digits(2, p.token == DateToken::Month2);
            break;
        case DateToken::MonthShort:
            v = m = name(kMonthNames, 12, 3);
            if (m >= 0) ++m;
            break;
        case DateToken::MonthLong:
            v = m = name(kMonthNames, 12, 0);
            if (m >= 0) ++m;
            break;
        case DateToken::Day:
        case DateToken::Day2:
            v = d = digits(2, p.token == DateToken::Day2);
            break;
        case DateToken::WeekdayShort:
            v = name(kDayNames, 7, 3);
            break;
        case DateToken::WeekdayLong:
            v = name(kDayNames, 7, 0);
            break;
        case DateToken::Hour:
        case DateToken::Minute:
        case DateToken::Second:
            v = digits(2, false);
            break;
        case DateToken::Hour2:
        case DateToken::Minute2:
        case DateToken::Second2:
            v = digits(2, true);
            break;
        default: // a day of the year names no month
            return kZeroDate;
        }
        if (v < 0) return kZeroDate;
    }
    if (i != t.size() || !isValidDate(y, m, d)) return kZeroDate;
    if (ok) *ok = true;
    return dateSerial(y, m, d);
}

DateSerial dateValue(const QString& text, bool* ok) {
    if (ok) *ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty()) return kZeroDate;

    // A time alone is a time of the zero date.
    if (const int secs = readTime(t, 0); secs >= 0) {
        if (ok) *ok = true;
        return secs / 86400.0;
    }

    qsizetype i = 0;
    int digits1 = 0, digits3 = 0;
    const int a = readField(t, i, 4, &digits1);
    if (a < 0 || i >= t.size()) return kZeroDate;
    const QChar sep = t[i];
    if (sep != '.' && sep != '/' && sep != '-') return kZeroDate;
    ++i;
    const int b = readField(t, i, 2);
    if (b < 0) return kZeroDate;
    int c = -1;
    if (i < t.size() && t[i] == sep) {
        ++i;
        c = readField(t, i, 4, &digits3);
        if (c < 0) return kZeroDate;
    }
    int secs = 0;
    if (i < t.size()) {
        if (t[i] != ' ') return kZeroDate;
        while (i < t.size() && t[i] == ' ')
            ++i;
        secs = readTime(t, i);
        if (secs < 0) return kZeroDate;
    }

    int y, m, d;
    if (digits1 >= 3) { // year first
        if (c < 0) return kZeroDate;
        y = a, m = b, d = c;
    } else { // day first; without a year, the current one
        d = a, m = b;
        y = c < 0 ? year(today()) : (digits3 <= 2 ? windowYear(c) : c);
    }
    if (!isValidDate(y, m, d)) return kZeroDate;
    if (ok) *ok = true;
    // Before the zero date the time counts away from it, as the serial's reading says.
    const DateSerial whole = dateSerial(y, m, d);
    return whole < 0 ? whole - secs / 86400.0 : whole + secs / 86400.0;
}

} // namespace vb
