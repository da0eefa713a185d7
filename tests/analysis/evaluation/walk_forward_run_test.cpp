// A real walk-forward run: "GO ... for one" over a price file with the simple moving-average systems
// on, one run per weekday. Every trade of the log is checked against the price file and the daily
// analysis's decisions, and the accounts against each other.
#include "analysis/control/go_control.h"
#include "analysis/evaluation/back_test.h"
#include "walk_forward_fixture.h"
#include <QDir>
#include <QImage>
#include <cmath>
#include <map>

using namespace walk_forward_test;

namespace {

// Number of weekdays in the price file; the runs cover weekday 301 to weekday 415, so `kDays - 5`
// also sets the end date below.
constexpr int kDays = 420;

// Closes that swing around a slow rise, so the average systems trade now and then.
std::vector<PriceDay> wavyDays() {
    std::vector<PriceDay> days;
    for (int i = 1; i <= kDays; ++i) {
        // Two sine waves of different periods around a rise of 0.03 a day; for i = 1 the close
        // comes to about 107.4.
        const double close = 100 + 8 * std::sin(i / 6.0 + 0.7) + 3 * std::sin(i / 2.3) + 0.03 * i;
        const double open = close - 0.4 * std::sin(i * 1.7);
        // Rounding to cents half-to-even keeps the file's prices exact, so the log's prices can be
        // compared with `price(day)` by equality.
        days.push_back({vb::roundHalfEven(open, 2), vb::roundHalfEven(close, 2)});
    }
    return days;
}

class WalkForwardRun : public WalkForwardTest {
protected:
    WalkForwardRun() : days(wavyDays()) {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        // Maps each file date to its 1-based day, so a date in the historic grid leads back to the
        // following day's prices.
        for (int i = 1; i <= kDays; ++i)
            dayOf[weekday(i)] = i;
        path = data + "/SYM.csv";
        writeAll(path, priceFileOf(days));
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);
        mf->aFileName = "SYM.csv";

        mf->SMAStaticTradingSystemOnOff = 1;
        mf->ManualPredictionDateOnOff = 1; // each run's history ends at its day
        mf->RWFTRealWalkForwardTestOnOff = 1;
        // Starting at weekday 301 leaves 300 days of history before the first analysed day.
        mf->RollBackTestStartDate = weekday(301);
        mf->RollBackTestEndDate = weekday(kDays - 5);
        mf->RWFTStartAccountBalance = 10000;
        // Trading amounts are rounded to 100, which the trading-amount check in the test repeats.
        mf->RWFTOpenPositionTradeAmountRoundingValue = 100;
        mf->RWFTClearAccountBalanceIntervall = "Month";
        mf->RWFTTransferAmountRoundingValue = 10;
        mf->RWFTTransferCostsOut = 1;
        mf->RWFTTransferMinimumAmount = 5;
        mf->RowsToScanForSignalsUserValue = 5;
    }

    // The file's day after `date` (yyyymmdd text), 0 when none.
    int dayAfter(const QString& yyyymmdd) {
        const auto it = dayOf.find(vb::dateFromYyyymmdd(yyyymmdd));
        // The last file day has no next day, so it gives 0, as does a date not in the file.
        return it == dayOf.end() || it->second >= kDays ? 0 : it->second + 1;
    }
    const PriceDay& price(int day) { return days[static_cast<size_t>(day - 1)]; }

    std::vector<PriceDay> days;
    std::map<vb::DateSerial, int> dayOf;
    QString path;
};

TEST_F(WalkForwardRun, TradesEachDecisionAtTheNextOpenAndKeepsTheAccountsConsistent) {
    mainframe::GoForOneMainControl(*mf, path);
    // One calculation message per analysed day: 415 - 301 + 1 = 115 runs.
    EXPECT_EQ(countShown("Real Walk Forward Test calculation ..."), kDays - 5 - 301 + 1);

    // The daily analysis's changes, in order: each opens or closes one trade.
    FlexGrid& historic = se->MSFGHistoricDailyAnalysis;
    std::vector<int> opens, closes;
    std::vector<double> openCloses;
    // Every row after the header is a change of position; a trade enters or leaves at the open of
    // the day after the row's date.
    for (int r = 1; r < historic.rows(); ++r) {
        const int next = dayAfter(cell(historic, r, "Date"));
        if (cell(historic, r, "PositionStatus") == "HoldLongPosition") {
            opens.push_back(next);
            // The deciding day's close is kept because the log sizes the share quantity by it, not
            // by the entry price.
            openCloses.push_back(vb::val(cell(historic, r, "CloseK")));
        } else {
            closes.push_back(next);
        }
    }
    ASSERT_GE(closes.size(), 3u) << "the walk should close a few trades";

    // Running copies of the trading and saving accounts, rebuilt from the log to check its
    // balances row by row.
    double tradingBalance = mf->RWFTStartAccountBalance;
    double saved = 0;
    double gains = 0;
    size_t trade = 0;
    int savingRow = 0;
    std::map<QString, std::pair<int, double>> perSystem;
    for (int r = 1; r <= logRows(); ++r) {
        if (logCell(r, "Trade Type").isEmpty()) {
            // A withdraw row: the saving account gets the same amount on the same date.
            const double amount = logNumber(r, "Transaction Amount");
            tradingBalance -= amount;
            saved += amount;
            ++savingRow;
            EXPECT_NEAR(logNumber(r, "Account Balance"), tradingBalance, 1e-6) << r;
            EXPECT_EQ(cell(se->MSFGRWFTSavingAccount, savingRow, "Date"), logCell(r, "Transaction Date"))
                << r;
            EXPECT_NEAR(vb::val(cell(se->MSFGRWFTSavingAccount, savingRow, "Balance")), saved, 1e-6) << r;
            continue;
        }
        // Trade rows must follow the historic openings one for one and in order.
        ASSERT_LT(trade, opens.size());
        const int entry = opens[trade];
        EXPECT_EQ(logCell(r, "Open Pos Date"), vb::formatDate(weekday(entry), "yyyymmdd")) << r;
        EXPECT_EQ(logNumber(r, "Open Pos Price"), price(entry).open) << r;
        double quantity = 0;
        evaluation::ShareQuantity(quantity, logNumber(r, "Trading Amount"), openCloses[trade]);
        EXPECT_EQ(logNumber(r, "Quantity of Shares"), quantity) << r;
        // The balance is rounded to a whole number, then to a multiple of 100 half-to-even:
        // 10049.6 gives 10050, then 100.5 rounds to 100, so the amount is 10000.
        EXPECT_EQ(logNumber(r, "Trading Amount"),
                  vb::roundHalfEven(vb::roundHalfEven(tradingBalance) / 100) * 100)
            << r;
        // An opening without a later close is the trade still held when the walk ends.
        if (trade < closes.size()) {
            const int exit = closes[trade];
            EXPECT_EQ(logCell(r, "Close Pos Date"), vb::formatDate(weekday(exit), "yyyymmdd")) << r;
            EXPECT_EQ(logNumber(r, "Close Pos Price"), price(exit).open) << r;
            EXPECT_EQ(logCell(r, "Open Pos System"), logCell(r, "Close Pos System"))
                << "locked on its system";
            // Eleven points of commission on each side: 20 shares bought at 41 cost 831, sold at
            // 43 return 849, a gain of 18.
            const double bill = vb::roundHalfEven(quantity * price(entry).open + 11, 2);
            const double gain = vb::roundHalfEven(quantity * price(exit).open - 11 - bill, 2);
            EXPECT_NEAR(logNumber(r, "Transaction Amount"), gain, 1e-9) << r;
            tradingBalance += logNumber(r, "Transaction Amount");
            gains += logNumber(r, "Transaction Amount");
            EXPECT_NEAR(logNumber(r, "Account Balance"), tradingBalance, 1e-6) << r;
            // Count and summed percent per closing system, to be compared with the statistic grid.
            auto& s = perSystem[logCell(r, "Close Pos System")];
            s.first += 1;
            s.second += logNumber(r, "Gain Loss In Procent");
        } else {
            EXPECT_EQ(logCell(r, "Trade Status"), "Trade open");
        }
        ++trade;
    }
    EXPECT_EQ(trade, opens.size());
    EXPECT_GE(savingRow, 1) << "profits of a month move to the saving account";
    // Every withdraw row must have exactly one saving-account row.
    EXPECT_EQ(se->MSFGRWFTSavingAccount.rows() - 1, savingRow);
    // Nothing is lost between the accounts: start + gains = trading + saving.
    EXPECT_NEAR(tradingBalance + saved, mf->RWFTStartAccountBalance + gains, 1e-6);

    FlexGrid& stat = se->MSFGRWFTStatistic;
    EXPECT_EQ(static_cast<size_t>(stat.rows() - 1), perSystem.size());
    for (int r = 1; r < stat.rows(); ++r) {
        const auto& expected = perSystem[cell(stat, r, "SystemName")];
        EXPECT_EQ(vb::val(cell(stat, r, "TradeCounter")), expected.first);
        EXPECT_NEAR(vb::val(cell(stat, r, "Total Gain Loss")), expected.second, 1e-9);
    }

    const QImage& curves = se->ScreenGainLossInProcentRWFT.image();
    bool drawn = false;
    // A pixel that differs from the top-left corner shows that at least one curve was drawn.
    for (int y = 0; y < curves.height() && !drawn; ++y)
        for (int x = 0; x < curves.width() && !drawn; ++x)
            drawn = curves.pixel(x, y) != curves.pixel(0, 0);
    EXPECT_TRUE(drawn) << "the account curves";
}

} // namespace
