// The converter's output writer: one line per record in the chosen output layout.
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "tools/converter/converter_records.h"
#include <utility>

// vb::str puts a blank in the sign place of a positive number, so 0.5 comes out as " .5" and is
// written ".5", while -0.5 keeps its minus sign.
QString outputNumber(double value) {
    QString text = vb::str(value);
    // Only the sign place of the number-to-text form holds a blank.
    if (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
    return text;
}

// The four known words map to their characters; any other word is used as the delimiter text
// itself, so a setting of "|" writes "|".
QString outputDelimiter(const QString& word) {
    if (word == QLatin1String("COMMA")) return QStringLiteral(",");
    if (word == QLatin1String("COMMA SPACE")) return QStringLiteral(", ");
    if (word == QLatin1String("SEMICOLONE")) return QStringLiteral(";");
    if (word == QLatin1String("SPACE")) return QStringLiteral(" ");
    return word;
}

namespace {
// A delimiter is added only when the line already holds text, so when the first value written is
// empty, the next value starts the line and the empty field leaves no trace.
void appendField(QString& line, const QString& delimiter, const QString& value) {
    if (!line.isEmpty()) line += delimiter;
    line += value;
}
} // namespace

// position is 1-based and must lie in 1..count(), because records is indexed without a check; the
// slots OutputField1 to 11 are written in order, each according to the kind it stores.
QString outputLine(const ConverterRecordStore& store, int position, const ConverterSettings& s) {
    const ConverterRecord& r = store.records[static_cast<size_t>(position - 1)];
    const QString delimiter = outputDelimiter(s.OutputDataTabDeliminator);
    QString line;
    for (int f = 0; f < kOutputFieldCount; ++f) {
        switch (s.outputField(f)) {
        case kFieldSymbole:
            // The ticker is written upper-cased; the interval is written exactly as it was read.
            appendField(line, delimiter, r.ticker.toUpper());
            break;
        case kFieldInterval:
            appendField(line, delimiter, r.interval);
            break;
        case kFieldDate:
            // The date comes from the serial, not from the stored text, so the output format does
            // not depend on the input format.
            appendField(line, delimiter, vb::formatDate(r.dateValue, s.OutputDateFormat));
            break;
        case kFieldOpen:
            appendField(line, delimiter, outputNumber(r.open));
            break;
        case kFieldHigh:
            appendField(line, delimiter, outputNumber(r.high));
            break;
        case kFieldLow:
            appendField(line, delimiter, outputNumber(r.low));
            break;
        case kFieldClose:
            appendField(line, delimiter, outputNumber(r.close));
            break;
        case kFieldVolume:
            // SKIP writes the volume unchanged. The crop format drops the last two characters of
            // the number text, e.g. " 12345" becomes " 123" and then "123". Text shorter than
            // three characters, such as " 5", is kept whole. Any other format writes neither a
            // value nor a delimiter.
            if (s.OutputVolumeFormat == kVolumeSkip) {
                appendField(line, delimiter, outputNumber(r.volume));
            } else if (s.OutputVolumeFormat == kVolumeCrop) {
                const QString text = vb::str(r.volume);
                appendField(
                    line, delimiter,
                    QString(text.size() >= 3 ? text.left(text.size() - 2) : text).remove(QLatin1Char(' ')));
            }
            break;
        case kFieldOther:
            appendField(line, delimiter, outputNumber(r.other));
            break;
        case kFieldCompanyName:
            // The record holds no company or exchange name, so these slots get fixed texts.
            appendField(line, delimiter, QStringLiteral("NOCOMPANYNAMEDATA"));
            break;
        case kFieldExchangeName:
            appendField(line, delimiter, QStringLiteral("NOEXCHANGENAMEDATA"));
            break;
        default:
            break; // EMPTY, and an index no entry has, add nothing
        }
    }
    return line;
}

QStringList outputLines(const ConverterRecordStore& store, const ConverterSettings& settings,
                        const QString& name, const ConverterStatus& progress) {
    QStringList lines;
    const int n = store.count();
    lines.reserve(n);
    const bool reverse = settings.ReverseDataSequenz == 1;
    for (int k = 0; k < n; ++k) {
        // When reversed, k = 0 gives position n, so the last record in the file becomes the first
        // line.
        const int position = reverse ? n - k : k + 1;
        lines << outputLine(store, position, settings);
        // Progress is reported only for input order. The percentage is position / (n / 100), e.g.
        // record 3 of 8 gives 3 / 0.08 = 37.5, rounded half-even to two places.
        if (!reverse && progress)
            progress(QStringLiteral("Data Conversion for \r\n") + name + QStringLiteral(" ") +
                     vb::str(vb::roundHalfEven(position / (n / 100.0), 2)) + QStringLiteral("%"));
    }
    return lines;
}

QByteArray outputText(const ConverterRecordStore& store, const ConverterSettings& settings,
                      const QString& name, const ConverterStatus& progress) {
    // The lines are encoded in one file text form for the whole file, each ended by CR LF.
    return platform::encodeFileLines(outputLines(store, settings, name, progress));
}

namespace {
// Rejects a comma, double quote, CR or LF anywhere, and a blank or tab at either end; empty text
// passes here.
bool writableField(const QString& text) {
    for (QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return false;
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    return text.isEmpty() || (!blank(text.front()) && !blank(text.back()));
}
} // namespace

namespace {
// Whether the output layout writes the ticker and the interval.
std::pair<bool, bool> writesTickerAndInterval(const ConverterSettings& settings) {
    // A kind that appears in several slots still counts once; the record checks below test only
    // the fields the layout writes.
    bool ticker = false, interval = false;
    for (int f = 0; f < kOutputFieldCount; ++f) {
        ticker = ticker || settings.outputField(f) == kFieldSymbole;
        interval = interval || settings.outputField(f) == kFieldInterval;
    }
    return {ticker, interval};
}
} // namespace

int firstUnwritableRecord(const ConverterRecordStore& store, const ConverterSettings& settings) {
    const auto [ticker, interval] = writesTickerAndInterval(settings);
    for (int p = 1; p <= store.count(); ++p) {
        const ConverterRecord& r = store.records[static_cast<size_t>(p - 1)];
        // The ticker is tested as stored; the writer's upper-casing adds none of the rejected
        // characters.
        if ((ticker && !writableField(r.ticker)) || (interval && !writableField(r.interval))) return p;
    }
    return 0;
}

int firstEmptyTickerOrInterval(const ConverterRecordStore& store, const ConverterSettings& settings) {
    const auto [ticker, interval] = writesTickerAndInterval(settings);
    for (int p = 1; p <= store.count(); ++p) {
        const ConverterRecord& r = store.records[static_cast<size_t>(p - 1)];
        // Reports the first record, in file order, whose written ticker or interval is empty; an
        // unwritten field may stay empty.
        if ((ticker && r.ticker.isEmpty()) || (interval && r.interval.isEmpty())) return p;
    }
    return 0;
}
