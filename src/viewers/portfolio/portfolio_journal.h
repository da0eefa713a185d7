#pragma once
// The portfolio window's whole behaviour as plain data and handlers: the texts, ticks and enabled
// states of its controls, its two journal grids and its account list. The window only shows this
// object and hands it the user's clicks and typing; tests drive it without a display.
#include "platform/file_list_box.h"
#include "platform/flex_grid.h"
#include <QString>
#include <QStringList>

namespace portfolio {

struct TextBox {
    QString text;
    bool enabled = true;
};
struct ComboBox {
    QStringList items;
    QString text;
    bool enabled = true;
};
struct CheckBox {
    bool ticked = false;
    bool enabled = true;
    QString caption;
};

class PortfolioJournal {
public:
    PortfolioJournal();

    // The window's load: headers, defaults, general settings, account-name lists.
    void startUp();

    // ---- Setup tab ----
    TextBox txtAccountFileName{QStringLiteral("My Account.csv")};
    TextBox txtAccountName{QStringLiteral("My Account")};
    TextBox txtAccountStartCapital{QStringLiteral("10000")};
    TextBox txtEntryCommissionPerTrade{QStringLiteral("11")};
    TextBox txtExitCommissionPerTrade{QStringLiteral("11")};
    TextBox txtPortfoliosSavingPath{QStringLiteral("Set")};
    ComboBox cboPatternFLBPortfolio;
    FileListBox flbAccounts;

    void txtAccountName_Change();
    // Sets the name box from code; its change handling runs as after typing.
    void setAccountName(const QString& name);
    void txtAccountStartCapital_Change();
    void cmdDefaultAccountSetupValues_Click();
    void cmdCreadeNewAccount_Click();
    void cmdCreatePortfolio_Click();
    void LoadAccountProfile(); // "Load" and a double click in the account list
    void cmdDeleteAccount_Click();
    void cmdSetPortfoliosSavingPath_Click();
    void txtPortfoliosSavingPath_Click();
    void cboPatternFLBPortfolio_Change(); // typing or choosing a pattern

    void ReadPortfolioSettings(const QString& path);
    void ApplyPortfolioSettings(const QString& path);
    bool SavePortfolioSettings(const QString& path);
    void FillAccountNameLists();
    void SetPortfolioDefaults();

    // ---- Positions tab ----
    FlexGrid MSFGPositionLog;
    TextBox txtPositionNumber;
    ComboBox txtSelectAccountNamePosition;
    TextBox txtPositionTickerName;
    ComboBox txtPositionsTypeOfTransaction;
    TextBox txtPositionNumberOfShares;
    TextBox txtPositionOpenDate;
    TextBox txtPositionOpenPricePerShare;
    TextBox txtPositionEntryCommission;
    TextBox txtPositionTotalOpenCost;
    CheckBox chkConfirmOpenPosition;
    TextBox txtPositionCloseDate;
    TextBox txtPositionClosePricePerShare;
    TextBox txtPositionExitCommission;
    TextBox txtPositionTotalCloseAmount;
    CheckBox chkConfirmClosePosition;
    TextBox txtGainLossInPoints;
    TextBox txtGainLossInProcent;
    TextBox txtPositionRemarks;
    bool cmdCalculateTotalOpenCostEnabled = true;
    bool cmdCalculateTotalCloseAmountEnabled = true;
    bool cmdBookPositionToAccountLogEnabled = false;

    void cmdNewPositionDefaults_Click();
    void cmdClearLog_Click();
    void cmdSavePositionLog_Click();
    void cmdLoadPositionLog_Click();
    // The user ticks or unticks a confirmation box.
    void setOpenPositionTicked(bool ticked);
    void setClosePositionTicked(bool ticked);
    void MSFGPositionLog_DblClick(int row);
    void cmdCalculateTotalOpenCost_Click();
    void cmdCalculateTotalCloseAmount_Click();
    void txtPositionsTypeOfTransaction_Click(); // a choice from the type list
    void txtPositionRemarks_Change();
    void txtPositionRemarks_Click();
    // A click into one of the ten number and date boxes of the position entry.
    void positionValueBox_Click(TextBox& box);

    // ---- Account tab ----
    FlexGrid MSFGAccountLog;
    ComboBox cboSelectAccountNameAccount;
    TextBox txtCashTransactionDate{QStringLiteral("Date")};
    TextBox txtAddWithdrawAmount{QStringLiteral("Amount")};
    TextBox txtCashTransactionRemarks{QStringLiteral("Transaction remarks")};
    CheckBox chkConfirmCashTransaction{false, true, QStringLiteral("Confirm cash transaction")};
    bool cmdAddWithdrawCashEnabled = false;

    void setCashTransactionTicked(bool ticked);
    void cmdNewAccountDefaults_Click();
    void cmdSaveAccountLog_Click();
    void cmdLoadAccountLog_Click();
    void cmdClearAccountLog_Click();
    void txtCashTransactionDate_Click();
    void txtAddWithdrawAmount_Click();
    void txtCashTransactionRemarks_Change();
    void txtCashTransactionRemarks_Click();
    // Choosing an entry in either account-name combo loads that account's two logs.
    void cboSelectAccountNameAccount_Click();
    void txtSelectAccountNamePosition_Click();

    // ---- status ----
    QString lblUserMessageVSP = QStringLiteral("No Message - System Ready");
    void PortfolioMessage(const QString& text) { lblUserMessageVSP = text; }

    // The saving folder's text when it names an existing folder the user chose; empty otherwise.
    QString savingFolder() const;
    // The accounts whose logs the two grids hold (empty before any load, save or creation).
    const QString& positionLogAccount() const { return positionLogAccount_; }
    const QString& cashLogAccount() const { return cashLogAccount_; }

private:
    void EnablePositionIdentityFields(bool enabled);
    void EnableOpenPositionFields(bool enabled);
    void EnableClosePositionFields(bool enabled);
    void EnableCloseFieldsIfNotClosed();
    void chkConfirmOpenPosition_Click();
    void chkConfirmClosePosition_Click();
    void chkConfirmCashTransaction_Click();
    void FillAccountNameList(ComboBox& combo);
    void refreshAccountList();

    // Checks shared by every write: a chosen saving folder and a bare account name.
    bool requireSavingFolder();
    bool requireAccount(const QString& name);
    QString openPositionProblem() const;
    QString closePositionProblem() const;
    // The row the entry's position number names; for an open it must be free, for a close it must
    // hold a position of the entry's account. Empty problem when fine.
    int resolvePositionRow(bool forOpen, QString& problem) const;
    int PositionRowNumber();
    void WritePositionLogRow(int row);
    void BookPositionTransaction(const QString& kind, const QString& type, int positionRow);
    void AddCashLogRow();
    bool ValidateCashTransaction();

    enum class Log { Positions, Cash };
    FlexGrid& gridOf(Log log);
    QString& accountOf(Log log);
    QString logPath(Log log, const QString& account) const;
    bool importLog(Log log, const QString& path);
    // Puts the account's log into the grid when the grid holds another account's; a missing file
    // gives the account an empty log. False (and a message) when its file cannot be read.
    bool holdLogOf(Log log, const QString& account);
    // Writes the log under the account's name, unless the grid holds another account's log.
    bool saveLog(Log log, const QString& account);
    // Loads the log of the account named in the profile box.
    bool loadLog(Log log);
    void calculateTotal(const TextBox& price, const TextBox& commission, TextBox& total,
                        QString (*formula)(double, double, double), const QString& problem);
    bool ExportPortfolioGrid(FlexGrid& grid, const QString& path);
    bool ImportPortfolioGrid(FlexGrid& grid, const QString& path);
    bool ImportPositionLog(const QString& path);
    bool importReport(const QString& path, int result, int badRow, int cols);
    void balanceChanged();
    // A refused step: the text on the portfolio's status line, and the beep.
    void refuse(const QString& message);
    void loadChosenAccount(const QString& name);

    QString pendingWarning_; // shown once the log that holds the cause is saved
    QString positionLogAccount_;
    QString cashLogAccount_;
};

} // namespace portfolio
