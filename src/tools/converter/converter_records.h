#pragma once
// The converter's record store: the records of one input file at a time, in file order, and the
// reader, filters, split step and writer that fill, test, adjust and write it.
#include "platform/vbtext.h"
#include "tools/converter/converter_settings.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct ConverterRecord {
    QString ticker;
    QString interval;
    QString date;                 // the stored form "yyyy/mm/dd"
    vb::DateSerial dateValue = 0; // the same day as a serial
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
    double other = 0;
};

struct ConverterRecordStore {
    // At most this many records of one file.
    static constexpr int kMaxRecords = 32000;
    std::vector<ConverterRecord> records; // position p of the Parts is records[p - 1]
    int count() const { return static_cast<int>(records.size()); }
    void clear() { records.clear(); }
};

using ConverterStatus = std::function<void(const QString&)>;

// ---- input reader ----

// Every occurrence of `search` replaced by `replacement`, line by line, exact case; an empty search
// text, or one holding a line break, changes nothing.
QByteArray searchAndReplace(const QByteArray& text, const QString& search, const QString& replacement);
// "SEMICOLONE" turns every ";" into ",", "SPACE" every blank; any other word leaves the text alone.
QByteArray applyInputDelimiter(const QByteArray& text, const QString& delimiterWord);
// The month-name rule of a date item ("Jan" to "Dec" become "01" to "12"); when `recognise` is set
// and the result reads as a date, it becomes that date's eight digits yyyymmdd.
QString applyMonthNames(const QString& item, bool recognise);
// The stored date ("yyyy/mm/dd") of a date text in the input date format; false when the text does
// not give a valid day in that format, or the format is not one the reader knows.
bool storedDate(const QString& text, const QString& inputDateFormat, QString& stored, vb::DateSerial& serial);

enum class LoadOutcome { Loaded, DataError, TooManyRecords, BadDate };

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Loaded;
    QString ticker; // the ticker of the record that failed
    int record = 0; // its position
};

// Reads the file's text (already search-and-replaced and comma-delimited) into the store, the
// records' fields taken in the order of the nine input fields. The store is emptied first; a
// failed load leaves the records read before the failure. `status` (may be empty) gets the line
// text after every record.
LoadResult loadRecords(const QByteArray& text, const QString& name, const ConverterSettings& settings,
                       ConverterRecordStore& store, const ConverterStatus& status = {});

// ---- filters and split detection ----

// Runs the input filters in order and stops at the first that rejects the file; true = skip it.
bool applyInputFilters(const ConverterRecordStore& store, const ConverterSettings& settings,
                       const ConverterStatus& status);
bool minimumPeriodsFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                          const ConverterStatus& st);
bool junkPriceFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                     const ConverterStatus& st);
bool volumeCheckerFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                         const ConverterStatus& st);
bool todayDateValidationFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                               const ConverterStatus& st);

struct SplitResult {
    int position = 0; // record position of the first day after the split; 0 = none
    int ratio = 0;    // 2 for a 1:2 split
};
SplitResult detectSplit(const ConverterRecordStore& store);
void adjustForSplit(ConverterRecordStore& store, const SplitResult& split);
// Detects and adjusts when split detection is on; reports a found split on the status line.
// Returns the split found (none when switched off).
SplitResult splitDetection(ConverterRecordStore& store, const ConverterSettings& settings,
                           const QString& name, const ConverterStatus& status);
QString splitFoundText(const QString& name, int position);

// ---- output writer ----

// The number text of the output: the number-to-text form without blanks (".5", "1E+16").
QString outputNumber(double value);
// The character(s) a delimiter word stands for.
QString outputDelimiter(const QString& word);
// One output line of record `position` (1-based).
QString outputLine(const ConverterRecordStore& store, int position, const ConverterSettings& settings);
// The output lines of every record in the order the settings ask for.
// `progress` (may be empty) gets the writer's per-line text in the input order.
QStringList outputLines(const ConverterRecordStore& store, const ConverterSettings& settings,
                        const QString& name, const ConverterStatus& progress = {});
// The same lines, each ended by CR LF, in one text form for the whole file.
QByteArray outputText(const ConverterRecordStore& store, const ConverterSettings& settings,
                      const QString& name, const ConverterStatus& progress = {});
// The first record (1-based) whose written ticker or interval a price-file reader would not give
// back as written: a comma, double quote, CR or LF would split or join fields and lines, and blanks
// around it would be dropped. 0 when every record can be written.
int firstUnwritableRecord(const ConverterRecordStore& store, const ConverterSettings& settings);
// The first record (1-based) whose ticker or interval, written by the output layout, is empty: a
// line whose first field is empty loses it, and no price file has a record without either. 0 when
// there is none.
int firstEmptyTickerOrInterval(const ConverterRecordStore& store, const ConverterSettings& settings);
