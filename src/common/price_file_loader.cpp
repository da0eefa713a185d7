#include "common/price_file_loader.h"
#include "common/central_calculation.h"
#include "common/sequential_input.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include <QFile>
#include <bit>
#include <cstring>
#include <iterator>

namespace {

QString joinedLines(std::initializer_list<const char*> lines) {
    QString out;
    for (const char* l : lines) {
        if (!out.isEmpty()) out += QLatin1String("\r\n");
        out += QLatin1String(l);
    }
    return out;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int digitsValue(std::string_view s) {
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

std::string_view mid(std::string_view s, size_t start, size_t length) {
    if (start >= s.size()) return {};
    return s.substr(start, length);
}

// Eight bytes as one little-endian word: the first byte lowest.
inline uint64_t wordAt(const char* p) {
    uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&w, p, sizeof w);
    } else {
        for (int i = 7; i >= 0; --i)
            w = (w << 8) | static_cast<unsigned char>(p[i]);
    }
    return w;
}

// How many of the word's bytes, from the first on, are the digits 0 to 9 (8 when all are). A byte
// far above '9' may carry into the bytes after it, never into one before it, so the first byte
// that is no digit is always found.
inline int leadingDigits(uint64_t w) {
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL, kZeros = 0x3030303030303030ULL;
    const uint64_t notDigit = ((w & kHigh) ^ kZeros) | (((w + 0x0606060606060606ULL) & kHigh) ^ kZeros);
    return notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
}

constexpr uint64_t kWholePow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The value of the first `count` (0 to 8) bytes of the word, all digits, the first the highest.
inline uint64_t wordDigitsValue(uint64_t w, int count) {
    if (count == 0) return 0;
    // The digits move to the top bytes; the bytes below them become leading zeros.
    uint64_t v = (w - 0x3030303030303030ULL) << (8 * (8 - count));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
    return (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
}

// The date item as the loader stores it. Switch 1: characters 1-4 year, 5-6 month, 7-8 day, put
// together as day, delimiter, month, delimiter, year and read by the platform's date conversion
// (day first); switch 0: the day of the load; any other value: the item as it stands.
class DayDateConverter {
public:
    DayDateConverter(int16_t onOff, const QString& delimiter) : onOff_(onOff), delimiter_(delimiter) {
        if (onOff_ == 0) today_ = vb::today();
        // The date forms the platform reads: one of these characters between the three numbers.
        fastDelimiter_ = delimiter_ == QLatin1String("/") || delimiter_ == QLatin1String(".") ||
                         delimiter_ == QLatin1String("-");
    }

    bool convert(std::string_view item, double& date) const {
        if (onOff_ == 0) {
            date = today_;
            return true;
        }
        bool ok = false;
        if (onOff_ != 1) {
            date = vb::dateValue(itemText(item), &ok);
            return ok;
        }
        const std::string_view y = mid(item, 0, 4), m = mid(item, 4, 2), d = mid(item, 6, 2);
        int year = 0, month = 0, day = 0;
        bool digits = false;
        if (item.size() >= 8) {
            // The usual item: its first eight bytes, all digits, read as one word.
            const uint64_t w = wordAt(item.data());
            if (leadingDigits(w) == 8) {
                const uint64_t v = wordDigitsValue(w, 8);
                year = static_cast<int>(v / 10000);
                month = static_cast<int>(v / 100 % 100);
                day = static_cast<int>(v % 100);
                digits = true;
            }
        }
        if (!digits && y.size() == 4 && allDigits(y) && allDigits(m) && allDigits(d)) {
            year = digitsValue(y);
            month = digitsValue(m);
            day = digitsValue(d);
            digits = true;
        }
        if (fastDelimiter_ && digits) {
            // Records run through the days of a month: its first and its last day are worked out
            // once. A month met before is a valid one, and its valid days are 1 to its last.
            if (year != monthYear_ || month != month_) {
                if (!vb::isValidDate(year, month, day)) return false;
                monthYear_ = year;
                month_ = month;
                firstOfMonth_ = vb::dateSerial(year, month, 1);
                lastDay_ = 31;
                while (!vb::isValidDate(year, month, lastDay_))
                    --lastDay_;
            } else if (day < 1 || day > lastDay_) {
                return false;
            }
            date = firstOfMonth_ + (day - 1);
            return true;
        }
        date = vb::dateValue(itemText(d) + delimiter_ + itemText(m) + delimiter_ + itemText(y), &ok);
        return ok;
    }

private:
    int16_t onOff_;
    QString delimiter_;
    bool fastDelimiter_ = false;
    double today_ = 0;
    mutable int monthYear_ = -1, month_ = -1, lastDay_ = 0;
    mutable double firstOfMonth_ = 0;
};

// A record in the form price files nearly always have, read in one pass: nine items, none quoted
// and none beginning with a blank, the five prices plain numbers (a sign, at most 15 digits, one
// point) that end right where their item ends. On such a record the item reader finds the same
// nine items and reads the same numbers by the same division; on any other record this gives up
// and the item reader reads it.
struct PlainRecord {
    double prices[5];      // open, high, low, close, volume
    std::string_view date; // the date item, as the item reader gives it
    const char* next;      // where the item after the record begins
};

// Past the end of an item at p: a comma, or a line end (CR LF, CR or LF); p may be the data's end.
inline const char* pastItemEnd(const char* p, const char* end) {
    if (p != end) {
        if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
        ++p;
    }
    return p;
}

// The run of digits at q (16 bytes from q on must be readable) appended to `mantissa`, a word at
// a time; q is moved past it. The run's length, or 16 when it is 16 digits or longer (q then stays).
inline int digitRun(const char*& q, uint64_t& mantissa) {
    const uint64_t first = wordAt(q);
    const int n = leadingDigits(first);
    if (n < 8) {
        mantissa = mantissa * kWholePow10[static_cast<size_t>(n)] + wordDigitsValue(first, n);
        q += n;
        return n;
    }
    const uint64_t second = wordAt(q + 8);
    const int m = leadingDigits(second);
    if (m == 8) return 16;
    mantissa = (mantissa * kWholePow10[8] + wordDigitsValue(first, 8)) * kWholePow10[static_cast<size_t>(m)] +
               wordDigitsValue(second, m);
    q += 8 + m;
    return 8 + m;
}

// A plain number from p to its item's end, exactly as numberFromItem reads it: the same digits
// make the same whole mantissa, divided by the same power of ten. p is moved past the item's end.
// A number that ends within 16 bytes of the data's end is left to the item reader.
inline bool plainNumber(const char*& p, const char* end, double& value) {
    using namespace sequential_input;
    const char* q = p;
    bool negative = false;
    if (q != end && (*q == '-' || *q == '+')) negative = *q++ == '-';
    uint64_t mantissa = 0;
    if (end - q < 16) return false;
    int digits = digitRun(q, mantissa), decimals = 0;
    if (digits > 15) return false;
    if (*q == '.') {
        ++q;
        if (end - q < 16) return false;
        decimals = digitRun(q, mantissa);
        digits += decimals;
    }
    if (digits == 0 || digits > 15 || (q != end && !endsItem(*q))) return false;
    const double m =
        static_cast<double>(static_cast<int64_t>(mantissa)) / kPow10[static_cast<size_t>(decimals)];
    value = negative ? -m : m;
    p = pastItemEnd(q, end);
    return true;
}

inline bool readPlainRecord(const char* p, const char* end, PlainRecord& record) {
    using namespace sequential_input;
    const auto plainStart = [&] { return p != end && !isBlank(*p) && *p != '"'; };
    for (int item = 0; item < 9; ++item) {
        if (!plainStart()) return false;
        if (item >= 3 && item <= 7) {
            if (!plainNumber(p, end, record.prices[item - 3])) return false;
            continue;
        }
        const char* const begin = p;
        const char* stop = itemEnd(p, end);
        p = pastItemEnd(stop, end);
        if (item == 2) {
            while (stop != begin && isBlank(stop[-1]))
                --stop;
            record.date = std::string_view(begin, static_cast<size_t>(stop - begin));
        }
    }
    record.next = p;
    return true;
}

} // namespace

CountText fileLoaderLine(double recordNumber) {
    return CountText(QStringLiteral("File Loader - Line number : "), recordNumber);
}

QString fileLoaderLineText(double recordNumber) {
    return fileLoaderLine(recordNumber).text();
}

void CentralCalculation::ClearWorkDataArrays(const PriceSeriesRefs& work, double& counter) {
    CCMessage(QStringLiteral("Clearing work data array calculation ..."), 0, 1);
    work.clearForFill(counter);
    counter = 0;
    CCMessage(QStringLiteral("Clearing work data array calculation, completed"), 0, 1);
}

void CentralCalculation::ClearBufferDataArrays(const PriceSeriesRefs& buffer, double& counter) {
    logLine(QStringLiteral("Clearing buffer data calculation ..."));
    buffer.clearForFill(counter);
    counter = 0;
    logLine(QStringLiteral("Clearing buffer data calculation, completed"));
}

void CentralCalculation::ReBufferData(const PriceSeriesRefs& work, const PriceSeriesRefs& buffer,
                                      double& workCounter, double bufferCounter) {
    logLine(QStringLiteral("Re buffering data calculation ..."));
    workCounter = bufferCounter;
    const auto n =
        static_cast<size_t>(std::min<double>(bufferCounter, std::min(work.lastIndex(), buffer.lastIndex())));
    const auto copy = [n](const std::vector<double>& from, std::vector<double>& to) {
        std::copy(from.begin() + 1, from.begin() + 1 + static_cast<std::ptrdiff_t>(n), to.begin() + 1);
    };
    if (n > 0) {
        copy(buffer.DatumK, work.DatumK);
        copy(buffer.OpenK, work.OpenK);
        copy(buffer.HighK, work.HighK);
        copy(buffer.LowK, work.LowK);
        copy(buffer.CloseK, work.CloseK);
        copy(buffer.VolumeK, work.VolumeK);
    }
    work.markFilled(n);
    logLine(QStringLiteral("Re buffering data calculation, completed"));
}

void CentralCalculation::FileLoaderMainControl(
    const QString& RefDrivePathFileExtToLoad, int16_t& RefFileLoaderNoGoFlag,
    const QString& RefWriteDateDeliminator, double RefVolumeZeroValue, double RefMaxTimePeriodes,
    double& RefWPeriodenCounter, double& RefBPeriodenCounter, int16_t RefFileLoaderConvertDayDateOnOff,
    const PriceSeriesRefs& work, const PriceSeriesRefs& buffer, const StatusLine& statusLine) {
    PriceFileLoaderState& state = *loader_;
    RefFileLoaderNoGoFlag = 0;
    int16_t exists = 0;
    FileStamp stamp;
    fileExists(RefDrivePathFileExtToLoad, exists, &stamp);
    if (exists == 0) {
        logWithBeep(QStringLiteral("Controlled Error. File does not exist. Check data file."));
        RefFileLoaderNoGoFlag = -1;
        return;
    }
    if (state.afterExistenceTest) state.afterExistenceTest();

    // The buffer stands in for the file only when it holds a complete load of this very file as
    // it still is on disk; otherwise the file is read again.
    const bool reuse = RefDrivePathFileExtToLoad == state.lastLoadedFilePath && state.bufferValid &&
                       state.bufferIdentity == &buffer.DatumK && RefBPeriodenCounter == state.bufferRecords &&
                       fileUnchanged(RefDrivePathFileExtToLoad, state.bufferStamp, state.bufferBytes, stamp);
    if (reuse) {
        ClearWorkDataArrays(work, RefWPeriodenCounter);
        ReBufferData(work, buffer, RefWPeriodenCounter, RefBPeriodenCounter);
        return;
    }
    state.lastLoadedFilePath = RefDrivePathFileExtToLoad;
    state.bufferValid = false;
    ClearWorkDataArrays(work, RefWPeriodenCounter);
    ClearBufferDataArrays(buffer, RefBPeriodenCounter);
    if (!readPriceFile(RefDrivePathFileExtToLoad, RefWriteDateDeliminator, RefVolumeZeroValue,
                       RefMaxTimePeriodes, RefWPeriodenCounter, RefBPeriodenCounter,
                       RefFileLoaderConvertDayDateOnOff, work, buffer, statusLine, RefFileLoaderNoGoFlag,
                       state.bufferBytes)) {
        state.bufferBytes.resize(0); // the allocation stays for the next file
        return;
    }
    state.bufferValid = true;
    state.bufferStamp = stamp;
    state.bufferIdentity = &buffer.DatumK;
    state.bufferRecords = RefBPeriodenCounter;
}

bool CentralCalculation::readPriceFile(const QString& path, const QString& dateDelimiter,
                                       double volumeZeroValue, double maxRecords, double& workCounter,
                                       double& bufferCounter, int16_t convertDate,
                                       const PriceSeriesRefs& work, const PriceSeriesRefs& buffer,
                                       const StatusLine& statusLine, int16_t& noGo, QByteArray& bytes) {
    // Every stored record's text reaches the status line, in order, before anything that follows
    // it is reported; the texts go out a block of records at a time, so the reading itself runs
    // without leaving its loop for the window (the line draws only the newest text anyway).
    constexpr double kRecordsPerStatusBlock = 64;
    double stored = workCounter; // the last record stored
    double shown = workCounter;  // the last record whose text was shown
    // However the reading ends, the arrays' owners learn how far they were written.
    struct MarkFilled {
        const PriceSeriesRefs& work;
        const PriceSeriesRefs& buffer;
        const double& stored;
        ~MarkFilled() {
            work.markFilled(static_cast<size_t>(stored));
            buffer.markFilled(static_cast<size_t>(stored));
        }
    } markFilled{work, buffer, stored};
    const auto showStored = [&] {
        if (statusLine) {
            for (double record = shown + 1; record <= stored; record = record + 1)
                statusLine(fileLoaderLine(record));
        }
        shown = stored;
    };
    const auto notControlled = [&] {
        showStored();
        platform::beep();
        workCounter = 0;
        noGo = -1;
        logWithBeep(joinedLines(
            {"Not Controlled Error. ", "Location File Loader Main Control. ", "Check data file"}));
        return false;
    };

    // Records go to index 1 up; the limit never lets an index pass the end of any of the arrays.
    const auto capacity = static_cast<double>(std::min(work.lastIndex(), buffer.lastIndex()));
    const double limit = std::min(maxRecords, capacity);
    // A file larger than the arrays' records can come from is refused before it is read.
    const platform::FileRead read =
        platform::readFileInto(path, bytes, platform::priceFileLimit(static_cast<qint64>(capacity)));
    if (read.tooLarge()) {
        platform::beep();
        dialogs().messageBox(read.refusal, MsgButtons::OkOnly);
        workCounter = 0;
        noGo = -1;
        return false;
    }
    if (!read) return notControlled();

    const DayDateConverter dates(convertDate, dateDelimiter);
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    const char* const end = bytes.constData() + bytes.size();
    reader.resumeAt(pastPriceFileHeader(reader, [&dates](std::string_view item) {
        double date = 0;
        return dates.convert(item, date);
    }));
    std::string_view item[9];
    while (!reader.atEnd()) {
        ADD(workCounter, 1);
        if (workCounter > limit) {
            showStored();
            dialogs().messageBox(
                QStringLiteral("Too much data. A price file may hold at most ") + vb::cstr(limit) +
                    QStringLiteral(" days. Please shorten the file or ask the Pelmora support."),
                MsgButtons::OkOnly);
            workCounter = 0;
            noGo = -1;
            return false;
        }
        double open, high, low, close, volume, date;
        PlainRecord plain;
        if (readPlainRecord(reader.position(), end, plain) && dates.convert(plain.date, date)) {
            reader.resumeAt(plain.next);
            open = plain.prices[0];
            high = plain.prices[1];
            low = plain.prices[2];
            close = plain.prices[3];
            volume = plain.prices[4];
        } else {
            for (std::string_view& it : item)
                if (!reader.next(it)) return notControlled();
            if (!numberFromItem(item[3], open) || !numberFromItem(item[4], high) ||
                !numberFromItem(item[5], low) || !numberFromItem(item[6], close) ||
                !numberFromItem(item[7], volume))
                return notControlled();
            if (!dates.convert(item[2], date)) return notControlled();
        }
        if (volume == 0) volume = volumeZeroValue;

        const auto i = static_cast<size_t>(workCounter);
        work.DatumK[i] = date;
        work.OpenK[i] = open;
        work.HighK[i] = high;
        work.LowK[i] = low;
        work.CloseK[i] = close;
        work.VolumeK[i] = volume;
        buffer.DatumK[i] = date;
        buffer.OpenK[i] = open;
        buffer.HighK[i] = high;
        buffer.LowK[i] = low;
        buffer.CloseK[i] = close;
        buffer.VolumeK[i] = volume;
        stored = workCounter;
        if (stored - shown >= kRecordsPerStatusBlock) showStored();
    }
    showStored();
    bufferCounter = workCounter;
    if (workCounter >= 1) return true;
    noGo = -1;
    logWithBeep(joinedLines(
        {"Controlled Error. ", "Location File Loader Main Control. ",
         "Less than one periode of data (PeriodenCounter<1) or data is not readable. Check data file."}));
    return false;
}

// ---- the loader's state in the central calculation ----

CentralCalculation::CentralCalculation() : loader_(std::make_unique<PriceFileLoaderState>()) {}

CentralCalculation::~CentralCalculation() = default;

const QString& CentralCalculation::LastLoadedFilePath() const {
    return loader_->lastLoadedFilePath;
}

void CentralCalculation::setLoaderTestHook(std::function<void()> hook) {
    loader_->afterExistenceTest = std::move(hook);
}
