#include "platform/vbtext.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

// Reference rounding: the exact decimal expansion of the double, rounded half to even.
double exactRound(double value, int decimals) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    double v = 0;
    std::from_chars(buf, res.ptr, v);
    return v;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Number to text

struct NumberTextCase {
    double value;
    const char* strText;
    const char* cstrText;
};

TEST(VbText, StrAndCstrForms) {
    const NumberTextCase cases[] = {
        {0.0, " 0", "0"},
        {-0.0, " 0", "0"},
        {1, " 1", "1"},
        {-1, "-1", "-1"},
        {100, " 100", "100"},
        {1600, " 1600", "1600"},
        {999999, " 999999", "999999"},
        {-9999, "-9999", "-9999"},
        {20040131, " 20040131", "20040131"},
        {0.5, " .5", "0.5"},
        {-0.25, "-.25", "-0.25"},
        {12.5, " 12.5", "12.5"},
        {123.456, " 123.456", "123.456"},
        {0.05, " .05", "0.05"},
        {0.1 + 0.2, " .3", "0.3"},
        {1.0 / 3.0, " .333333333333333", "0.333333333333333"},
        {2.0 / 3.0, " .666666666666667", "0.666666666666667"},
        {-2.0 / 3.0, "-.666666666666667", "-0.666666666666667"},
        {2.675, " 2.675", "2.675"},
        // 15 significant digits, then rounding
        {123456789012345.0, " 123456789012345", "123456789012345"},
        {999999999999999.0, " 999999999999999", "999999999999999"},
        {12345678901234.5, " 12345678901234.5", "12345678901234.5"},
        {123456789012345.6, " 123456789012346", "123456789012346"},
        // exponent form above 15 places before the point
        {1e15, " 1E+15", "1E+15"},
        {999999999999999.9, " 1E+15", "1E+15"},
        {1234567890123456.0, " 1.23456789012346E+15", "1.23456789012346E+15"},
        {1.5e20, " 1.5E+20", "1.5E+20"},
        {-1e300, "-1E+300", "-1E+300"},
        // and for small values
        {0.0001, " .0001", "0.0001"},
        {0.00012345, " .00012345", "0.00012345"},
        {0.00001, " 1E-05", "1E-05"},
        {-1.234567890123456e-7, "-1.23456789012346E-07", "-1.23456789012346E-07"},
        {1e-300, " 1E-300", "1E-300"},
        {1.0 / 30.0, " 3.33333333333333E-02", "3.33333333333333E-02"},
        {0.1 + 0.2 - 0.3, " 5.55111512312578E-17", "5.55111512312578E-17"},
        {std::numeric_limits<double>::infinity(), " 1.#INF", "1.#INF"},
        {-std::numeric_limits<double>::infinity(), "-1.#INF", "-1.#INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strText);
        EXPECT_EQ(s(vb::str(c.value)), c.strText);
        EXPECT_EQ(s(vb::cstr(c.value)), c.cstrText);
    }
}

TEST(VbText, StrReadsBackAsTheValueRoundedTo15Digits) {
    // Prices, ratios and tiny or huge values all survive the trip through a file or a grid cell.
    double x = 0.000123;
    for (int i = 0; i < 2000; ++i) {
        x = x * 1.37 + 0.011;
        if (x > 1e25) x = 1e-9 * (i + 1);
        for (double v : {x, -x}) {
            SCOPED_TRACE(std::to_string(v));
            char buf[40];
            snprintf(buf, sizeof buf, "%.14e", v);
            EXPECT_EQ(vb::val(vb::str(v)), std::strtod(buf, nullptr));
            EXPECT_EQ(vb::val(vb::cstr(v)), std::strtod(buf, nullptr));
        }
    }
}

namespace {

// The significant digits and the exponent of a str() text ("-1.5E-07", " 123.45", " .00125").
std::pair<std::string, int> digitsOf(const std::string& text) {
    std::string t = text.substr(1);
    int exponent = 0;
    if (const size_t e = t.find('E'); e != std::string::npos) {
        exponent = std::stoi(t.substr(e + 1));
        t = t.substr(0, e);
        if (const size_t point = t.find('.'); point != std::string::npos) t.erase(point, 1);
        return {t, exponent};
    }
    const size_t point = t.find('.');
    const std::string whole = t.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : t.substr(point + 1);
    std::string digits;
    if (!whole.empty()) {
        digits = whole + fraction;
        exponent = static_cast<int>(whole.size()) - 1;
    } else {
        const size_t zeros = fraction.find_first_not_of('0');
        digits = fraction.substr(zeros);
        exponent = -static_cast<int>(zeros) - 1;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return {digits, exponent};
}

// The same of the exact value rounded to 15 significant digits, half to even.
std::pair<std::string, int> exactDigits(double value) {
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string t(buf, res.ptr);
    const size_t e = t.find('e');
    std::string digits = t.substr(0, 1) + t.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return {digits, std::stoi(t.substr(e + 1))};
}

} // namespace

// The digits of every size of value: ties of the 15th digit on the exact value (and values a last
// place beside them), values that round up to the next power of ten, the powers themselves and their
// neighbours, and values of every magnitude.
TEST(VbText, StrHasTheFifteenDigitsOfTheExactValue) {
    std::vector<double> values;
    for (double n :
         {100000000000000.0, 123456789012345.0, 999999999999998.0, 999999999999999.0, 314159265358979.0})
        for (double part : {0.5, 0.25, 0.125, 0.375, 0.625, 0.875})
            values.push_back(n + part);
    for (double n : {1234567890123.0, 9999999999999.0, 1000000000000.0})
        for (double part : {0.125, 0.375, 0.625, 0.875, 0.0625, 0.9375})
            values.push_back(n + part);
    for (double tie : {0.5, 2.5, 1.5, 0.25, 0.125, 1.0 / 1024, 3.0 / 4096})
        values.push_back(tie);
    for (int p = -12; p <= 17; ++p) {
        const double ten = std::pow(10.0, p);
        values.push_back(ten);
        values.push_back(std::nextafter(ten, 0.0));
        values.push_back(std::nextafter(ten, 1e300));
        values.push_back(ten * (1 - 5e-16));
        values.push_back(ten * 0.99999999999999995);
    }
    uint64_t seed = 99;
    for (int i = 0; i < 50000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double r = static_cast<double>(seed >> 11) / 9007199254740992.0;
        values.push_back(std::pow(10.0, -9 + 26 * r));
    }
    for (double v : values)
        for (double x : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)})
            for (double sign : {1.0, -1.0}) {
                if (x == std::floor(x) && x < 1e15) continue; // whole numbers take their own way
                char out[vb::kNumberTextSize];
                const std::string text(out, static_cast<size_t>(vb::strChars(sign * x, out)));
                ASSERT_EQ(digitsOf(text), exactDigits(x)) << text;
            }
}

// The text the documented forms give a finite value, built from the exact value's 15 digits as the
// library's conversion finds them: the fixed form while the first digit's exponent is below 15 and
// at least -4 and no more than 15 places follow the point, the exponent form otherwise.
std::string referenceText(double v, bool strForm) {
    std::string t = v < 0 ? "-" : (strForm ? " " : "");
    if (v == 0) return t + "0";
    const auto [digits, e] = exactDigits(v);
    const int count = static_cast<int>(digits.size());
    if (e < 15 && e >= -4 && (e >= 0 || count - e - 1 <= 15)) {
        if (e >= 0) {
            std::string whole = digits.substr(0, std::min(count, e + 1));
            whole.resize(static_cast<size_t>(e) + 1, '0');
            t += whole;
            if (count > e + 1) t += "." + digits.substr(static_cast<size_t>(e) + 1);
        } else {
            t += std::string(strForm ? "" : "0") + "." + std::string(static_cast<size_t>(-e - 1), '0') +
                 digits;
        }
        return t;
    }
    t += digits.substr(0, 1);
    if (count > 1) t += "." + digits.substr(1);
    char exponent[16]; // room for any int, though a double's exponent has at most three digits
    std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return t + exponent;
}

// Whole numbers, prices and rounded statistics are written from their digits by ways of their own;
// their texts must be the documented forms of the exact values' 15 digits.
TEST(VbText, QuickTextsAreTheDocumentedFormsOfTheExactDigits) {
    const auto text = [](double v, bool strForm) {
        char out[vb::kNumberTextSize];
        const int n = strForm ? vb::strChars(v, out) : vb::cstrChars(v, out);
        return std::string(out, static_cast<size_t>(n));
    };
    std::vector<double> wholes;
    for (int k = 1; k <= 100000; ++k)
        wholes.push_back(k);
    for (int p = 1; p <= 15; ++p) {
        const double ten = std::pow(10.0, p);
        for (double w : {ten - 1, ten, ten + 1, 2 * ten - 1})
            if (w < 1e15) wholes.push_back(w);
    }
    uint64_t seed = 3;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 50000; ++i)
        wholes.push_back(std::floor(std::pow(10.0, 15 * next())) + 1);
    for (double w : wholes)
        for (double sign : {1.0, -1.0})
            for (bool strForm : {true, false})
                ASSERT_EQ(text(sign * w, strForm), referenceText(sign * w, strForm)) << w;
    // Hundredths of every size, then statistics rounded to every count of places a row takes (8
    // places of a small value give the exponent form).
    for (int i = 0; i < 50000; ++i) {
        const double v = std::floor(std::pow(10.0, 15 * next())) / 100;
        for (bool strForm : {true, false})
            ASSERT_EQ(text(v, strForm), referenceText(v, strForm)) << v;
    }
    for (int i = 0; i < 50000; ++i) {
        const double v = (next() - 0.3) * std::pow(10.0, 20 * next() - 10);
        for (int decimals : {1, 2, 3, 7, 8, 9}) {
            char out[vb::kNumberTextSize];
            const std::string t(out, static_cast<size_t>(vb::roundedStrChars(v, decimals, out)));
            ASSERT_EQ(t, referenceText(vb::roundHalfEven(v, decimals), true)) << v << " to " << decimals;
        }
    }
}

// Rounded statistics and prices are written from their whole number of steps k (the value times
// 10^places), in one word up to eight digits and in two beyond: at every edge of those ways (k's
// digit counts, eight digits and a ninth, places with and without a whole part, trailing zeros, the
// last fixed place before the exponent form, both signs, values a last place beside), the text is
// the documented form of the rounded value's exact digits.
TEST(VbText, TextsFromStepsAtTheEdgesOfTheirWays) {
    std::vector<uint64_t> steps = {1,   2,   5,        7,         10,        12,        100,
                                   101, 120, 99999999, 100000000, 100000001, 199999999, 999999999999999};
    for (uint64_t ten = 1; ten <= 10000000; ten *= 10)
        for (uint64_t k : {ten - 1, ten, ten + 1, 3 * ten, 12345678 % (10 * ten) + 1})
            if (k > 0) steps.push_back(k);
    for (uint64_t k : {12345678ull, 10203040ull, 98765432ull, 90000000ull, 10000001ull})
        steps.push_back(k);
    for (int decimals = 1; decimals <= 9; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        for (uint64_t k : steps) {
            const double exact = static_cast<double>(k) / scale;
            for (double v : {exact, std::nextafter(exact, 0.0), std::nextafter(exact, 1e300)})
                for (double sign : {1.0, -1.0}) {
                    char out[vb::kNumberTextSize];
                    const std::string t(out,
                                        static_cast<size_t>(vb::roundedStrChars(sign * v, decimals, out)));
                    ASSERT_EQ(t, referenceText(vb::roundHalfEven(sign * v, decimals), true))
                        << k << " steps of " << decimals << " places";
                }
        }
    }
    // Hundredths of both forms take the same ways.
    for (uint64_t k : steps) {
        const double v = static_cast<double>(k) / 100;
        for (double sign : {1.0, -1.0})
            for (bool strForm : {true, false}) {
                char out[vb::kNumberTextSize];
                const int n = strForm ? vb::strChars(sign * v, out) : vb::cstrChars(sign * v, out);
                ASSERT_EQ(std::string(out, static_cast<size_t>(n)), referenceText(sign * v, strForm)) << k;
            }
    }
}

// Prices and percents of cents take a way of their own: their text must be the one the general
// conversion gives their neighbours a last place away (whose 15 digits are the same) and hold the
// 15 digits of the exact value, in both forms and with both signs.
TEST(VbText, HundredthsHaveTheTextsOfTheGeneralConversion) {
    std::vector<double> hundredths;
    for (int k = 1; k <= 30000; ++k)
        hundredths.push_back(k);
    for (double k : {99999999999999.0, 100000000000000.0, 100000000000001.0, 999999999999999.0,
                     999999999999990.0, 123456789012345.0, 1e15 - 101, 4503599627370495.0 / 8})
        hundredths.push_back(k);
    uint64_t seed = 7;
    for (int i = 0; i < 40000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double r = static_cast<double>(seed >> 11) / 9007199254740992.0;
        hundredths.push_back(std::floor(std::pow(10.0, 15 * r)));
    }
    const auto text = [](double v, bool strForm) {
        char out[vb::kNumberTextSize];
        const int n = strForm ? vb::strChars(v, out) : vb::cstrChars(v, out);
        return std::string(out, static_cast<size_t>(n));
    };
    for (double k : hundredths) {
        const double v = k / 100;
        for (double sign : {1.0, -1.0})
            for (bool strForm : {true, false}) {
                const std::string t = text(sign * v, strForm);
                ASSERT_EQ(t, text(sign * std::nextafter(v, 0.0), strForm)) << k;
                ASSERT_EQ(t, text(sign * std::nextafter(v, 1e300), strForm)) << k;
                if (strForm) {
                    ASSERT_EQ(digitsOf(t), exactDigits(v)) << t;
                }
            }
    }
    // Whole values and values of more places keep their ways.
    EXPECT_EQ(text(12.5, true), " 12.5");
    EXPECT_EQ(text(0.05, false), "0.05");
    EXPECT_EQ(text(-0.05, true), "-.05");
    EXPECT_EQ(text(1234.5678, true), " 1234.5678");
    EXPECT_EQ(text(20040131, true), " 20040131");
    EXPECT_EQ(text(9999999999999.99, true), " 9999999999999.99");
    EXPECT_EQ(text(99999999999999.99, true), " 100000000000000"); // 16 digits
}

// ---------------------------------------------------------------------------------------------
// Text to number

struct ValCase {
    const char* text;
    double value;
};

TEST(VbText, ValReadsTheNumberTheTextBeginsWith) {
    const ValCase cases[] = {
        {"", 0},
        {"abc", 0},
        {" ", 0},
        {".", 0},
        {"-", 0},
        {"--3", 0},
        {"0", 0},
        {" 12.5", 12.5},
        {"\t 7", 7},
        {"12,5", 12},
        {"12abc", 12},
        {"1 2", 12},
        {" 1 234 . 5", 1234.5},
        {"- 5", -5},
        {"+3", 3},
        {"-.25", -0.25},
        {" .5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"0.1", 0.1},
        {" 20040131", 20040131},
        {"1E+15", 1e15},
        {"1e3", 1000},
        {"1D2", 100},
        {"2.5d-1", 0.25},
        {"1E", 1},
        {"1E+", 1},
        {"1.5E-3x", 0.0015},
        {" 3.33333333333333E-02", 3.33333333333333e-02},
        {"-1.23456789012346E-07", -1.23456789012346e-07},
        {"1E400", 0}, // beyond a Double: reads as nothing
        {"-1E400", 0},
        {"1E-400", 0},
        {"&H10", 16},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&O177777", -1},
        {"&X1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::val(QString::fromLatin1(c.text)), c.value);
    }
}

struct NumericCase {
    const char* text;
    bool numeric;
    double value;
};

TEST(VbText, IsNumericAndToNumber) {
    const NumericCase cases[] = {
        {"", false, 0},       {" ", false, 0},         {"12", true, 12},    {" 12 ", true, 12},
        {"\t-7\t", true, -7}, {"+3", true, 3},         {".5", true, 0.5},   {"-.5", true, -0.5},
        {"5.", true, 5},      {" 12.25", true, 12.25}, {"1e5", true, 1e5},  {"1E-05", true, 1e-5},
        {"1D3", true, 1000},  {"12,5", false, 0}, // never a comma as decimal point
        {"1,000", false, 0},  {".", false, 0},         {"-", false, 0},     {"1E", false, 0},
        {"1 2", false, 0},    {"- 5", false, 0},       {"12abc", false, 0}, {"1.2.3", false, 0},
        {"&H10", false, 0},   {"1E999", false, 0},     {"1E-999", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(vb::isNumeric(text), c.numeric);
        bool ok = !c.numeric;
        EXPECT_EQ(vb::toNumber(text, &ok), c.value);
        EXPECT_EQ(ok, c.numeric);
    }
    EXPECT_EQ(vb::toNumber("42"), 42); // `ok` may be left out
}

// ---------------------------------------------------------------------------------------------
// Rounding

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(VbText, RoundHalfEven) {
    const RoundCase cases[] = {
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {-3.5, 0, -4},
        {0.5, 0, 0},
        {1.5, 0, 2},
        {12.5, 0, 12},
        {62.5, 0, 62},
        {37.5, 0, 38},
        {2.4999999, 0, 2},
        {0.125, 2, 0.12},   // an exact half
        {0.375, 2, 0.38},   // an exact half
        {-1.125, 2, -1.12}, // an exact half
        {2.675, 2, 2.67},   // the double lies below the half
        {1.005, 2, 1.0},    // likewise
        {0.285, 2, 0.28},   // likewise
        {1.45, 1, 1.4},     // likewise
        {1.35, 1, 1.4},     // the double lies above the half
        {1234.5678, 2, 1234.57},
        {123.456, 1, 123.5},
        {0.1 + 0.2, 1, 0.3},
        {0.1 + 0.2, 15, 0.3},
        {1e20, 2, 1e20},
        {1.23456789, 30, 1.23456789},
        {1.23456789, 64, 1.23456789}, // the most places the exact rounding writes on the stack
        {1.23456789, 65, 1.23456789},
        {-1e300, 400, -1e300},
        {5e-324, 323, 0}, // the smallest double: its first digit is at place 324
        {5e-324, 330, 5e-324},
        {5.5, -1, 6}, // no places below 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(vb::roundHalfEven(c.value, c.decimals), c.expected);
    }
    EXPECT_FALSE(std::signbit(vb::roundHalfEven(-0.4)));
    EXPECT_FALSE(std::signbit(vb::roundHalfEven(-0.004, 2)));
    EXPECT_TRUE(std::isnan(vb::roundHalfEven(std::nan(""), 2)));
}

TEST(VbText, RoundHalfEvenAgreesWithTheExactDecimalRounding) {
    // Prices on a grid of thousandths and halves of cents sit on or next to the ties.
    for (int decimals = 1; decimals <= 4; ++decimals) {
        for (int k = -30000; k <= 30000; ++k) {
            const double v = k / 2000.0 + 0.0005 * (k % 7);
            SCOPED_TRACE(std::to_string(v) + " to " + std::to_string(decimals));
            ASSERT_EQ(vb::roundHalfEven(v, decimals), exactRound(v, decimals) + 0.0);
        }
    }
}

TEST(VbText, RoundedStrCharsIsTheTextOfTheRoundedValue) {
    const auto same = [](double v, int decimals) {
        char quick[vb::kNumberTextSize], plain[vb::kNumberTextSize];
        const int n = vb::roundedStrChars(v, decimals, quick);
        const int m = vb::strChars(vb::roundHalfEven(v, decimals), plain);
        return std::string(quick, static_cast<size_t>(n)) == std::string(plain, static_cast<size_t>(m));
    };
    // Ties, values that round to 0, to a whole number or to 15 digits and beyond, exponent forms,
    // places beyond any the rounding can take, and what is no finite number.
    const double edges[] = {0.125,       -1.125,
                            2.675,       0.004,
                            -0.004,      0.005,
                            99.995,      999999999999.995,
                            9.9999,      1e-9,
                            -4e-9,       5e-9,
                            12345678.5,  1e14,
                            -1e14,       99999999999999.99,
                            1e15,        1e16,
                            1e300,       -1e300,
                            0.0,         -0.0,
                            1.0,         1234.5678,
                            0.1 + 0.2,   std::numeric_limits<double>::infinity(),
                            std::nan("")};
    for (double v : edges)
        for (int decimals : {-1, 0, 1, 2, 3, 8, 14, 15, 22, 23, 30})
            EXPECT_TRUE(same(v, decimals)) << v << " to " << decimals;
    // Statistics of every size and sign, on and next to the ties.
    double x = 1.7e-10;
    for (int i = 0; i < 3000; ++i) {
        x = x * 1.031 + 1e-11;
        for (double v : {x, -x, std::round(x * 1000) / 1000 + 0.0005, x * (1 + 1e-15)})
            for (int decimals : {1, 2, 8})
                ASSERT_TRUE(same(v, decimals)) << v << " to " << decimals;
    }
}

// The text of a value rounded to a count of places fixed when compiling must be the text of the
// value roundHalfEven gives: at ties and beside them, for values of every way (0, whole numbers,
// places without a whole part, the exponent form, 15 digits and beyond) and what is no number.
TEST(VbText, RoundedStrCharsToFixedPlacesIsTheTextOfTheRoundedValue) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.125,
                                  -1.125,
                                  2.675,
                                  0.5,
                                  1.5,
                                  -2.5,
                                  0.05,
                                  0.15,
                                  0.004,
                                  -0.004,
                                  0.00000005,
                                  0.000000015,
                                  -0.000000025,
                                  99.995,
                                  9.99999999,
                                  1e-9,
                                  -4e-9,
                                  1.234e-6,
                                  12345678.5,
                                  99999999.95,
                                  1e14,
                                  -1e14,
                                  999999999999.995,
                                  1e15,
                                  1e16,
                                  -1e300,
                                  1e-300,
                                  100000,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::nan("")};
    double x = 3.1e-9;
    for (int i = 0; i < 2000; ++i) {
        x = x * 1.0173 + 1e-10;
        values.push_back(i % 2 ? x : -x);
        values.push_back(std::nextafter(std::round(x * 100) / 100 + 0.005, 0.0));
    }
    const auto plain = [](double v, int decimals) {
        char out[vb::kNumberTextSize];
        return std::string(out, static_cast<size_t>(vb::strChars(vb::roundHalfEven(v, decimals), out)));
    };
    const auto fixed = [](int length, const char(&out)[vb::kNumberTextSize]) {
        return std::string(out, static_cast<size_t>(length));
    };
    for (double v : values) {
        char out[vb::kNumberTextSize];
        ASSERT_EQ(fixed(vb::roundedStrChars<0>(v, out), out), plain(v, 0)) << v;
        ASSERT_EQ(fixed(vb::roundedStrChars<1>(v, out), out), plain(v, 1)) << v;
        ASSERT_EQ(fixed(vb::roundedStrChars<2>(v, out), out), plain(v, 2)) << v;
        ASSERT_EQ(fixed(vb::roundedStrChars<8>(v, out), out), plain(v, 8)) << v;
    }
}

// The inline rounding must give roundHalfEven's double, bit for bit (a zero result is +0).
TEST(VbText, InlineRoundingToPlacesIsRoundHalfEven) {
    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const auto check = [&](double v) {
        EXPECT_TRUE(sameBits(vb::roundHalfEvenPlaces<1>(v), vb::roundHalfEven(v, 1))) << v << " to 1";
        EXPECT_TRUE(sameBits(vb::roundHalfEvenPlaces<2>(v), vb::roundHalfEven(v, 2))) << v << " to 2";
        EXPECT_TRUE(sameBits(vb::roundHalfEvenPlaces<8>(v), vb::roundHalfEven(v, 8))) << v << " to 8";
    };
    // Ties and the doubles beside them, results of zero (-0 in), the end of the quick path's 2^52
    // steps on both sides, magnitudes far beyond it, the smallest doubles, and no finite number.
    const double edges[] = {0.125,
                            -1.125,
                            2.675,
                            1.005,
                            0.005,
                            -0.005,
                            0.0049999999999999,
                            -0.004,
                            0.0,
                            -0.0,
                            0.05,
                            0.15,
                            0.25,
                            -0.25,
                            99.995,
                            45035996273704.95,
                            45035996273704.97,
                            -45035996273704.97,
                            4503599627370.497,
                            4503599627370497.0,
                            1e20,
                            -1e300,
                            5e-324,
                            -5e-324,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double v : edges) {
        check(v);
        check(std::nextafter(v, 0.0));
        check(std::nextafter(v, 1e308));
    }
    // Sums of trade percents on and next to the ties, of every size and both signs.
    for (int k = -40000; k <= 40000; ++k) {
        const double v = k / 2000.0 + 0.0005 * (k % 7);
        check(v);
        check(v * 1234.567);
    }
}

struct WholeCase {
    double value;
    int64_t expected;
};

TEST(VbText, ToWholeRoundsHalfToEven) {
    const WholeCase cases[] = {
        {0, 0},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.49, 0},
        {0.51, 1},
        {62.5, 62},
        {37.5, 38},
        {20040131, 20040131},
        {1e30, std::numeric_limits<int64_t>::max()},
        {-1e30, std::numeric_limits<int64_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(vb::toWhole(c.value), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Format for numbers

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(VbText, FormatNumber) {
    const FormatCase cases[] = {
        {12.5, "#.00", "12.50"},
        {0.5, "#.00", ".50"},
        {0, "#.00", ".00"},
        {0, "#", ""},
        {0.4, "#", ""},
        {1234.4, "#", "1234"},
        {2.5, "#", "2"},
        {3.5, "0", "4"},
        {-2.5, "0", "-2"},
        {0, "0", "0"},
        {7, "00", "07"},
        {0.5, "0.0", "0.5"},
        {1.25, "0.0", "1.2"},
        {1.35, "0.0", "1.4"},
        {2.675, "0.00", "2.67"},
        {12.3456, "#.000", "12.346"},
        {12.3456, "#.0", "12.3"},
        {1.5, "##0.00", "1.50"},
        {123.456, "##0.00", "123.46"},
        {12345.678, "##0.00", "12345.68"},
        {1234567.891, "#,##0", "1,234,568"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.999, "#,##0.00", "1,000.00"},
        {0, "#,##0.00", "0.00"},
        {12, "#,##0", "12"},
        {0.125, "0%", "12%"},
        {0.135, "0%", "14%"},
        {0.12345, "0.00%", "12.35%"},
        {-0.5, "0%", "-50%"},
        {-0.004, "0.00", "0.00"}, // rounds to zero: no minus sign
        {5, "#.##", "5."},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1.5, "0.#0", "1.50"},
        {1.5, ".00", "1.50"},
        {1e20, "0", "100000000000000000000"},
        {0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
        {12.5, "0.00 \"EUR\"", "12.50 EUR"},
        {1234, "$#,##0", "$1,234"},
        {-5, "$0", "-$5"},
        {0.5, "", "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + c.pattern);
        EXPECT_EQ(s(vb::formatNumber(c.value, QString::fromLatin1(c.pattern))), c.expected);
    }
}

TEST(VbText, FormattedTextPassedThroughStr) {
    // A format's rounding kept, its trailing zeros dropped, a leading blank gained.
    const FormatCase cases[] = {
        {12.5, "#.00", " 12.5"}, {1.23456, "#.000", " 1.235"}, {2.25, "#.0", " 2.2"},
        {0.04, "#.0", " 0"},     {-0.75, "#.0", "-.8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + c.pattern);
        EXPECT_EQ(s(vb::str(vb::val(vb::formatNumber(c.value, QString::fromLatin1(c.pattern))))), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Dates

struct SerialCase {
    int year, month, day;
    double serial;
};

TEST(VbText, DateSerialWithOverflowAndUnderflow) {
    const SerialCase cases[] = {
        {1899, 12, 30, 0},
        {1899, 12, 31, 1},
        {1899, 12, 29, -1},
        {1900, 1, 1, 2},
        {1900, 2, 28, 60},
        {1900, 2, 29, 61}, // 1900 is no leap year: the day after 28 February is 1 March
        {1900, 3, 1, 61},
        {1800, 1, 1, -36522},
        {1999, 12, 31, 36525},
        {2000, 1, 1, 36526},
        {2000, 2, 29, 36585},
        {2024, 1, 31, 45322},
        {2024, 2, 29, 45351},
        {2024, 2, 30, 45352}, // day overflow
        {2024, 3, 0, 45351},  // day 0 is the last day of the previous month
        {2023, 3, 0, 44985},
        {2024, 1, 0, 45291},
        {2024, 1, -1, 45290},
        {2004, 13, 1, 38353}, // month 13 is January of the next year
        {2024, 25, 1, 46023},
        {2024, 0, 1, 45261}, // month 0 is December of the previous year
        {2024, -1, 1, 45231},
        {5, 1, 1, 38353}, // two-digit years as the runtime reads them
        {99, 12, 31, 36525},
        {9999, 12, 31, 2958465},
        {100, 1, 1, -657434},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(vb::dateSerial(c.year, c.month, c.day), c.serial);
    }
}

struct PartsCase {
    double serial;
    int year, month, day, weekday;
};

TEST(VbText, YearMonthDayWeekday) {
    const PartsCase cases[] = {
        {0, 1899, 12, 30, 7},
        {1, 1899, 12, 31, 1},
        {-1, 1899, 12, 29, 6},
        {-1.5, 1899, 12, 29, 6}, // the whole part is the day, the fraction the time
        {-0.5, 1899, 12, 30, 7},
        {60, 1900, 2, 28, 4},
        {61, 1900, 3, 1, 5},
        {36526, 2000, 1, 1, 7},
        {36585, 2000, 2, 29, 3},
        {45322, 2024, 1, 31, 4},
        {45351.75, 2024, 2, 29, 5},
        {45351.9999999999, 2024, 3, 1, 6}, // a time that rounds to midnight is the next day
        {-109512, 1600, 2, 29, 3},
        {2958465, 9999, 12, 31, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.serial));
        EXPECT_EQ(vb::year(c.serial), c.year);
        EXPECT_EQ(vb::month(c.serial), c.month);
        EXPECT_EQ(vb::day(c.serial), c.day);
        EXPECT_EQ(vb::weekday(c.serial), c.weekday);
    }
}

TEST(VbText, TodayAndNowFollowTheLocalClock) {
    const QDateTime before = QDateTime::currentDateTime();
    const double n = vb::now();
    const double t = vb::today();
    const QDateTime after = QDateTime::currentDateTime();
    if (before.date() != after.date()) GTEST_SKIP() << "midnight passed during the test";
    const QDate d = before.date();
    EXPECT_EQ(t, vb::dateSerial(d.year(), d.month(), d.day()));
    EXPECT_EQ(std::floor(n), t);
    const double secondsOfDay = (n - t) * 86400.0;
    EXPECT_GE(secondsOfDay, before.time().msecsSinceStartOfDay() / 1000 - 1);
    EXPECT_LE(secondsOfDay, after.time().msecsSinceStartOfDay() / 1000 + 1);
}

struct DatePatternCase {
    const char* pattern;
    const char* expected;
};

TEST(VbText, FormatDatePatterns) {
    const double date = vb::dateSerial(2004, 1, 31) + (13 * 3600 + 5 * 60 + 9) / 86400.0; // a Saturday
    const DatePatternCase cases[] = {
        {"yyyymmdd", "20040131"},
        {"YYYYMMDD", "20040131"},
        {"yymmdd", "040131"},
        {"dd.mm.yyyy", "31.01.2004"},
        {"dd/mm/yyyy", "31/01/2004"},
        {"mm/dd/yyyy", "01/31/2004"},
        {"mmm/dd/yyyy", "Jan/31/2004"},
        {"ddd/dd/mmm/yyyy", "Sat/31/Jan/2004"},
        {"yyyy/mmm/dd/ddd", "2004/Jan/31/Sat"},
        {"yyyy mmm dd ddd", "2004 Jan 31 Sat"},
        {"yyyy-mm-dd", "2004-01-31"},
        {"d.m.yy", "31.1.04"},
        {"mmmm", "January"},
        {"dddd", "Saturday"},
        {"hhmmss", "130509"},
        {"HHMMSS", "130509"},
        {"hh:mm:ss", "13:05:09"},
        {"hh:nn", "13:05"},
        {"mm:ss", "05:09"},
        {"h:n:s", "13:5:9"},
        {"yyyymmdd hhmmss", "20040131 130509"},
        {"mm hh mm", "01 13 05"},
        {"\"Day \"d", "Day 31"},
        {"\"dd\"dd", "dd31"},
        {"y", "31"}, // the day of the year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(s(vb::formatDate(date, QString::fromLatin1(c.pattern))), c.expected);
    }
    EXPECT_EQ(s(vb::formatDate(vb::kZeroDate, "yyyymmdd")), "18991230");
    EXPECT_EQ(s(vb::formatDate(-1.25, "yyyymmdd hh:nn:ss")), "18991229 06:00:00");
    EXPECT_EQ(s(vb::formatDate(vb::dateSerial(2024, 3, 5), "mmm dd")), "Mar 05");
    // A date put through the number-to-text form, as files and profiles hold it.
    EXPECT_EQ(s(vb::str(vb::val(vb::formatDate(date, "yyyymmdd")))), " 20040131");
}

struct DateTextCase {
    double serial;
    const char* text;
};

TEST(VbText, DateText) {
    const DateTextCase cases[] = {
        {38017, "31.01.2004"},
        {38017.5, "31.01.2004 12:00:00"},
        {2, "01.01.1900"},
        {-1, "29.12.1899"},
        {-1.25, "29.12.1899 06:00:00"},
        {0, "00:00:00"}, // no day part: the time alone
        {0.75, "18:00:00"},
        {45351.9999999999, "01.03.2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s(vb::dateText(c.serial)), c.text);
    }
}

struct DateReadCase {
    const char* text;
    bool ok;
    double serial;
};

TEST(VbText, DateFromYyyymmdd) {
    const DateReadCase cases[] = {
        {"20240131", true, 45322}, {" 20040131", true, 38017}, // as a profile holds it
        {"20000229", true, 36585}, {"20240229", true, 45351},  {"19000229", false, 0},
        {"20240230", false, 0},    {"20241301", false, 0},     {"20240100", false, 0},
        {"2024013", false, 0},     {"202401311", false, 0},    {"2024013a", false, 0},
        {"2024-1-31", false, 0},   {"00000101", false, 0},     {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(vb::dateFromYyyymmdd(QString::fromLatin1(c.text), &ok), c.serial);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(VbText, IsValidDate) {
    struct Case {
        int year, month, day;
        bool valid;
    };
    const Case cases[] = {
        {2024, 1, 31, true},  {2024, 2, 29, true},  {2000, 2, 29, true}, {1900, 2, 29, false},
        {2023, 2, 29, false}, {2024, 4, 31, false}, {2024, 0, 1, false}, {2024, 13, 1, false},
        {2024, 1, 0, false},  {100, 1, 1, true},    {99, 12, 31, false}, {9999, 12, 31, true},
        {10000, 1, 1, false}, {-2024, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::isValidDate(c.year, c.month, c.day), c.valid)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(VbText, DateValue) {
    const DateReadCase cases[] = {
        {"31.01.2004", true, 38017},
        {"01.01.1900", true, 2},
        {"1.1.1900", true, 2},
        {" 31.01.2004 ", true, 38017},
        {"31.01.2004 12:00:00", true, 38017.5},
        {"31.01.2004 06:00", true, 38017.25},
        {"1995/01/03", true, 34702},
        {"2005/06/01", true, 38504},
        {"1995/1/3", true, 34702},
        {"2004-01-31", true, 38017},
        {"2004.1.31", true, 38017},
        {"31/12/2005", true, 38717}, // day first
        {"31-01-2004", true, 38017},
        {"1.1.04", true, 37987},
        {"1.1.99", true, 36161},
        {"12:00", true, 0.5},
        {"18:00:00", true, 0.75},
        {"2004-13-45", false, 0},
        {"31.02.2004", false, 0},
        {"29.02.1900", false, 0},
        {"31.12/2005", false, 0},
        {"20040131", false, 0},
        {"25:00", false, 0},
        {"31.01.2004x", false, 0},
        {"29.12.1899 06:00:00", true, -1.25}, // before the zero date the time counts backwards
        {"abc", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(vb::dateValue(QString::fromLatin1(c.text), &ok), c.serial);
        EXPECT_EQ(ok, c.ok);
    }
    bool ok = false;
    EXPECT_EQ(vb::dateValue("15.3", &ok), vb::dateSerial(vb::year(vb::today()), 3, 15));
    EXPECT_TRUE(ok);
}

TEST(VbText, DateTextsReadBackAsTheSameDate) {
    for (double serial = -40000; serial < 80000; serial += 37.25 + 1.0 / 86400.0) {
        const double second = std::round(serial * 86400.0) / 86400.0;
        const double whole = std::trunc(serial);
        SCOPED_TRACE(std::to_string(serial));
        bool ok = false;
        ASSERT_EQ(vb::dateFromYyyymmdd(vb::formatDate(serial, "yyyymmdd"), &ok), whole);
        ASSERT_TRUE(ok);
        if (whole == 0) continue; // the time alone
        ASSERT_NEAR(vb::dateValue(vb::dateText(serial), &ok), second, 1e-9);
        ASSERT_TRUE(ok);
    }
}

TEST(VbText, PatternDatesReadBackInTheirOwnForm) {
    const char* patterns[] = {"yyyymmdd",        "dd/mm/yyyy",      "mmm/dd/yyyy",
                              "mm/dd/yyyy",      "yymmdd",          "ddd/dd/mmm/yyyy",
                              "yyyy/mmm/dd/ddd", "yyyy mmm dd ddd", "dddd, d mmmm yyyy hh:nn"};
    for (const char* pattern : patterns) {
        for (double serial = 10959.5; serial < 47484;
             serial += 97.25) { // 1930 to 2029: two-digit years read back
            SCOPED_TRACE(std::string(pattern) + " " + std::to_string(serial));
            bool ok = false;
            ASSERT_EQ(vb::dateFromPattern(vb::formatDate(serial, pattern), pattern, &ok), std::trunc(serial));
            ASSERT_TRUE(ok);
        }
    }
    struct Case {
        const char* text;
        const char* pattern;
    };
    const Case refused[] = {
        {"2020013", "yyyymmdd"},
        {"20200230", "yyyymmdd"},
        {"02.01.2020", "dd/mm/yyyy"},
        {"Jam/02/2020", "mmm/dd/yyyy"},
        {"2020 Jan 02 Thu x", "yyyy mmm dd ddd"},
        {"", "yyyymmdd"},
        {"150", "y"},
    };
    for (const Case& c : refused) {
        bool ok = true;
        EXPECT_EQ(vb::dateFromPattern(c.text, c.pattern, &ok), vb::kZeroDate) << c.text;
        EXPECT_FALSE(ok) << c.text;
    }
    bool ok = false;
    EXPECT_EQ(vb::dateFromPattern(" jan/02/2020 ", "MMM/DD/YYYY", &ok), vb::dateSerial(2020, 1, 2));
    EXPECT_TRUE(ok);
}
