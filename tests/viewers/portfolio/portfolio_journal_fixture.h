#pragma once
// A portfolio journal over a temporary program folder and a temporary saving folder, with
// scripted dialogs and the steps a trader takes, written once for every test.
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/system.h"
#include "test_support.h"
#include "viewers/portfolio/journal_grids.h"
#include "viewers/portfolio/portfolio_journal.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class PortfolioJournalTest : public ::testing::Test {
protected:
    using Journal = portfolio::PortfolioJournal;

    PortfolioJournalTest() { platform::resetBeepCount(); }

    // A journal as the window's load leaves it (a program start).
    Journal& start() {
        journal_ = std::make_unique<Journal>();
        journal_->startUp();
        return *journal_;
    }
    Journal& j() { return *journal_; }

    QString savingFolder() const { return saving.path() + "/"; }
    QString saved(const QString& name) const { return saving.filePath(name); }

    void chooseSavingFolder() {
        script.answer(saving.path());
        j().cmdSetPortfoliosSavingPath_Click();
    }
    void createAccount(const QString& name) {
        j().txtAccountName.text = name;
        j().txtAccountName_Change();
        j().cmdCreatePortfolio_Click();
    }
    void bookCash(const QString& date, const QString& amount, const QString& remarks) {
        j().cmdNewAccountDefaults_Click();
        j().txtCashTransactionDate.text = date;
        j().txtAddWithdrawAmount.text = amount;
        j().txtCashTransactionRemarks.text = remarks;
        j().setCashTransactionTicked(true);
    }
    // New, the identity and open values, the "C" button and the open confirmation.
    void openPosition(const QString& account, const QString& ticker, const QString& type,
                      const QString& shares, const QString& date, const QString& price,
                      const QString& commission) {
        j().cmdNewPositionDefaults_Click();
        j().txtSelectAccountNamePosition.text = account;
        j().txtPositionTickerName.text = ticker;
        j().txtPositionsTypeOfTransaction.text = type;
        j().txtPositionsTypeOfTransaction_Click();
        j().txtPositionNumberOfShares.text = shares;
        j().txtPositionOpenDate.text = date;
        j().txtPositionOpenPricePerShare.text = price;
        j().txtPositionEntryCommission.text = commission;
        j().cmdCalculateTotalOpenCost_Click();
        j().setOpenPositionTicked(true);
    }
    // New, a double click on the position's row, the close values, "C" and the close confirmation.
    void closePosition(int row, const QString& date, const QString& price, const QString& commission) {
        j().cmdNewPositionDefaults_Click();
        j().MSFGPositionLog_DblClick(row);
        j().txtPositionCloseDate.text = date;
        j().txtPositionClosePricePerShare.text = price;
        j().txtPositionExitCommission.text = commission;
        j().cmdCalculateTotalCloseAmount_Click();
        j().setClosePositionTicked(true);
    }

    static QStringList row(const FlexGrid& grid, int r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c)
            cells << grid.text(r, c);
        return cells;
    }
    static QStringList column(const FlexGrid& grid, int c) {
        QStringList cells;
        for (int r = 1; r < grid.rows(); ++r)
            cells << grid.text(r, c);
        return cells;
    }
    static std::vector<QStringList> rows(const FlexGrid& grid) {
        std::vector<QStringList> all;
        for (int r = 0; r < grid.rows(); ++r)
            all.push_back(row(grid, r));
        return all;
    }

    TempProgramFolder program;
    ScopedScriptedDialogs script;
    QTemporaryDir saving;

private:
    std::unique_ptr<Journal> journal_ = std::make_unique<Journal>();
};
