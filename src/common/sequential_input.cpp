#include "common/sequential_input.h"
#include "platform/vbtext.h"
#include <QFile>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool endsItem(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

// Bytes of an 8-byte word equal to b get their top bit set; a byte above a match may be set as
// well, never one below the first match, so the lowest set bit always marks the first match.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kTops = 0x8080808080808080ULL;
uint64_t bytesEqual(uint64_t word, unsigned char b) {
    const uint64_t x = word ^ (kOnes * b);
    return (x - kOnes) & ~x & kTops;
}

// The first comma or line-end byte from p on, or end.
const char* itemEnd(const char* p, const char* end) {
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

constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
} // namespace

bool SequentialItemReader::next(std::string_view& item) {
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
        while (p != end_ && *p != ',' && *p != '\r' && *p != '\n')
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

bool numberFromItem(std::string_view item, double& value) {
    size_t i = 0;
    const size_t n = item.size();
    while (i < n && isBlank(item[i]))
        ++i;
    size_t e = n;
    while (e > i && isBlank(item[e - 1]))
        --e;
    if (i == e) {
        value = 0;
        return true;
    }
    // Fast path: up to 15 digits with an optional point, exact through one correctly rounded division.
    const char* p = item.data() + i;
    const char* const stop = item.data() + e;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    uint64_t mantissa = 0;
    const char* const whole = p;
    while (p != stop && isDigit(*p))
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    int digits = static_cast<int>(p - whole), decimals = 0;
    if (p != stop && *p == '.') {
        const char* const fraction = ++p;
        // Counted first: a long digit string must not overflow the mantissa.
        while (p != stop && isDigit(*p) && digits + (p - fraction) < 16)
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
        decimals = static_cast<int>(p - fraction);
        digits += decimals;
    }
    if (p == stop && digits > 0 && digits <= 15) {
        const double m = static_cast<double>(mantissa) / kPow10[static_cast<size_t>(decimals)];
        value = negative ? -m : m;
        return true;
    }
    // Everything else (exponents, long digit strings, other text) by the platform's own rules.
    bool ok = false;
    const double v = vb::toNumber(itemText(item), &ok);
    if (ok) value = v;
    return ok;
}

QString lastItemOfFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    QString last;
    std::string_view item;
    while (reader.next(item))
        last = itemText(item);
    return last;
}

QString autoLoadProfileLine(const QString& path) {
    return path.contains(QLatin1Char(',')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}
