/*
 * Walks a trader through opening and closing long and short positions and booking the matching
 * cash, checking the computed totals, gain figures, running balances and the bytes written to
 * disk. Openings and closings go through the fixture's openPosition and closePosition, which press
 * New, fill the boxes, press the "C" calculate button and tick the confirmation. That tick books
 * into both logs and writes the files. A refusal is proven by an unticked box with its
 * not-confirmed caption, a message, a beep and unchanged file bytes. Position numbers address rows
 * of the position log, and a booking lands in its position's account whatever the cash tab shows.
 */
#include "portfolio_journal_fixture.h"
#include "viewers/portfolio/journal_files.h"

using namespace portfolio;

// Runs one account from creation through a deposit and a long trade opened and closed, then a
// restart that must bring back the folder, the account and both logs unchanged.
TEST_F(PortfolioJournalTest, ATraderBooksAnAccountAndFindsItAllAgainAfterARestart) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    // Creating the account writes its logs, so the export message shows and both account boxes
    // name it.
    EXPECT_EQ(j().lblUserMessageVSP, "Export grid data, completed");
    EXPECT_EQ(j().cboSelectAccountNameAccount.text, "Alpha");
    EXPECT_EQ(j().txtSelectAccountNamePosition.text, "Alpha");

    bookCash("20240102", "10000", "Start capital");
    openPosition("Alpha", "MSFT", kLongTrade, "100", "20240103", "10", "11");
    // 100 shares at 10 plus the entry commission 11 give the open cost 100×10+11 = 1011; the
    // number box shows " 1" with a leading space, while the grid cell holds "1".
    EXPECT_EQ(j().txtPositionTotalOpenCost.text, "1011");
    EXPECT_EQ(j().txtPositionNumber.text, " 1");
    EXPECT_EQ(j().chkConfirmOpenPosition.caption, kConfirmed);
    const FlexGrid& pos = j().MSFGPositionLog;
    EXPECT_EQ(pos.text(1, PosNumber), "1");
    // A fresh position is not close-confirmed and has zero gain in points and in percent.
    EXPECT_EQ(pos.text(1, PosCloseConfirmed), kNotConfirmed);
    EXPECT_EQ(pos.text(1, PosGainLossPoints), "0");
    EXPECT_EQ(pos.text(1, PosGainLossPercent), "0");

    closePosition(1, "20240110", "12", "11");
    // The close amount is shares times close price less the exit commission: 100×12−11 = 1189.
    EXPECT_EQ(j().txtPositionTotalCloseAmount.text, "1189");
    EXPECT_EQ(j().chkConfirmClosePosition.caption, kConfirmed);
    // Gain points are close amount minus open cost, 1189−1011 = 178, and the percent 178/1011×100
    // = 17.606… shows as 17.61.
    EXPECT_EQ(row(pos, 1), QStringList({"1", "Alpha", "MSFT", "Long Trade", "100", "20240103", "10", "11",
                                        "1011", "Confirmed", "20240110", "12", "11", "1189", "Confirmed",
                                        "178", "17.61", "Trade remarks"}));

    // Worked by hand: 10000, less the open cost 1011, plus the close amount 1189.
    const FlexGrid& cash = j().MSFGAccountLog;
    EXPECT_EQ(row(cash, 1), QStringList({"20240102", "10000", "10000", "Start capital"}));
    EXPECT_EQ(row(cash, 2), QStringList({"20240103", "-1011", "8989", "Long Position Opened"}));
    EXPECT_EQ(row(cash, 3), QStringList({"20240110", "1189", "10178", "Long Position Closed"}));
    EXPECT_EQ(j().cashLogAccount(), "Alpha");
    // The saved cash log holds the header, the three entries and one trailing empty row, each line
    // ending in a <CR> field and CRLF.
    EXPECT_EQ(readAll(saved("Alpha Account.acc")),
              QByteArray("Date,Amount,Balance,Remarks,<CR>\r\n"
                         "20240102,10000,10000,Start capital,<CR>\r\n"
                         "20240103,-1011,8989,Long Position Opened,<CR>\r\n"
                         "20240110,1189,10178,Long Position Closed,<CR>\r\n"
                         ",,,,<CR>\r\n"));
    // Snapshots of every grid row, header included, to compare after the restart.
    const std::vector<QStringList> positionsBefore = rows(pos);
    const std::vector<QStringList> cashBefore = rows(cash);

    // The program starts again: the saving folder, the account and both logs are found as they were.
    start();
    EXPECT_EQ(j().lblUserMessageVSP, "User settings reading from file completed");
    EXPECT_EQ(j().txtPortfoliosSavingPath.text, savingFolder());
    EXPECT_EQ(j().flbAccounts.names(), QStringList({"Alpha.csv"}));
    EXPECT_EQ(j().cboSelectAccountNameAccount.items, QStringList({"Alpha"}));
    // After a restart the account list is filled but the combo shows nothing, so the logs load
    // only once the account is chosen; the choice also sets the position tab's box.
    EXPECT_EQ(j().cboSelectAccountNameAccount.text, "");
    j().cboSelectAccountNameAccount.text = "Alpha";
    j().cboSelectAccountNameAccount_Click();
    EXPECT_EQ(j().txtSelectAccountNamePosition.text, "Alpha");
    EXPECT_EQ(rows(j().MSFGPositionLog), positionsBefore);
    EXPECT_EQ(rows(j().MSFGAccountLog), cashBefore);

    // The profile comes back into the profile boxes.
    j().flbAccounts.setListIndex(0);
    j().LoadAccountProfile();
    EXPECT_EQ(j().txtAccountName.text, "Alpha");
    // The start capital and the entry commission come back as numbers with a leading space.
    EXPECT_EQ(j().txtAccountStartCapital.text, " 10000");
    EXPECT_EQ(j().txtEntryCommissionPerTrade.text, " 11");
}

// A short trade credits the open cost and debits the close amount: 100×9−11 = 889 to close, gain
// points 1011−889 = 122, and 122/1011×100 = 12.067… shown as 12.07. The balance after both is
// 1011−889 = 122.
TEST_F(PortfolioJournalTest, AShortPositionBooksItsCashTheOtherWayRound) {
    start();
    chooseSavingFolder();
    createAccount("Beta");
    openPosition("Beta", "IBM", kShortTrade, "100", "20240103", "10", "11");
    closePosition(1, "20240105", "9", "11");
    EXPECT_EQ(j().txtPositionTotalCloseAmount.text, "889");
    EXPECT_EQ(j().MSFGPositionLog.text(1, PosGainLossPoints), "122");
    EXPECT_EQ(j().MSFGPositionLog.text(1, PosGainLossPercent), "12.07");
    EXPECT_EQ(column(j().MSFGAccountLog, CashAmount).mid(0, 2), QStringList({"1011", "-889"}));
    EXPECT_EQ(column(j().MSFGAccountLog, CashRemarks).mid(0, 2),
              QStringList({"Short Position Opened", "Short Position Closed"}));
    EXPECT_EQ(j().MSFGAccountLog.text(2, CashBalance), "122");
}

TEST_F(PortfolioJournalTest, PositionsAreNumberedAfterTheLastAndTheGridGrowsByOne) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    for (int i = 1; i <= 5; ++i)
        openPosition("Alpha", QString("T%1").arg(i), kLongTrade, "1", "20240101", "1", "0");
    // Five openings get the numbers 1 to 5 and leave six rows, the header plus one per position,
    // with no spare empty row.
    EXPECT_EQ(column(j().MSFGPositionLog, PosNumber), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(j().MSFGPositionLog.rows(), 6);
    // A position number typed over a taken row opens nothing.
    j().cmdNewPositionDefaults_Click();
    j().txtPositionNumber.text = "2";
    j().txtSelectAccountNamePosition.text = "Alpha";
    j().txtPositionsTypeOfTransaction.text = kLongTrade;
    j().txtPositionsTypeOfTransaction_Click();
    for (TextBox* box : {&j().txtPositionNumberOfShares, &j().txtPositionOpenPricePerShare,
                         &j().txtPositionEntryCommission, &j().txtPositionTotalOpenCost})
        box->text = "1";
    const QByteArray before = readAll(saved("Alpha Positions.pos"));
    // Number 2 names a taken row, so the confirmation unticks itself with the not-confirmed
    // caption, T2 stays in row 2 and the file is unchanged.
    j().setOpenPositionTicked(true);
    EXPECT_FALSE(j().chkConfirmOpenPosition.ticked);
    EXPECT_EQ(j().chkConfirmOpenPosition.caption, kNotConfirmed);
    EXPECT_EQ(j().MSFGPositionLog.text(2, PosTicker), "T2");
    EXPECT_EQ(readAll(saved("Alpha Positions.pos")), before);
    // A double click on the header or on an empty row loads nothing.
    j().cmdNewPositionDefaults_Click();
    uint64_t beeps = platform::beepCount();
    // Row 0 is the header: one beep, and the number box keeps its default caption.
    j().MSFGPositionLog_DblClick(0);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(j().txtPositionNumber.text, "Position Number");
    // An added empty seventh row lets the double click hit a row without a position; it says "No
    // position" with one beep, and the grid is shrunk back to six rows afterwards.
    j().MSFGPositionLog.setRows(7);
    beeps = platform::beepCount();
    j().MSFGPositionLog_DblClick(6);
    EXPECT_EQ(j().lblUserMessageVSP, "No position");
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(j().txtPositionNumber.text, "Position Number");
    j().MSFGPositionLog.setRows(6);
    // A number outside the log is refused too.
    j().txtSelectAccountNamePosition.text = "Alpha";
    j().txtPositionsTypeOfTransaction.text = kLongTrade;
    j().txtPositionsTypeOfTransaction_Click();
    for (TextBox* box : {&j().txtPositionNumberOfShares, &j().txtPositionOpenPricePerShare,
                         &j().txtPositionEntryCommission, &j().txtPositionTotalOpenCost})
        box->text = "1";
    // 99 lies past the last row, so the open is refused and the grid does not grow.
    j().txtPositionNumber.text = "99";
    j().setOpenPositionTicked(true);
    EXPECT_EQ(j().lblUserMessageVSP, "The position number does not name a row of the position log");
    EXPECT_EQ(j().MSFGPositionLog.rows(), 6);
    EXPECT_EQ(readAll(saved("Alpha Positions.pos")), before);
}

// The close is booked into the position's account, Alpha, although the cash tab shows Beta's log
// and the position tab's box says "Select".
TEST_F(PortfolioJournalTest, AClosedPositionIsBookedIntoItsOwnAccount) {
    start();
    chooseSavingFolder();
    createAccount("Beta");
    createAccount("Alpha");
    openPosition("Alpha", "MSFT", kLongTrade, "100", "20240103", "10", "11");
    // The Account tab is used for another account in between: its cash log is shown now.
    j().cboSelectAccountNameAccount.text = "Beta";
    // Booking Beta cash makes Beta the account of the shown cash log, as cashLogAccount reports.
    bookCash("20240104", "500", "Beta deposit");
    ASSERT_EQ(j().cashLogAccount(), "Beta");
    const QByteArray beta = readAll(saved("Beta Account.acc"));

    // New puts "Select" into the account box; the double click takes the row's account.
    j().cmdNewPositionDefaults_Click();
    EXPECT_EQ(j().txtSelectAccountNamePosition.text, "Select");
    // The double click on row 1 inside closePosition puts the row's account, Alpha, into the
    // position box and into the profile name box.
    closePosition(1, "20240110", "12", "11");
    EXPECT_EQ(j().txtSelectAccountNamePosition.text, "Alpha");
    EXPECT_EQ(j().txtAccountName.text, "Alpha");
    EXPECT_EQ(j().chkConfirmClosePosition.caption, kConfirmed);

    // Beta's log is untouched, and no file is made for "Select" or for an empty name.
    EXPECT_EQ(readAll(saved("Beta Account.acc")), beta);
    EXPECT_FALSE(QFileInfo::exists(saved("Select Account.acc")));
    EXPECT_FALSE(QFileInfo::exists(saved("Select Positions.pos")));
    EXPECT_FALSE(QFileInfo::exists(saved(" Account.acc")));
    FlexGrid alpha(1, kCashColumns, 1, 0);
    ASSERT_EQ(readJournalFile(saved("Alpha Account.acc"), alpha, kDesignRows).result,
              JournalImport::Result::Loaded);
    // Alpha had no deposit, so its cash holds −1011 then +1189 and the balance is −1011+1189 =
    // 178; the cash combo also moves to Alpha.
    EXPECT_EQ(column(alpha, CashAmount).mid(0, 2), QStringList({"-1011", "1189"}));
    EXPECT_EQ(alpha.text(2, CashBalance), "178");
    EXPECT_EQ(j().cboSelectAccountNameAccount.text, "Alpha");
}

TEST_F(PortfolioJournalTest, AConfirmationWithoutAnAccountIsRefused) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    // A placeholder, an empty, a path-like and a comma-holding account name are each refused with
    // the same message and a beep, and no position lands in row 1.
    for (const QString& account : {QString("Select"), QString(""), QString("../Alpha"), QString("A,B")}) {
        SCOPED_TRACE(account.toStdString());
        const uint64_t beeps = platform::beepCount();
        openPosition(account, "MSFT", kLongTrade, "100", "20240103", "10", "11");
        EXPECT_FALSE(j().chkConfirmOpenPosition.ticked);
        EXPECT_EQ(j().chkConfirmOpenPosition.caption, kNotConfirmed);
        EXPECT_EQ(j().lblUserMessageVSP, "Select the position's account; nothing was booked");
        EXPECT_GT(platform::beepCount(), beeps);
        EXPECT_EQ(j().MSFGPositionLog.text(1, PosNumber), "");
    }
    // Only Alpha's three files exist, so no refused name produced a file.
    EXPECT_EQ(QDir(saving.path()).entryList(QDir::Files),
              QStringList({"Alpha Account.acc", "Alpha Positions.pos", "Alpha.csv"}));

    // A close whose account box was changed away from the position's account is refused as well.
    openPosition("Alpha", "MSFT", kLongTrade, "100", "20240103", "10", "11");
    // After a valid open, changing the position box away from Alpha makes the close confirmation
    // refuse and leaves Alpha's cash bytes as they were.
    j().txtSelectAccountNamePosition.text = "Select";
    const QByteArray cash = readAll(saved("Alpha Account.acc"));
    j().txtPositionCloseDate.text = "20240110";
    j().txtPositionClosePricePerShare.text = "12";
    j().txtPositionExitCommission.text = "11";
    j().txtPositionTotalCloseAmount.text = "1189";
    j().setClosePositionTicked(true);
    EXPECT_FALSE(j().chkConfirmClosePosition.ticked);
    EXPECT_EQ(j().chkConfirmClosePosition.caption, kNotConfirmed);
    EXPECT_EQ(readAll(saved("Alpha Account.acc")), cash);
}

TEST_F(PortfolioJournalTest, CloseValuesAreCheckedLikeOpenValues) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    openPosition("Alpha", "MSFT", kLongTrade, "100", "20240103", "10", "11");
    const QByteArray positions = readAll(saved("Alpha Positions.pos"));
    const QByteArray cash = readAll(saved("Alpha Account.acc"));
    // Each bad total close amount (empty, a word, a thousands comma, an exponent, trailing
    // letters) is refused while the close box stays enabled for another try, and neither log
    // changes on disk.
    for (const char* total : {"", "Amount", "1,189", "1e3", "12x"}) {
        SCOPED_TRACE(total);
        j().txtPositionCloseDate.text = "20240110";
        j().txtPositionClosePricePerShare.text = "12";
        j().txtPositionExitCommission.text = "11";
        j().txtPositionTotalCloseAmount.text = total;
        j().setClosePositionTicked(true);
        EXPECT_EQ(j().lblUserMessageVSP, "Enter correct close position values");
        EXPECT_FALSE(j().chkConfirmClosePosition.ticked);
        EXPECT_TRUE(j().chkConfirmClosePosition.enabled);
        EXPECT_EQ(readAll(saved("Alpha Positions.pos")), positions);
        EXPECT_EQ(readAll(saved("Alpha Account.acc")), cash);
    }
    // The "C" button does not turn a bad price into 0 either.
    j().txtPositionClosePricePerShare.text = "1,2";
    j().txtPositionTotalCloseAmount.text = "kept";
    j().cmdCalculateTotalCloseAmount_Click();
    EXPECT_EQ(j().txtPositionTotalCloseAmount.text, "kept");
}

TEST_F(PortfolioJournalTest, OpenValuesAreChecked) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    struct Case {
        QString type, shares, cost;
    };
    // The type must match kLongTrade or kShortTrade exactly, so a lower-case spelling is refused,
    // and shares and cost must be plain numbers; each case ends with the open-values message and
    // the not-confirmed caption.
    const Case cases[] = {{"long trade", "100", "1011"},
                          {kLongTrade, "1,000", "1011"},
                          {kLongTrade, "100", "1e3"},
                          {kShortTrade, "Quantity of shares", "1011"}};
    for (const Case& c : cases) {
        j().cmdNewPositionDefaults_Click();
        j().txtSelectAccountNamePosition.text = "Alpha";
        j().txtPositionsTypeOfTransaction.text = c.type;
        j().txtPositionNumberOfShares.text = c.shares;
        j().txtPositionOpenPricePerShare.text = "10";
        j().txtPositionEntryCommission.text = "11";
        j().txtPositionTotalOpenCost.text = c.cost;
        j().setOpenPositionTicked(true);
        EXPECT_EQ(j().lblUserMessageVSP, "Enter correct open position values") << c.type.toStdString();
        EXPECT_EQ(j().chkConfirmOpenPosition.caption, kNotConfirmed);
    }
    // No case booked a position, so the first row's number cell stays empty.
    EXPECT_EQ(j().MSFGPositionLog.text(1, 0), "");
}
