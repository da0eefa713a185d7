#include "analysis/evaluation/quick_fact_sheet.h"
#include "analysis/evaluation/grid_header.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/grid_files.h"
#include "platform/flex_grid.h"
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <optional>
#include <utility>

namespace evaluation {

const QStringList& factSheetLabels() {
    static const QStringList labels = {
        "Quick Fact Sheet - Performance",
        "Trading System Software",
        "Model Name",
        "Ticker",
        "Model trading technique",
        "Test Date",
        "Data requirements",
        "Data intervall requirements",
        "Total trades",
        "Estimated Total time available",
        "Total time in market",
        "Total time in market in procent",
        "Average duration of trades",
        "Standart deviation of duration of trades",
        "Total winning trades",
        "Total loosing trades",
        "Total even trades",
        "% of winning trades",
        "% of loosing trades",
        "% of even trades",
        "Total % gain",
        "Total % loss",
        "Average % return per trade",
        "Average % return per winning trade",
        "Average % return per loosing trade",
        "Maximum % gain",
        "Maximum % loose",
        "Total gain loss in points",
        "Total commission in points",
        "Commission in procent of TGLIP",
        "Standart deviation of all trades",
        "Profit stop technique",
        "Stopp loss technique",
        "Global Inaktivity Exit In Periodes",
        "Global Profit Stop In Procent",
        "Global Stopp Loss In Procent",
        "Real time tracking record",
        "Remarks",
        "Inital trading capital",
        "Ending trading capital",
        "Ending buy and hold capital",
        "Withdrawing intervall",
        "Money management Strategy",
        "Real Walk Forward Test Time Window Start",
        "Real Walk Forward Test Time Window End",
        "Open first trade date",
        "Close last trade date",
    };
    return labels;
}

FactSheetInputs factSheetInputs(const QuintaroAnalysis& mf) {
    FactSheetInputs in;
    in.modelName = mf.RWFTModelName;
    in.ticker = mf.TickerName;
    in.testDate = vb::now();
    in.windowStart = mf.RollBackTestStartDate;
    in.windowEnd = mf.RollBackTestEndDate;
    in.startAccountBalance = mf.RWFTStartAccountBalance;
    in.clearAccountBalanceInterval = mf.RWFTClearAccountBalanceIntervall;
    in.inactivityExit = mf.GlobalInaktivityExitInPeriodes;
    in.profitStop = mf.GlobalProfitStopInProcent;
    in.stopLoss = mf.GlobalStoppLossInProcent;
    in.openDateFormat = mf.RWFTOpenPositionDateFormat;
    in.closeDateFormat = mf.RWFTClosePositionDateFormat;
    return in;
}

void HeaderMSFGGenerelStatistic(FlexGrid& sheet, const QFontMetrics* metrics,
                                const std::function<void(const QString&)>& message) {
    message(QStringLiteral("Header for MSFGRWFTGenerel Statistic calculation ..."));
    sheet.beginUpdate();
    sheet.clear();
    evaluator::applyHeaderDefinition(sheet, evaluator::headerDefinition({{"Label", 76}, {"Value", 77}}),
                                     metrics);
    sheet.setRows(50);
    int row = 0;
    for (const QString& label : factSheetLabels())
        GridCellWriter(sheet, ++row, 0, label, 0, 7);
    sheet.endUpdate();
    message(QStringLiteral("Header for MSFGRWFTGenerel Statistic calculation, completed"));
}

void FindGridRowByLabel(FlexGrid& sheet, const QString& label, double column, double& row) {
    const int col = static_cast<int>(column);
    for (int r = 0; r < sheet.rows(); ++r) {
        sheet.setRow(r);
        sheet.setCol(col);
        if (sheet.text(r, col) == label) {
            row = sheet.row();
            return;
        }
    }
}

QString currencyText(double value, int decimals) {
    const QLocale locale = QLocale::system();
    return locale.toCurrencyString(value, locale.currencySymbol(), decimals);
}

namespace {

// A cell's number as the user's regional settings read it; the log's own "." form is read first.
double regionalNumber(const QString& text) {
    bool ok = false;
    const double plain = vb::toNumber(text, &ok);
    if (ok) return plain;
    const double regional = QLocale::system().toDouble(text.trimmed(), &ok);
    return ok ? regional : 0;
}

// A log date in the form the log's date setting writes; none when the text is in another form.
// (Reading other forms as well would take 01/02/2020 written month first for 1 February.)
std::optional<double> logDay(const QString& text, const QString& format) {
    bool ok = false;
    const vb::DateSerial date = vb::dateFromPattern(text, format, &ok);
    if (!ok) return std::nullopt;
    return std::trunc(date);
}

// The trade log read by its header texts; a column the log lacks reads as empty cells.
class TradeLogReader {
public:
    explicit TradeLogReader(FlexGrid& log) : log_(log) {}
    int rows() const { return log_.rows(); }
    QString cell(int row, const char* header) const {
        const int col = log_.findColumnByHeader(QString::fromLatin1(header));
        return col < 0 || !log_.contains(row, col) ? QString() : log_.text(row, col);
    }
    bool closedTrade(int row) const { return cell(row, "Trade Status") == QLatin1String("Trade closed"); }

private:
    FlexGrid& log_;
};

// The sheet's figures. N counts every log row below the header and is the divisor of every
// share and average per trade.
struct Figures {
    double N = 0, D = 0, M = 0;
    // Set when a date of the log is not in the settings' form, or reads in it as a day that cannot
    // be the trade's: the time in market is not known.
    QString datesNotCounted;
    double W = 0, L = 0, E = 0, SW = 0, SL = 0, SC = 0;
    double highest = -999999999, lowest = 999999999;
    double P = 0, C = 0;
};

QString unreadableDateText(int row, const QString& header, const QString& text, const QString& format) {
    return "Not worked out: the " + header + " \"" + text + "\" of log row " + QString::number(row) +
           " is not in the form " + format + " of the settings.";
}

// The settings' date forms, as the texts below name them.
QString settingsForms(const FactSheetInputs& in) {
    return in.openDateFormat == in.closeDateFormat
               ? "the form " + in.openDateFormat
               : "the forms " + in.openDateFormat + " and " + in.closeDateFormat;
}

// A log row's two dates and where they stand.
struct LogDate {
    int row = 0;
    const char* header = "";
    QString text;
};

QString earlierDateText(const LogDate& earlier, const LogDate& later, const FactSheetInputs& in) {
    const QString of = earlier.row == later.row ? QStringLiteral("its") : "the";
    QString text = "Not worked out: the " + QString::fromLatin1(earlier.header) + " \"" + earlier.text +
                   "\" of log row " + QString::number(earlier.row) + " is before " + of + " " +
                   QString::fromLatin1(later.header) + " \"" + later.text + "\"";
    if (earlier.row != later.row) text += " of log row " + QString::number(later.row);
    return text + ", read in " + settingsForms(in) + " of the settings.";
}

Figures figuresOf(const TradeLogReader& log, const FactSheetInputs& in) {
    Figures f;
    const int R = log.rows();
    f.N = R - 1;
    f.D = std::trunc(in.windowEnd) - std::trunc(in.windowStart);
    // The last log row never counts in the time in market (an open trade, as a rule). Rows
    // without two dates (withdraw rows) add nothing; one date not in the settings' form (a log
    // written or imported under other settings) leaves the time in market unknown. So do dates
    // that read in that form but cannot be meant so: a trade closed before it opened, or opened
    // before the trade before it closed, as the one position the log books allows neither (a log
    // dated day first and read month first, as a rule).
    std::optional<std::pair<double, LogDate>> lastClose;
    for (int r = 1; r <= R - 2 && f.datesNotCounted.isEmpty(); ++r) {
        std::optional<double> days[2];
        LogDate dates[2];
        const std::pair<const char*, const QString*> cells[] = {{"Open Pos Date", &in.openDateFormat},
                                                                {"Close Pos Date", &in.closeDateFormat}};
        for (size_t i = 0; i < 2; ++i) {
            const QString text = log.cell(r, cells[i].first);
            dates[i] = {r, cells[i].first, text};
            if (text.trimmed().isEmpty()) continue;
            days[i] = logDay(text, *cells[i].second);
            if (!days[i] && f.datesNotCounted.isEmpty())
                f.datesNotCounted =
                    unreadableDateText(r, QString::fromLatin1(cells[i].first), text, *cells[i].second);
        }
        if (!f.datesNotCounted.isEmpty()) break;
        if (days[0] && lastClose && *days[0] < lastClose->first) {
            f.datesNotCounted = earlierDateText(dates[0], lastClose->second, in);
        } else if (days[0] && days[1] && *days[1] < *days[0]) {
            f.datesNotCounted = earlierDateText(dates[1], dates[0], in);
        } else if (days[0] && days[1]) {
            f.M += *days[1] - *days[0];
        }
        if (days[1]) lastClose = std::pair(*days[1], dates[1]);
    }
    for (int r = 1; r < R; ++r) {
        // Rows that are no closed trade take part in the extremes with 0.
        double g = 0;
        if (log.closedTrade(r)) {
            g = vb::val(log.cell(r, "Gain Loss In Procent"));
            if (g > 0) {
                ++f.W;
                f.SW += g;
            } else if (g < 0) {
                ++f.L;
                f.SL += g;
            } else {
                ++f.E;
            }
            f.SC += g;
        }
        if (g > f.highest) f.highest = g;
        if (g < f.lowest) f.lowest = g;
        f.P += vb::val(log.cell(r, "Gain Loss In Points"));
        // A row without an entry commission (a withdraw row) adds none.
        f.C += 2 * regionalNumber(log.cell(r, "Entry Comission in Pts"));
    }
    return f;
}

} // namespace

void calculateQuickFactSheet(FlexGrid& sheet, FlexGrid& logGrid, const FactSheetInputs& in) {
    const TradeLogReader log(logGrid);
    const Figures f = figuresOf(log, in);
    const int R = log.rows();
    const auto put = [&sheet](const char* label, const QString& value) {
        double row = 0;
        FindGridRowByLabel(sheet, QString::fromLatin1(label), 0, row);
        if (row > 0) GridCellWriter(sheet, static_cast<int>(row), 1, value, 0, 7);
    };
    const auto share = [](double part, double whole) {
        return vb::str(vb::roundHalfEven(part / (whole / 100), 2));
    };
    const auto round2 = [](double v) { return vb::str(vb::roundHalfEven(v, 2)); };

    put("Quick Fact Sheet - Performance", "Real walk forward test");
    put("Trading System Software", "Quintaro");
    put("Model Name", in.modelName);
    put("Ticker", in.ticker);
    put("Model trading technique", "Quantum analysis based on technical indicators. "
                                   "Generic programming is used to discover new systems.");
    put("Test Date", vb::dateText(in.testDate));
    put("Data requirements", "Date, Open, High, Low, Close, Volume.");
    put("Data intervall requirements", "Daily intervall, End of day data.");
    put("Total trades", vb::str(f.N));
    put("Estimated Total time available", vb::str(f.D));
    if (!f.datesNotCounted.isEmpty()) {
        // No figure from dates read wrongly; the two that follow from it go with it.
        put("Total time in market", f.datesNotCounted);
        put("Total time in market in procent", QString());
        put("Average duration of trades", QString());
    } else {
        put("Total time in market", vb::cstr(f.M));
        if (f.D != 0)
            put("Total time in market in procent", vb::str(vb::roundHalfEven(f.M / (f.D / 100), 1)));
        if (f.N != 0) put("Average duration of trades", vb::cstr(vb::roundHalfEven(f.M / f.N, 0)));
    }
    put("Total winning trades", vb::str(f.W));
    put("Total loosing trades", vb::str(f.L));
    put("Total even trades", vb::str(f.E));
    if (f.N != 0) {
        put("% of winning trades", share(f.W, f.N));
        put("% of loosing trades", share(f.L, f.N));
        put("% of even trades", share(f.E, f.N));
    }
    put("Total % gain", round2(f.SW));
    put("Total % loss", round2(f.SL));
    if (f.N != 0) put("Average % return per trade", round2(f.SC / f.N));
    if (f.W != 0) put("Average % return per winning trade", round2(f.SW / f.W));
    if (f.L != 0) put("Average % return per loosing trade", round2(f.SL / f.L));
    put("Maximum % gain", vb::cstr(f.highest));
    put("Maximum % loose", vb::cstr(f.lowest));
    put("Total gain loss in points", currencyText(f.P, 2));
    put("Total commission in points", currencyText(f.C, 2));
    if (f.P != 0) put("Commission in procent of TGLIP", vb::cstr(vb::roundHalfEven(f.C / (f.P / 100), 2)));
    put("Profit stop technique", "Depending on the selected trading system, choosen by the model.");
    put("Stopp loss technique",
        "Depending on the selected trading system, choosen by the model. "
        "Maximum stop loss value is around -6.5% of invested capital. "
        "Most stop loss are set between -1% to -3% of invested capital. "
        "However, if global Profit Stops and Stop losses are set on, the values above might be overrided. "
        "All profit stops and stop losses are executed only on opening prices,no intrady day activity "
        "neccessary.");
    put("Global Inaktivity Exit In Periodes", vb::cstr(in.inactivityExit));
    put("Global Profit Stop In Procent", vb::cstr(in.profitStop));
    put("Global Stopp Loss In Procent", vb::cstr(in.stopLoss));
    put("Real time tracking record", "No real time tracking record exists. However paper tracking"
                                     "record exists, see real walk forward description.");
    put("Remarks", "All trades are net. A 11 point transaction fee per transaction"
                   "is deducted for each trade (Round Trip 22 Points). "
                   "No negative or positve slippage was assumed. "
                   "Trades are based on ETF SPY. "
                   "Signals are based on ETF SPY. "
                   "All trades are out of sample (RWFT).");
    put("Inital trading capital", currencyText(in.startAccountBalance, 2));

    // The ending capitals stand in the second-to-last log row: the last one is the open trade, as a
    // rule. A log of fewer than two rows has none.
    const auto ending = [&](const char* header) {
        return R >= 3 ? currencyText(regionalNumber(log.cell(R - 2, header)), 0) : QString();
    };
    QString lastClose;
    for (int r = R - 1; r >= 1; --r) {
        if (log.closedTrade(r)) {
            lastClose = log.cell(r, "Close Pos Date");
            break;
        }
    }
    put("Ending trading capital", ending("Account Balance"));
    put("Ending buy and hold capital", ending("Buy and Hold Account Balance"));
    put("Withdrawing intervall", in.clearAccountBalanceInterval);
    put("Money management Strategy", "Capital is 100% invested for all trades."
                                     "Gains or losses are re-invested in the trading capital");
    put("Real Walk Forward Test Time Window Start", vb::dateText(in.windowStart));
    put("Real Walk Forward Test Time Window End", vb::dateText(in.windowEnd));
    put("Open first trade date", R >= 2 ? log.cell(1, "Open Pos Date") : QString());
    put("Close last trade date", lastClose);
}

} // namespace evaluation
