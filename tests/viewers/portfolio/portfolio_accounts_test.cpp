/*
 * Drives a portfolio journal through the fixture's trader steps and checks how accounts, their
 * cash logs (Account.acc) and position logs (Positions.pos) are created, loaded, saved and
 * refused. Each test starts a journal and usually picks the temporary saving folder and creates an
 * account before booking. Calling start() again mimics a program restart over the same folders.
 * Results are read back from the grids, the user message label, the beep counter, scripted dialog
 * messages and the raw bytes on disk, so a refused action is proven by unchanged file bytes.
 * readJournalFile reads a saved log into a separate FlexGrid, so what was written is checked apart
 * from the journal's own grids.
 */
#include "portfolio_journal_fixture.h"
#include "viewers/portfolio/journal_files.h"

using namespace portfolio;

// Each amount tried here is refused: a thousands comma, exponent notation, an empty box, a word, a
// unit suffix and a dot-grouped number. Refusal means the data warning, the confirm box left
// unticked, the add/withdraw button disabled, at least one beep and the saved cash log unchanged
// byte for byte.
TEST_F(PortfolioJournalTest, CashAmountsOtherFormsWouldReadDifferentlyAreRefused) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    bookCash("20240101", "1000", "deposit");
    // Snapshot of the log after the valid deposit, compared after each refusal to prove nothing
    // reached disk.
    const QByteArray before = readAll(saved("Alpha Account.acc"));
    for (const char* amount : {"1,000", "1e3", "", "Amount", "10 EUR", "1.000.000"}) {
        SCOPED_TRACE(amount);
        // The beep counter only grows, so comparing it against the count taken before the try
        // shows that this attempt beeped.
        const uint64_t beeps = platform::beepCount();
        bookCash("20240102", amount, "bad");
        EXPECT_EQ(j().lblUserMessageVSP, "Enter correct cash transaction data");
        EXPECT_FALSE(j().chkConfirmCashTransaction.ticked);
        EXPECT_FALSE(j().cmdAddWithdrawCashEnabled);
        EXPECT_GT(platform::beepCount(), beeps);
        EXPECT_EQ(readAll(saved("Alpha Account.acc")), before);
    }
    // A negative amount is a withdrawal: 1000 booked first minus 250 leaves 750 in the balance of
    // row 2.
    bookCash("20240103", "-250", "withdrawal");
    EXPECT_EQ(j().MSFGAccountLog.text(2, CashBalance), "750");
    // Unticking by hand books nothing.
    j().setCashTransactionTicked(false);
    // The untick still yields the data warning, and row 3 below the withdrawal stays empty.
    EXPECT_EQ(j().lblUserMessageVSP, "Enter correct cash transaction data");
    EXPECT_EQ(j().MSFGAccountLog.text(3, CashAmount), "");
}

// The dateless entry in row 1 keeps its 100 and the dated 50 goes into row 2 instead of replacing
// it; the running balance 100 + 50 gives 150.
TEST_F(PortfolioJournalTest, AnEntryWithAnEmptyDateIsNeverOverwritten) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    bookCash("", "100", "no date");
    bookCash("20240102", "50", "dated");
    EXPECT_EQ(column(j().MSFGAccountLog, CashAmount).mid(0, 2), QStringList({"100", "50"}));
    EXPECT_EQ(j().MSFGAccountLog.text(2, CashBalance), "150");
}

// Covers how the remark, amount and open date boxes react to edits and clicks, which step enables
// the open-side controls, and how a badly written start capital is met.
TEST_F(PortfolioJournalTest, TextBoxesOfTheEntries) {
    start();
    j().txtCashTransactionRemarks.text = "paid in, cash";
    // A comma in a remark is replaced by a space one for one, so "paid in, cash" becomes "paid in
    // cash" with two spaces; the saved logs separate fields with commas, so a kept comma would
    // split the remark into extra fields.
    j().txtCashTransactionRemarks_Change();
    EXPECT_EQ(j().txtCashTransactionRemarks.text, "paid in  cash");
    // Clicking a remark the user typed leaves it alone; only after New has reset the defaults does
    // a click empty the box.
    j().txtCashTransactionRemarks_Click();
    EXPECT_EQ(j().txtCashTransactionRemarks.text, "paid in  cash");
    j().cmdNewAccountDefaults_Click();
    j().txtCashTransactionRemarks_Click();
    EXPECT_EQ(j().txtCashTransactionRemarks.text, "");
    // The amount box is emptied on click even when it holds a number.
    j().txtAddWithdrawAmount.text = "500";
    j().txtAddWithdrawAmount_Click();
    EXPECT_EQ(j().txtAddWithdrawAmount.text, "");

    j().txtPositionRemarks.text = "bought,on news";
    j().txtPositionRemarks_Change();
    EXPECT_EQ(j().txtPositionRemarks.text, "bought on news");
    j().txtPositionRemarks_Click();
    EXPECT_EQ(j().txtPositionRemarks.text, "bought on news");
    j().cmdNewPositionDefaults_Click();
    j().txtPositionRemarks_Click();
    EXPECT_EQ(j().txtPositionRemarks.text, "");
    j().txtPositionOpenDate.text = "20240101";
    // The open date box is emptied the same way through the shared position value click handler.
    j().positionValueBox_Click(j().txtPositionOpenDate);
    EXPECT_EQ(j().txtPositionOpenDate.text, "");

    // Only a choice from the type list opens the open values.
    j().txtPositionsTypeOfTransaction.text = "Long Trade";
    // Writing the type text directly enables nothing; the type box's click handler does.
    EXPECT_FALSE(j().txtPositionOpenDate.enabled);
    j().txtPositionsTypeOfTransaction_Click();
    EXPECT_TRUE(j().txtPositionOpenDate.enabled);
    EXPECT_TRUE(j().chkConfirmOpenPosition.enabled);
    EXPECT_TRUE(j().txtPositionRemarks.enabled);
    // The close confirmation stays disabled because no position has been opened.
    EXPECT_FALSE(j().chkConfirmClosePosition.enabled);

    // A start capital written with a comma decimal gets exactly one beep and stays in the box as
    // typed, not rewritten.
    const uint64_t beeps = platform::beepCount();
    j().txtAccountStartCapital.text = "10.000,5";
    j().txtAccountStartCapital_Change();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(j().txtAccountStartCapital.text, "10.000,5");
}

// Loads follow the account named in the profile box, not the combos, and then set both combos to
// that account; a later Save writes to the account whose log the grid holds.
TEST_F(PortfolioJournalTest, ALoadSetsTheAccountTheNextSaveWritesTo) {
    start();
    chooseSavingFolder();
    createAccount("Beta");
    bookCash("20240101", "700", "beta");
    createAccount("Alpha");
    bookCash("20240101", "300", "alpha");
    // One share at 10 with 0 commission costs 10, so Alpha's cash log gets -10 after its 300
    // deposit.
    openPosition("Alpha", "MSFT", kLongTrade, "1", "20240101", "10", "0");
    const QByteArray betaCash = readAll(saved("Beta Account.acc"));
    const QByteArray betaPositions = readAll(saved("Beta Positions.pos"));

    // The combos still name Alpha; the profile box names Beta, whose logs are loaded.
    j().setAccountName("Beta");
    j().cmdLoadAccountLog_Click();
    j().cmdLoadPositionLog_Click();
    EXPECT_EQ(j().cboSelectAccountNameAccount.text, "Beta");
    EXPECT_EQ(j().txtSelectAccountNamePosition.text, "Beta");
    // Saving right after the load writes Beta's logs back; their bytes match the earlier
    // snapshots, so the round trip changes nothing.
    j().cmdSaveAccountLog_Click();
    j().cmdSavePositionLog_Click();
    EXPECT_EQ(readAll(saved("Beta Account.acc")), betaCash);
    EXPECT_EQ(readAll(saved("Beta Positions.pos")), betaPositions);
    // A separate grid reads Alpha's file to show the Beta saves did not touch it.
    FlexGrid alpha(1, kCashColumns, 1, 0);
    readJournalFile(saved("Alpha Account.acc"), alpha, kDesignRows);
    EXPECT_EQ(column(alpha, CashAmount).mid(0, 2), QStringList({"300", "-10"}));

    // A Save under a name whose log the grid does not hold writes nothing.
    j().cboSelectAccountNameAccount.text = "Alpha";
    // The combo now names Alpha while the grid holds Beta's log, so the save is refused with a
    // message and Alpha's file still reads 300, -10.
    j().cmdSaveAccountLog_Click();
    EXPECT_TRUE(j().lblUserMessageVSP.startsWith("The cash log shown is the one of account Beta"));
    readJournalFile(saved("Alpha Account.acc"), alpha, kDesignRows);
    EXPECT_EQ(column(alpha, CashAmount).mid(0, 2), QStringList({"300", "-10"}));
}

// Choosing an account in the position tab's box also selects it in the cash tab's combo and loads
// both of its logs.
TEST_F(PortfolioJournalTest, ChoosingAnAccountLoadsBothLogsAndAnAccountWithoutLogsShowsEmptyOnes) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    openPosition("Alpha", "MSFT", kLongTrade, "1", "20240101", "10", "0");
    createAccount("Gamma");
    j().txtSelectAccountNamePosition.text = "Alpha";
    j().txtSelectAccountNamePosition_Click();
    EXPECT_EQ(j().cboSelectAccountNameAccount.text, "Alpha");
    EXPECT_EQ(j().MSFGPositionLog.text(1, PosTicker), "MSFT");
    EXPECT_EQ(j().MSFGAccountLog.text(1, CashAmount), "-10");

    // Removing Gamma's files makes the choice meet an account with no logs on disk; both grids
    // then show empty first rows instead of keeping Alpha's.
    QFile::remove(saved("Gamma Positions.pos"));
    QFile::remove(saved("Gamma Account.acc"));
    j().cboSelectAccountNameAccount.text = "Gamma";
    j().cboSelectAccountNameAccount_Click();
    EXPECT_EQ(j().MSFGPositionLog.text(1, PosTicker), "");
    EXPECT_EQ(j().MSFGAccountLog.text(1, CashAmount), "");
    // Saving the empty position grid creates a file that reads back as Loaded with an empty ticker
    // in row 1.
    j().cmdSavePositionLog_Click();
    FlexGrid gamma(1, kPositionColumns, 1, 0);
    ASSERT_EQ(readJournalFile(saved("Gamma Positions.pos"), gamma, 1).result, JournalImport::Result::Loaded);
    EXPECT_EQ(gamma.text(1, PosTicker), "");
}

TEST_F(PortfolioJournalTest, AnOpenPositionJoinsTheAccountsLogOnDiskNotAnEmptyGrid) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    openPosition("Alpha", "MSFT", kLongTrade, "1", "20240101", "10", "0");
    // A restart shows empty grids; the next position is booked after the one on disk.
    start();
    openPosition("Alpha", "IBM", kLongTrade, "2", "20240102", "5", "0");
    FlexGrid positions(1, kPositionColumns, 1, 0);
    readJournalFile(saved("Alpha Positions.pos"), positions, 1);
    EXPECT_EQ(column(positions, PosTicker).mid(0, 2), QStringList({"MSFT", "IBM"}));
    FlexGrid cash(1, kCashColumns, 1, 0);
    // The cash side reads the disk log too: costs of 1×10+0 and then 2×5+0 give balances -10 and
    // -20.
    readJournalFile(saved("Alpha Account.acc"), cash, kDesignRows);
    EXPECT_EQ(column(cash, CashBalance).mid(0, 2), QStringList({"-10", "-20"}));
}

TEST_F(PortfolioJournalTest, NothingIsWrittenBeforeASavingFolderIsChosen) {
    const QString cwd = QDir::currentPath();
    // The working folder is set to the saving folder so that any write by a relative path would
    // land there and fail the final emptiness check.
    QDir::setCurrent(saving.path());
    start();
    EXPECT_TRUE(
        j().lblUserMessageVSP.startsWith("User settings reading from file not completed, file not found: "));
    // Without settings the path box shows "Set" and the account list is empty.
    EXPECT_EQ(j().txtPortfoliosSavingPath.text, "Set");
    EXPECT_EQ(j().flbAccounts.listCount(), 0);
    createAccount("Alpha");
    EXPECT_TRUE(j().lblUserMessageVSP.startsWith("Select a portfolio saving folder first"));
    // Opening a position, booking cash and changing the list pattern are tried as well; none may
    // write a log or the settings file.
    openPosition("Alpha", "MSFT", kLongTrade, "1", "20240101", "10", "0");
    EXPECT_FALSE(j().chkConfirmOpenPosition.ticked);
    j().cboSelectAccountNameAccount.text = "Alpha";
    bookCash("20240101", "5", "x");
    j().cboPatternFLBPortfolio.text = "*.pos";
    j().cboPatternFLBPortfolio_Change();
    QDir::setCurrent(cwd);
    EXPECT_TRUE(QDir(saving.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(portfolioSettingsPath()));
}

TEST_F(PortfolioJournalTest, AStoredFolderThatIsGoneIsReported) {
    start();
    chooseSavingFolder();
    j().cboPatternFLBPortfolio.text = "*.csv";
    j().cboPatternFLBPortfolio_Change();
    // Changing the pattern writes the settings file as a key line followed by its value line, each
    // CRLF-ended, with the saving folder stored with its trailing slash.
    EXPECT_EQ(readAll(portfolioSettingsPath()), (QString("PortfoliosSavingPath\r\n") + savingFolder() +
                                                 "\r\nPortfolioFileListBoxPattern\r\n*.csv\r\n")
                                                    .toLatin1());
    // With the saving folder removed, a restart gives the missing-folder message, a beep and the
    // path box back at "Set".
    ASSERT_TRUE(saving.remove());
    const uint64_t beeps = platform::beepCount();
    start();
    EXPECT_EQ(j().lblUserMessageVSP, "User settings read, but the portfolio saving folder does not exist: " +
                                         savingFolder() + " - Select Path");
    EXPECT_GT(platform::beepCount(), beeps);
    EXPECT_EQ(j().txtPortfoliosSavingPath.text, "Set");
}

TEST_F(PortfolioJournalTest, CreatingOverAnExistingAccountAsksFirst) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    bookCash("20240101", "1000", "deposit");
    const QByteArray cash = readAll(saved("Alpha Account.acc"));
    // A No to the replace question keeps the cash log bytes and reports the account as not
    // created.
    script.answer(MsgAnswer::No);
    createAccount("Alpha");
    EXPECT_EQ(
        script.messages().last(),
        "The account Alpha already exists. Replace its profile and empty its position log and cash log?");
    EXPECT_EQ(readAll(saved("Alpha Account.acc")), cash);
    EXPECT_EQ(j().lblUserMessageVSP, "Account not created - System Ready");
    // A Yes rewrites the cash log to its empty form: the header and four rows of empty fields,
    // each line ending in a <CR> field and CRLF.
    script.answer(MsgAnswer::Yes);
    createAccount("Alpha");
    EXPECT_EQ(
        readAll(saved("Alpha Account.acc")),
        QByteArray("Date,Amount,Balance,Remarks,<CR>\r\n,,,,<CR>\r\n,,,,<CR>\r\n,,,,<CR>\r\n,,,,<CR>\r\n"));
}

TEST_F(PortfolioJournalTest, AnAccountNameBecomesPartOfAFileNameOnlyAsABareName) {
    start();
    chooseSavingFolder();
    QTemporaryDir outside;
    // Names holding a path outside the saving folder, a parent reference, the placeholder "Select"
    // or nothing are each refused with the select-account message.
    for (const QString& name :
         {outside.path() + "/evil", QString("../evil"), QString("Select"), QString("")}) {
        createAccount(name);
        EXPECT_TRUE(j().lblUserMessageVSP.startsWith("Select an account")) << name.toStdString();
    }
    j().setAccountName("Alpha");
    // A valid name with a file name that holds a folder is refused as well, and neither the saving
    // folder nor the outside folder gets any file.
    j().txtAccountFileName.text = "../Alpha.csv";
    j().cmdCreatePortfolio_Click();
    EXPECT_EQ(j().lblUserMessageVSP, "Enter an account file name without a folder");
    EXPECT_TRUE(QDir(saving.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(outside.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PortfolioJournalTest, AFailedSaveStopsAndSaysSo) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    // Something that is not a file stands where the cash log goes.
    QFile::remove(saved("Alpha Account.acc"));
    // A folder with the log's name makes the write fail: the journal reports that nothing was
    // written, shows a dialog naming the path and leaves the folder in place.
    QDir(saving.path()).mkdir("Alpha Account.acc");
    bookCash("20240101", "1000", "deposit");
    EXPECT_EQ(j().lblUserMessageVSP,
              "Export grid data failed, nothing was written to " + saved("Alpha Account.acc"));
    ASSERT_FALSE(script.messages().isEmpty());
    EXPECT_TRUE(script.messages().last().startsWith("Could not write " + saved("Alpha Account.acc")));
    EXPECT_TRUE(QFileInfo(saved("Alpha Account.acc")).isDir());
}

TEST_F(PortfolioJournalTest, ALogThatCannotBePlacedIsNotLoaded) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    bookCash("20240101", "1000", "deposit");
    writeAll(saved("Beta Account.acc"), "Date,Amount,Balance,Remarks,<CR>\r\n20240101,1,000,1000,x,<CR>\r\n");
    j().setAccountName("Beta");
    j().cmdLoadAccountLog_Click();
    EXPECT_TRUE(j().lblUserMessageVSP.startsWith("Line 2 of "));
    EXPECT_EQ(j().MSFGAccountLog.text(1, CashAmount), "1000");
    EXPECT_EQ(j().cboSelectAccountNameAccount.text, "Alpha");
    // A missing log is said as such, and the grid stays.
    j().setAccountName("Nobody");
    // The cash and position loads word a missing file differently, and neither clears the grid.
    j().cmdLoadAccountLog_Click();
    EXPECT_EQ(j().lblUserMessageVSP, saved("Nobody Account.acc") + " - Not existing");
    j().cmdLoadPositionLog_Click();
    EXPECT_EQ(j().lblUserMessageVSP,
              saved("Nobody Positions.pos") +
                  " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready");
    EXPECT_EQ(j().MSFGAccountLog.text(1, CashAmount), "1000");
}

TEST_F(PortfolioJournalTest, AccountProfilesAndTheirLists) {
    start();
    chooseSavingFolder();
    createAccount("Alpha");
    // A profile whose name differs from its file name.
    writeAll(saved("Alpha.csv"), "AccountName\r\nAlpha Fund\r\nAccountStartCapital\r\n2500.50\r\n"
                                 "EntryCommissionPerTrade\r\nfree\r\n");
    writeAll(saved("Beta.csv"), "nothing here\r\n");
    j().flbAccounts.refresh();
    j().FillAccountNameLists();
    EXPECT_EQ(j().txtSelectAccountNamePosition.items, QStringList({"Alpha Fund", "Alpha Fund"}));
    // Filling the lists leaves the cash combo's text empty; only a choice sets it.
    EXPECT_EQ(j().cboSelectAccountNameAccount.text, "");
    j().flbAccounts.setListIndex(0);
    j().LoadAccountProfile();
    EXPECT_EQ(j().txtAccountName.text, "Alpha Fund");
    EXPECT_EQ(j().txtAccountFileName.text, "Alpha Fund.csv");
    // Numbers come back with a leading space and no trailing zero (2500.50 becomes " 2500.5"); a
    // text that is no number is kept, and a key missing from the file gives " 0".
    EXPECT_EQ(j().txtAccountStartCapital.text, " 2500.5");
    EXPECT_EQ(j().txtEntryCommissionPerTrade.text, "free"); // kept as stored, not read as 0
    EXPECT_EQ(j().txtExitCommissionPerTrade.text, " 0");

    // Delete takes the profile only.
    j().flbAccounts.setListIndex(0);
    // Deleting removes only the profile file; both logs stay, and the list then holds just
    // Beta.csv.
    j().cmdDeleteAccount_Click();
    EXPECT_FALSE(QFileInfo::exists(saved("Alpha.csv")));
    EXPECT_TRUE(QFileInfo::exists(saved("Alpha Positions.pos")));
    EXPECT_TRUE(QFileInfo::exists(saved("Alpha Account.acc")));
    EXPECT_EQ(j().flbAccounts.names(), QStringList({"Beta.csv"}));

    // The pattern filters the list and is remembered.
    j().cboPatternFLBPortfolio.text = "*.pos";
    // The *.pos pattern shows only the position log, and a restart brings back both the pattern
    // and the filtered list.
    j().cboPatternFLBPortfolio_Change();
    EXPECT_EQ(j().flbAccounts.names(), QStringList({"Alpha Positions.pos"}));
    start();
    EXPECT_EQ(j().cboPatternFLBPortfolio.text, "*.pos");
    EXPECT_EQ(j().flbAccounts.names(), QStringList({"Alpha Positions.pos"}));
}
