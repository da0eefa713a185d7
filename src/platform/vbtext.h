#pragma once
// The runtime's text forms of numbers and dates, kept exact: every number or date that
// reaches a file, a grid or the screen goes through these functions.
#include <QString>
#include <cstdint>

namespace vb {

// Number to text as Str() gives it: a leading blank for a value that is not negative, "." as
// decimal point whatever the locale, no 0 before the point (" .5", "-.25"), no trailing zeros,
// at most 15 significant digits, exponent form for very large and very small values (" 1E+15").
QString str(double value);
// Number to text as CStr() gives it: like str() without the leading blank and with the 0 before
// the point ("0.5", "-0.25").
QString cstr(double value);
// The number a text begins with (leading blanks skipped, "." as decimal point, optional exponent);
// empty or other text reads as 0.
double val(const QString& text);
// True when the whole text (blanks around it allowed) is a number written with "." as point.
bool isNumeric(const QString& text);
// Text to number for a text that isNumeric() accepts; `ok` is false otherwise (value 0).
double toNumber(const QString& text, bool* ok = nullptr);

// Rounding a half to the even neighbour, to `decimals` places (Round) and to a whole number (CInt).
double roundHalfEven(double value, int decimals = 0);
int64_t toWhole(double value);

// Format(value, pattern) for number patterns ("0", "0.00", "#", "#.00", "#,##0.00", "0%", ...).
QString formatNumber(double value, const QString& pattern);

// Dates are day serials: 0 is 30 December 1899, the fraction is the time of day.
using DateSerial = double;
constexpr DateSerial kZeroDate = 0.0;
DateSerial dateSerial(int year, int month, int day); // month and day may overflow as DateSerial() allows
int year(DateSerial date);
int month(DateSerial date);
int day(DateSerial date);
int weekday(DateSerial date); // 1 = Sunday ... 7 = Saturday
DateSerial today();
DateSerial now();
// Format(date, pattern): "yyyymmdd", "yymmdd", "dd.mm.yyyy", "mmm", "ddd", "hhmmss", "/" and so on,
// pattern letters in either case.
QString formatDate(DateSerial date, const QString& pattern);
// The runtime's date-to-text form (CStr of a date).
QString dateText(DateSerial date);
// Date from "yyyymmdd" digits; `ok` false when the text is not a valid date of that form.
DateSerial dateFromYyyymmdd(const QString& text, bool* ok = nullptr);
// Date from a date text in the runtime's date form or "yyyy-mm-dd"; `ok` false when it is no date.
DateSerial dateValue(const QString& text, bool* ok = nullptr);

} // namespace vb
