#pragma once
// The runtime's text forms of numbers and dates, kept exact: every number or date that
// reaches a file, a grid or the screen goes through these functions.
#include <QString>
#include <cmath>
#include <cstdint>

namespace vb {

// Number to text as Str() gives it: a leading blank for a value that is not negative, "." as
// decimal point whatever the locale, no 0 before the point (" .5", "-.25"), no trailing zeros,
// rounded to 15 significant digits, exponent form for very large and very small values (" 1E+15").
// The fixed form is used while the value fits in 15 digit places and is at least 0.0001:
// " 123456789012345", " .0001"; otherwise " 1E+15", " 1E-05", " 3.33333333333333E-02". -0 is " 0";
// infinities are " 1.#INF" and "-1.#INF".
QString str(double value);
// Number to text as CStr() gives it: like str() without the leading blank and with the 0 before
// the point ("0.5", "-0.25").
QString cstr(double value);
// The same texts written into `out` (Latin-1, at most kNumberTextSize characters), without making a
// string; their length.
inline constexpr int kNumberTextSize = 48;
int strChars(double value, char (&out)[kNumberTextSize]);
int cstrChars(double value, char (&out)[kNumberTextSize]);
// The number a text begins with, as Val() reads it: blanks, tabs and line feeds anywhere are passed
// over ("1 2" is 12), then an optional sign, digits with one "." and an optional exponent by E or D;
// the first other character ends it ("12,5" is 12). "&H" and "&O" texts are hexadecimal and
// octal, 16-bit signed when they fit ("&HFFFF" is -1), else 32-bit signed. Empty or other text,
// and a number beyond the range of a Double, read as 0.
double val(const QString& text);
// True when the whole text is one number: blanks and tabs around it, an optional sign, digits with
// at most one "." (".5", "-.5", "5."), an optional exponent by E or D. A "," is never a decimal
// point, so "12,5" is not numeric; nor is "" or a number beyond the range of a Double.
bool isNumeric(const QString& text);
// Text to number for a text that isNumeric() accepts; `ok` is false otherwise (value 0).
double toNumber(const QString& text, bool* ok = nullptr);

// Rounding a half to the even neighbour, to `decimals` places (Round) and to a whole number (CInt).
// The tie is decided on the exact decimal value of the double: 0.125 is a half and gives 0.12,
// 2.675 is stored as 2.67499999... and gives 2.67. Places below 0 count as 0; a zero result is +0.
double roundHalfEven(double value, int decimals = 0);
// roundHalfEven(value) inline, for loops that round often: below 2^52 adding 2^52 leaves no
// fraction, so the sum is the nearest whole number, a half going to the even one; beyond that every
// double is whole already (and NaN and the infinities stay as they are).
inline double roundHalfEvenWhole(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 0x1p52)) return value;
    const double whole = std::copysign((magnitude + 0x1p52) - 0x1p52, value);
    return whole == 0 ? 0.0 : whole;
}
// The whole number of steps a `scaled` value (of a magnitude below 2^52, where its fraction is exact)
// rounds to half to even, where its fraction lies clearly off a half: the product that made it
// carries at most half an ulp of error. False for ties and near ties, which the exact decimal
// expansion decides. The floor and the side of the half follow the data, not a pattern: they are
// added as whole numbers, not branched on.
inline bool quickHalfEvenSteps(double scaled, int64_t& steps) {
    // floor(scaled) by the whole-number conversion, which cuts toward zero (no library call).
    const auto cut = static_cast<int64_t>(scaled);
    const int64_t low = cut - static_cast<int64_t>(static_cast<double>(cut) > scaled);
    const double frac = scaled - static_cast<double>(low);
    if (!(std::fabs(frac - 0.5) > std::fabs(scaled) * 1e-15)) return false;
    steps = low + static_cast<int64_t>(!(frac < 0.5));
    return true;
}
// roundHalfEven(value, Decimals) inline, for loops that round often to a few places: a value whose
// scaled fraction lies clearly off a half is rounded here as roundHalfEven rounds it, the rest (ties
// and near ties, magnitudes of 2^52 steps and beyond, NaN and the infinities) by roundHalfEven.
template <int Decimals> inline double roundHalfEvenPlaces(double value) {
    static_assert(Decimals >= 1 && Decimals <= 22, "10^Decimals must be exact");
    constexpr double scale = [] {
        double s = 1;
        for (int i = 0; i < Decimals; ++i)
            s *= 10;
        return s;
    }();
    const double scaled = value * scale;
    if (int64_t steps = 0; std::fabs(scaled) < 0x1p52 && quickHalfEvenSteps(scaled, steps)) {
        const double result = static_cast<double>(steps) / scale;
        return result == 0 ? 0.0 : result;
    }
    return roundHalfEven(value, Decimals);
}
// strChars(roundHalfEven(value, decimals), out), the same text written the quick way where the
// rounding itself gives its digits.
int roundedStrChars(double value, int decimals, char (&out)[kNumberTextSize]);
// The same for a count of places known when compiling: 0, 1, 2 or 8.
template <int Decimals> int roundedStrChars(double value, char (&out)[kNumberTextSize]);
extern template int roundedStrChars<0>(double, char (&)[kNumberTextSize]);
extern template int roundedStrChars<1>(double, char (&)[kNumberTextSize]);
extern template int roundedStrChars<2>(double, char (&)[kNumberTextSize]);
extern template int roundedStrChars<8>(double, char (&)[kNumberTextSize]);
// Beyond the 64-bit range the nearest end of the range is kept; NaN gives 0.
int64_t toWhole(double value);

// Format(value, pattern) for number patterns ("0", "0.00", "#", "#.00", "#,##0.00", "0%", ...).
// "0" is a digit always shown, "#" a digit shown when it counts (0 with "#" gives "", 0.5 with "#.00"
// gives ".50"), the first "." the decimal point, "," among the whole places groups by thousands
// with ",", "%" multiplies by 100; quoted text and every other character stand as they are. Rounds
// half to even like roundHalfEven(); never more than 15 significant digits. A negative value gets
// "-" in front unless it rounds to zero. An empty pattern gives cstr().
QString formatNumber(double value, const QString& pattern);

// Dates are day serials: 0 is 30 December 1899, the fraction is the time of day.
using DateSerial = double;
constexpr DateSerial kZeroDate = 0.0;
// Month and day may overflow and underflow as DateSerial() allows (month 13 is January of the next
// year, day 0 the last day of the month before); years 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to
// 1999. The calendar is Gregorian throughout, so 1900 is no leap year.
DateSerial dateSerial(int year, int month, int day);
// The parts of a serial: its whole part (toward zero) is the day, the absolute value of its fraction
// the time of day, rounded to the second.
int year(DateSerial date);
int month(DateSerial date);
int day(DateSerial date);
int weekday(DateSerial date); // 1 = Sunday ... 7 = Saturday
// The date as the number yyyymmdd.
inline int dateNumber(DateSerial date) {
    return year(date) * 10000 + month(date) * 100 + day(date);
}
DateSerial today();
DateSerial now();
// Format(date, pattern): "yyyymmdd", "yymmdd", "dd.mm.yyyy", "mmm", "ddd", "hhmmss", "/" and so on,
// pattern letters in either case: "yyyy", "yy", "y" (day of the year), "m", "mm", "mmm" (Jan),
// "mmmm" (January), "d", "dd", "ddd" (Sun), "dddd" (Sunday), "h", "hh", "n", "nn", "s", "ss".
// "m" and "mm" are minutes right after an hour or right before seconds ("hhmmss", "hh:mm:ss").
// Names are English. The date separator "/" is always "/"; quoted text and other characters stand
// as they are.
QString formatDate(DateSerial date, const QString& pattern);
// The date-to-text form (CStr of a date), fixed whatever the locale: "dd.mm.yyyy" for a date without
// a time, "dd.mm.yyyy hh:mm:ss" with one, and "hh:mm:ss" alone for a serial whose day part is 0.
QString dateText(DateSerial date);
// True for a date of the date texts: a year 100 to 9999, a month 1 to 12 and a day of that month.
bool isValidDate(int year, int month, int day);
// Date from "yyyymmdd" digits (blanks around allowed, as a profile's " 20040131"); `ok` false when
// the text is not a valid date of that form (years 100 to 9999).
DateSerial dateFromYyyymmdd(const QString& text, bool* ok = nullptr);
// Date from a text written with formatDate(date, pattern): the same pattern letters, month and
// weekday names in any letter case, the time of day passed over; `ok` false when the text does not
// have the pattern's form or names no valid date ("y", the day of the year, is not read).
DateSerial dateFromPattern(const QString& text, const QString& pattern, bool* ok = nullptr);
// Date from a date text; `ok` false when it is no valid date. Accepted, with blanks around:
// dateText()'s forms; day first "d.m.yyyy", "d/m/yyyy", "d-m-yyyy"; year first "yyyy/m/d",
// "yyyy-m-d", "yyyy.m.d"; a two-digit year as dateSerial() reads it; "d.m" in the current year;
// an optional time " h:mm" or " h:mm:ss" after the date, or a time alone. Eight digits without
// separators are not a date text (see dateFromYyyymmdd()).
DateSerial dateValue(const QString& text, bool* ok = nullptr);

} // namespace vb
