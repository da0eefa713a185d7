/*
 * Reads the index series matched to the loaded price file, correlates its closes with the price
 * closes, and keeps the ticker info table and the model prediction series.
 * IndexCorrelationMainControl drives the path. IndexDataFileReader finds the symbol through the
 * ticker rows and builds its path with indexDataFilePath, then parses each line into days from 1
 * on in ModelResearchData; CorrelationCoefficientCalculation reads those closes. A failure is
 * either reported with refuse or only raises NoIndexData, and in both cases the correlation is
 * skipped. The prediction helpers divide per-day sums, keeping the plain sum where there is
 * nothing to divide by.
 */
#include "analysis/families/research/research_model_table.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace families::research {

namespace {

const QString& tickerCell(const QuintaroAnalysis& mf, int64_t row, int column) {
    static const QString empty;
    // Rows outside the table give one shared empty text instead of reading past the end; the
    // column is 1-based.
    if (row < 0 || row >= static_cast<int64_t>(mf.TickerInfoTable.size())) return empty;
    return mf.TickerInfoTable[static_cast<size_t>(row)][static_cast<size_t>(column - 1)];
}

// The rows a loop from 1 to TickerInfoRowCount visits, kept inside the table.
int64_t tickerRowsHeld(const QuintaroAnalysis& mf) {
    // Example: a count of 12.7 with a table of 10 rows gives 9, the last row index; a count of 0
    // or below gives 0, so the 1-based loops visit no row. The 1e15 cap keeps the conversion to
    // int64 in range.
    const double count = std::floor(mf.TickerInfoRowCount);
    const auto held = static_cast<int64_t>(mf.TickerInfoTable.size()) - 1;
    return std::clamp<int64_t>(count > 0 ? static_cast<int64_t>(std::min(count, 1e15)) : 0, 0,
                               std::max<int64_t>(held, 0));
}

bool isBareSymbol(const QString& symbol) {
    // Only letters, digits and . ^ - _ pass, with no "..", so the symbol cannot hold a path
    // separator or climb out of the data folder once it becomes a file name.
    if (symbol.isEmpty() || symbol.contains(QLatin1String(".."))) return false;
    for (QChar c : symbol) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'.' || u == u'^' || u == u'-' || u == u'_';
        if (!ok) return false;
    }
    return true;
}

struct IndexDay {
    double date = 0, open = 0, high = 0, low = 0, close = 0, volume = 0;
};

// Date, four prices and the rest of the line; false when the line has fewer than five separators
// or a field is no date or number.
bool parseIndexLine(const QString& line, IndexDay& day, bool& dateOk) {
    dateOk = false;
    QString fields[5];
    qsizetype from = 0;
    // Each of the five fields must end at a comma or semicolon; reaching the line's end first,
    // even after the fifth field, fails the line, so a valid line has at least five separators.
    for (int f = 0; f < 5; ++f) {
        qsizetype at = from;
        while (at < line.size() && line[at] != u',' && line[at] != u';')
            ++at;
        fields[f] = line.mid(from, at - from);
        // The date is tried first so the caller can tell a header (unreadable date) from a bad
        // price line.
        if (f == 0) {
            day.date = vb::dateValue(fields[0], &dateOk);
            if (!dateOk) return false;
        }
        if (at >= line.size()) return false;
        from = at + 1;
    }
    double* prices[] = {&day.open, &day.high, &day.low, &day.close};
    for (int f = 1; f < 5; ++f) {
        bool ok = false;
        *prices[f - 1] = vb::toNumber(fields[f], &ok);
        if (!ok) return false;
    }
    // Whatever follows the fifth separator is the volume; a rest that reads as 0 becomes 1.
    day.volume = vb::val(line.mid(from));
    if (day.volume == 0) day.volume = 1;
    return true;
}

void clearIndexSeries(ModelResearchData& data) {
    for (std::vector<double>* s : {&data.IndexDatumK, &data.IndexOpenK, &data.IndexHighK, &data.IndexLowK,
                                   &data.IndexCloseK, &data.IndexVolumeK})
        std::fill(s->begin(), s->end(), 0.0);
    data.IndexDaysRead = 0;
}

} // namespace

QString indexDataFilePath(QuintaroAnalysis& mf, const QString& symbol) {
    if (!isBareSymbol(symbol)) {
        refuse(mf, QStringLiteral("Index symbol refused, it is no plain file name : ") + symbol);
        return {};
    }
    QString folder = mf.HistoricDataFolderVSQT;
    // An empty folder leaves a bare relative file name.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    return folder + symbol + QStringLiteral(".csv");
}

void IndexDataFileReader(QuintaroAnalysis& mf, ModelResearchData& data, bool& NoIndexData) {
    const QString& name = mf.aFileName;
    // The price file's name without its last four characters, upper-cased, is matched against
    // column 2 of the ticker rows; the first matching row's column 8 is the index symbol.
    const QString key = name.left(std::max<qsizetype>(name.size() - 4, 0)).toUpper();
    QString symbol;
    bool found = false;
    const int64_t rows = tickerRowsHeld(mf);
    for (int64_t row = 1; row <= rows && !found; ++row) {
        if (tickerCell(mf, row, 2).toUpper() != key) continue;
        symbol = tickerCell(mf, row, 8);
        found = true;
    }
    // No matching row or an unfilled symbol only raises NoIndexData, without a message.
    if (!found || symbol.isEmpty() || symbol == QLatin1String("Enter Data")) {
        NoIndexData = true;
        return;
    }
    const QString path = indexDataFilePath(mf, symbol);
    QStringList lines;
    const platform::FileRead read =
        path.isEmpty() ? platform::FileRead{}
                       : platform::readLines(path, lines, platform::priceFileLimit(kIndexSeriesSize));
    // A refused symbol leaves the path empty and has already been reported, so it only raises
    // NoIndexData; a failed read leaves the series of any earlier read as they were.
    if (!read) {
        if (!path.isEmpty()) {
            refuse(mf, read.tooLarge() ? read.refusal
                                       : QStringLiteral("Index data file missing or unreadable : ") + path);
        }
        NoIndexData = true;
        return;
    }
    // Cleared only once a file was read, so a parse failure below leaves the series all zero.
    clearIndexSeries(data);
    int day = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty()) continue;
        IndexDay d;
        bool dateOk = false;
        if (!parseIndexLine(line, d, dateOk)) {
            // Only the very first line may be skipped, and only when its date is unreadable; any
            // other bad line clears what was read and aborts. Blank lines never become days but
            // still count in the reported 1-based line number.
            if (day == 0 && !dateOk && n == 0) continue; // a header line
            refuse(mf, QStringLiteral("Index data file line") + vb::str(static_cast<double>(n + 1)) +
                           QStringLiteral(" unreadable : ") + path);
            clearIndexSeries(data);
            NoIndexData = true;
            return;
        }
        // Days are stored from index 1, so index kIndexSeriesSize - 1 is the last one filled; the
        // days read so far are kept.
        if (day + 1 >= kIndexSeriesSize) {
            refuse(mf, QStringLiteral("Index data file holds more than 25000 days, the rest is not read : ") +
                           path);
            break;
        }
        ++day;
        const auto i = static_cast<size_t>(day);
        data.IndexDatumK[i] = d.date;
        data.IndexOpenK[i] = d.open;
        data.IndexHighK[i] = d.high;
        data.IndexLowK[i] = d.low;
        data.IndexCloseK[i] = d.close;
        data.IndexVolumeK[i] = d.volume;
    }
    data.IndexDaysRead = day;
    if (day == 0) {
        refuse(mf, QStringLiteral("Index data file holds no day : ") + path);
        NoIndexData = true;
    }
}

void IndexCorrelationMainControl(QuintaroAnalysis& mf, ModelResearchData& data) {
    if (mf.IndexCorrelationCoefficientOnOff == 0) return;
    bool NoIndexData = false;
    IndexDataFileReader(mf, data, NoIndexData);
    if (NoIndexData) return;
    // The correlation window ends at day PeriodenCounter, so the index days must reach that far.
    if (data.IndexDaysRead < mf.PeriodenCounter) {
        refuse(mf, QStringLiteral("Index data file holds fewer days than the price file, no correlation"));
        return;
    }
    CorrelationCoefficientCalculation(mf, data, mf.CloseK, data.IndexCloseK, 21);
}

void CorrelationCoefficientCalculation(QuintaroAnalysis& mf, ModelResearchData& data,
                                       std::span<const double> SeriesA, std::span<const double> SeriesB,
                                       double Span) {
    mf.Message(QStringLiteral("Correlation Coefficient calculation ..."));
    data.IndexCorrelationCoefficient = 0;
    const double N = std::floor(mf.PeriodenCounter);
    const double held = static_cast<double>(std::min(SeriesA.size(), SeriesB.size())) - 1;
    const double last = std::min(N, held);
    // The window is the last floor(Span) days up to N, cut at the shorter series. Example: N 100
    // and Span 21 give days 80 to 100, 21 days; when N - Span + 1 passes last, first becomes last
    // + 1 and no day is summed.
    const double first = std::clamp(N - std::floor(Span) + 1, 1.0, std::max(last + 1, 1.0));
    CentralCalculation& cc = mf.calculation();
    double n = 0, Sa = 0, Saa = 0, Sb = 0, Sbb = 0, Sab = 0;
    for (auto x = static_cast<int64_t>(first); x <= static_cast<int64_t>(last); ++x) {
        const auto i = static_cast<size_t>(x);
        const double a = SeriesA[i], b = SeriesB[i];
        cc.ADD(n, 1);
        cc.ADD(Sa, a);
        cc.ADD(Saa, a * a);
        cc.ADD(Sb, b);
        cc.ADD(Sbb, b * b);
        cc.ADD(Sab, a * b);
    }
    // r = (Sab - Sa·Sb/n) / sqrt((Saa - Sa²/n)(Sbb - Sb²/n)). With no day, a constant series
    // (product 0) or an overflowing product, the coefficient stays 0 and the division error
    // message is shown.
    const double product = n > 0 ? (Saa - Sa * Sa / n) * (Sbb - Sb * Sb / n) : 0;
    if (n > 0 && product > 0 && std::isfinite(product)) {
        const double Numerator = Sab - Sa * Sb / n;
        data.IndexCorrelationCoefficient = Numerator / std::sqrt(product);
    } else {
        mf.Message(QStringLiteral(
            "Correlation Coefficient calculation, division error, calculation failed, check data"));
    }
    mf.Message(QStringLiteral("Correlation Coefficient calculation, completed"));
}

void NewModelMainControl(QuintaroAnalysis& mf) {
    // At the last row no row is added; otherwise the count grows by one and the company
    // description index points at the new row.
    if (mf.TickerInfoRowCount >= mainframe::kTickerInfoLastRow) {
        refuse(mf, QStringLiteral("Ticker info table full, no new row"));
        return;
    }
    mf.calculation().ADD(mf.TickerInfoRowCount, 1);
    mf.CompanyDescriptionIndex = static_cast<int16_t>(vb::toWhole(mf.TickerInfoRowCount));
}

void TickerInfoTableExport(QuintaroAnalysis& mf, const QString& FilePath) {
    // Fewer than 100 rows export nothing, without a message.
    if (mf.TickerInfoRowCount < 100) return;
    const double count = std::min(std::floor(mf.TickerInfoRowCount), 1e15);
    QStringList lines;
    for (int64_t row = 1; row <= static_cast<int64_t>(count); ++row) {
        QString line = tickerCell(mf, row, 1);
        // Commas inside cells from column 2 on are removed so each row keeps one field per column;
        // column 1 is written as it stands. Rows past the table come out as empty fields, as
        // tickerCell gives the empty text for them.
        for (int c = 2; c <= mainframe::kTickerInfoColumns; ++c)
            line += u',' + QString(tickerCell(mf, row, c)).remove(u',');
        lines << line;
    }
    writeStudyFile(mf, FilePath, lines);
}

void SingleModelPredictionValuesCalculator(QuintaroAnalysis& mf, std::span<double> Out,
                                           const PredictionTable& Values, const PredictionTable& Weights) {
    mf.Message(QStringLiteral("Singel Model Prediction Values Calculator"));
    const int64_t last = std::min<int64_t>(
        {mf.PredictionTime, static_cast<int64_t>(Out.size()) - 1, Values.lastT(), Weights.lastT()});
    for (int64_t t = 1; t <= last; ++t) {
        double SumV = 0, SumW = 0;
        // k runs from -10 to 10 in steps of 0.1 and vb::toWhole turns it into a row, so each row
        // is met by several k and its value and weight are added once per meeting; rows with
        // weight 0 add nothing.
        countedLoop(-10, 10, 0.1, [&](double k) {
            const int64_t row = vb::toWhole(k);
            if (Weights.value(row, t) != 0) {
                mf.calculation().ADD(SumV, Values.value(row, t));
                mf.calculation().ADD(SumW, Weights.value(row, t));
            }
            return true;
        });
        // Out(t) = SumV / SumW, or SumV when no weight was added.
        SafeDivide(Out[static_cast<size_t>(t)], SumV, SumW);
    }
}

void PredictionValueAveraging(QuintaroAnalysis& mf, ModelResearchData& data) {
    std::fill(data.ModelPredictionAverage.begin(), data.ModelPredictionAverage.end(), 0.0);
    // Example: N 500 and PredictionTime 20 fill days 1 to 520, capped at the index series' last
    // day.
    const double last = std::min(std::floor(mf.PeriodenCounter) + mf.PredictionTime,
                                 static_cast<double>(kIndexSeriesSize - 1));
    for (int64_t i = 1; i <= static_cast<int64_t>(last); ++i) {
        const auto x = static_cast<size_t>(i);
        const double count = data.ModelPredictionCount[x];
        data.ModelPredictionAverage[x] =
            count >= 1 ? data.ModelPredictionSum[x] / count : data.ModelPredictionSum[x];
    }
}

void NoSignalTodayReset(QuintaroAnalysis& mf, ModelResearchData& data) {
    data.SignalFoundTodayCount = 0;
    mf.TodaySignalDatum = QStringLiteral("No Signal Today");
    // TodaySignalTextCount grows by the number of filled entries from index 1 up to the first
    // empty one; entry 0 is not looked at, and the count is not reset first.
    for (int j = 1; j < kTodaySignalTextEntries; ++j) {
        if (data.TodaySignalTextList[static_cast<size_t>(j)].isEmpty()) break;
        mf.calculation().ADD(data.TodaySignalTextCount, 1);
    }
}

void SafeDivide(double& Result, double Dividend, double Divisor) {
    // A zero divisor leaves the dividend as the result, so 5 divided by 0 gives 5.
    Result = Dividend;
    if (Divisor != 0) Result = Dividend / Divisor;
}

} // namespace families::research
