// The converter's input reader: the in-memory search and replace and delimiter rule, the item
// reader that fills the record store, and the date conversion.
#include "common/sequential_input.h"
#include "platform/files.h"
#include "tools/converter/converter_records.h"
#include <array>

QByteArray searchAndReplace(const QByteArray& text, const QString& search, const QString& replacement) {
    if (search.isEmpty() || search.contains('\r') || search.contains('\n')) return text;
    QByteArray out = text;
    const QByteArray from = platform::toFileBytes(search), to = platform::toFileBytes(replacement);
    if (from.size() == 1 && to.size() == 1)
        out.replace(from[0], to[0]);
    else
        out.replace(from, to);
    return out;
}

QByteArray applyInputDelimiter(const QByteArray& text, const QString& delimiterWord) {
    if (delimiterWord == QLatin1String("SEMICOLONE")) return searchAndReplace(text, ";", ",");
    if (delimiterWord == QLatin1String("SPACE")) return searchAndReplace(text, " ", ",");
    return text;
}

namespace {
bool digitsOnly(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}
} // namespace

QString applyMonthNames(const QString& item, bool recognise) {
    static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const std::array<const char*, 12> numbers = {"01", "02", "03", "04", "05", "06",
                                                        "07", "08", "09", "10", "11", "12"};
    // Eight digits, the common case, hold no month name and are no date text.
    if (item.size() == 8 && digitsOnly(item)) return item;
    QString out = item;
    for (size_t m = 0; m < months.size(); ++m)
        out.replace(QLatin1String(months[m]), QLatin1String(numbers[m]));
    if (!recognise) return out;
    bool ok = false;
    const vb::DateSerial d = vb::dateValue(out, &ok);
    // A time alone is no day of a price file.
    if (ok && static_cast<int64_t>(d) != 0) return vb::formatDate(d, QStringLiteral("yyyymmdd"));
    return out;
}

bool storedDate(const QString& text, const QString& inputDateFormat, QString& stored,
                vb::DateSerial& serial) {
    QString y, m, d;
    if (inputDateFormat == QLatin1String("yyyymmdd")) {
        y = text.mid(0, 4);
        m = text.mid(4, 2);
        d = text.mid(6, 2);
    } else if (inputDateFormat == QLatin1String("mm/dd/yyyy")) {
        m = text.mid(0, 2);
        d = text.mid(3, 2);
        y = text.mid(6, 4);
    } else {
        return false;
    }
    if (y.size() != 4 || m.size() != 2 || d.size() != 2 || !digitsOnly(y + m + d)) return false;
    const int year = y.toInt(), month = m.toInt(), day = d.toInt();
    if (!vb::isValidDate(year, month, day)) return false;
    serial = vb::dateSerial(year, month, day);
    stored = y + QLatin1Char('/') + m + QLatin1Char('/') + d;
    return true;
}

namespace {
// Reads the item of one field into the record; false on a data error (no item left, or a number
// field whose item is not a number).
bool readInputField(int16_t kind, ConverterRecord& r, SequentialItemReader& reader, bool recogniseDates) {
    if (kind < kFieldSymbole || kind > kFieldOther) return true; // EMPTY and the name kinds read nothing
    std::string_view item;
    if (!reader.next(item)) return false;
    const auto number = [&item](double& target) {
        double v = 0;
        if (item.empty() || !numberFromItem(item, v)) return false;
        target = v;
        return true;
    };
    switch (kind) {
    case kFieldSymbole:
        r.ticker = reader.text(item);
        return true;
    case kFieldInterval:
        r.interval = reader.text(item);
        return true;
    case kFieldDate:
        r.date = applyMonthNames(reader.text(item), recogniseDates);
        return true;
    case kFieldOpen:
        return number(r.open);
    case kFieldHigh:
        return number(r.high);
    case kFieldLow:
        return number(r.low);
    case kFieldClose:
        return number(r.close);
    case kFieldVolume:
        if (!number(r.volume)) return false;
        if (r.volume == 0) r.volume = 1;
        return true;
    case kFieldOther: {
        // The other value is dropped by every price-file reader; text there is kept as 0.
        double v = 0;
        r.other = numberFromItem(item, v) ? v : 0;
        return true;
    }
    default:
        return true;
    }
}
} // namespace

LoadResult loadRecords(const QByteArray& text, const QString& name, const ConverterSettings& settings,
                       ConverterRecordStore& store, const ConverterStatus& status) {
    store.clear();
    LoadResult result;
    // Recognising a date text as a date would read "01/02/2004" day first, which is not the
    // month-first layout; that mode takes the digits by position only.
    const bool recognise = settings.InputDateFormat != QLatin1String("mm/dd/yyyy");
    std::array<int16_t, kInputFieldCount> kinds{};
    for (int f = 0; f < kInputFieldCount; ++f)
        kinds[static_cast<size_t>(f)] = settings.inputField(f);
    SequentialItemReader reader(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    while (!reader.atEnd()) {
        ConverterRecord r;
        if (settings.EmptyInputTicker == 1) r.ticker = name;
        r.interval = settings.EmptyInputInterval;
        r.volume = settings.EmptyInputVolume;
        bool ok = true;
        for (int16_t kind : kinds)
            ok = readInputField(kind, r, reader, recognise) && ok;
        const int position = store.count() + 1;
        if (!ok) return {LoadOutcome::DataError, r.ticker, position};
        if (position > ConverterRecordStore::kMaxRecords)
            return {LoadOutcome::TooManyRecords, r.ticker, position};
        if (!storedDate(r.date, settings.InputDateFormat, r.date, r.dateValue))
            return {LoadOutcome::BadDate, r.ticker, position};
        store.records.push_back(std::move(r));
        // A whole positive number in the number-to-text form: a blank and its digits.
        if (status)
            status(QStringLiteral("File Loader - Line Finished Number :  ") + QString::number(position));
    }
    return result;
}
