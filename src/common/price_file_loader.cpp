#include "common/price_file_loader.h"
#include "common/central_calculation.h"
#include "common/sequential_input.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include <QFile>
#include <charconv>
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
        if (fastDelimiter_ && y.size() == 4 && allDigits(y) && allDigits(m) && allDigits(d)) {
            const int year = digitsValue(y), month = digitsValue(m), day = digitsValue(d);
            if (!vb::isValidDate(year, month, day)) return false;
            // Records run through the days of a month: its first day is worked out once.
            if (year != monthYear_ || month != month_) {
                monthYear_ = year;
                month_ = month;
                firstOfMonth_ = vb::dateSerial(year, month, 1);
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
    mutable int monthYear_ = -1, month_ = -1;
    mutable double firstOfMonth_ = 0;
};

} // namespace

namespace {
constexpr char16_t kLinePrefix[] = u"File Loader - Line number :  ";
constexpr qsizetype kLinePrefixLength = std::size(kLinePrefix) - 1;

// Record numbers are whole and positive: the number-to-text form is a blank and the digits.
bool plainRecordNumber(double recordNumber) {
    return recordNumber >= 0 && recordNumber < 1e15 &&
           recordNumber == static_cast<double>(static_cast<int64_t>(recordNumber));
}
} // namespace

void writeFileLoaderLineText(QString& text, double recordNumber) {
    if (!plainRecordNumber(recordNumber) || !text.isDetached() || text.size() <= kLinePrefixLength) {
        text = fileLoaderLineText(recordNumber);
        return;
    }
    // The text is this function's own earlier one: its prefix stands, the digits are written anew.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(recordNumber));
    const auto length = static_cast<qsizetype>(r.ptr - digits);
    if (text.size() != kLinePrefixLength + length) text.resize(kLinePrefixLength + length);
    std::copy(digits, r.ptr, reinterpret_cast<char16_t*>(text.data()) + kLinePrefixLength);
}

QString fileLoaderLineText(double recordNumber) {
    if (plainRecordNumber(recordNumber)) {
        // One text per record: written straight into its one allocation.
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(recordNumber));
        const auto length = static_cast<qsizetype>(r.ptr - digits);
        QString text(kLinePrefixLength + length, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        out = std::copy(kLinePrefix, kLinePrefix + kLinePrefixLength, out);
        std::copy(digits, r.ptr, out);
        return text;
    }
    return QLatin1String("File Loader - Line number : ") + vb::str(recordNumber);
}

void CentralCalculation::ClearWorkDataArrays(const PriceSeriesRefs& work, double& counter) {
    CCMessage(QStringLiteral("Clearing work data array calculation ..."), 0, 1);
    work.clear();
    counter = 0;
    CCMessage(QStringLiteral("Clearing work data array calculation, completed"), 0, 1);
}

void CentralCalculation::ClearBufferDataArrays(const PriceSeriesRefs& buffer, double& counter) {
    logLine(QStringLiteral("Clearing buffer data calculation ..."));
    buffer.clear();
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
    state.bufferBytes.clear();
    ClearWorkDataArrays(work, RefWPeriodenCounter);
    ClearBufferDataArrays(buffer, RefBPeriodenCounter);
    if (!readPriceFile(RefDrivePathFileExtToLoad, RefWriteDateDeliminator, RefVolumeZeroValue,
                       RefMaxTimePeriodes, RefWPeriodenCounter, RefBPeriodenCounter,
                       RefFileLoaderConvertDayDateOnOff, work, buffer, statusLine, RefFileLoaderNoGoFlag,
                       state.bufferBytes)) {
        state.bufferBytes.clear();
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
    const auto showStored = [&] {
        if (statusLine) {
            for (double record = shown + 1; record <= stored; record = record + 1) {
                writeFileLoaderLineText(loader_->lineText, record);
                statusLine(loader_->lineText);
            }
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

    if (!platform::readFileBytes(path, bytes)) return notControlled();

    // Records go to index 1 up; the limit never lets an index pass the end of any of the arrays.
    const double limit =
        std::min(maxRecords, static_cast<double>(std::min(work.lastIndex(), buffer.lastIndex())));
    const DayDateConverter dates(convertDate, dateDelimiter);
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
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
        for (std::string_view& it : item)
            if (!reader.next(it)) return notControlled();
        double open, high, low, close, volume, date;
        if (!numberFromItem(item[3], open) || !numberFromItem(item[4], high) ||
            !numberFromItem(item[5], low) || !numberFromItem(item[6], close) ||
            !numberFromItem(item[7], volume))
            return notControlled();
        if (volume == 0) volume = volumeZeroValue;
        if (!dates.convert(item[2], date)) return notControlled();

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
