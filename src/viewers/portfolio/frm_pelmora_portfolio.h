/*
 * Declares the portfolio window, a QWidget that shows one PortfolioJournal held by value in
 * journal_. Its controls are public pointers, grouped under the Setup, Positions and Account tabs
 * and a frame of buttons, and each tab page comes from its own build method. The helpers box,
 * combo, check and button each create one control, and the pairs kept in boxes_, combos_ and
 * checks_ tie a control to the journal model object it shows. A handler runs through run, which
 * calls the journal's handler and then shows the result, while sync puts the journal's present
 * state back into the controls.
 */
#pragma once
// The portfolio window: the trader's journal of accounts, positions and cash. It shows a
// PortfolioJournal, which holds every text, tick and grid of the window and all its behaviour.
#include "platform/file_list_box_view.h"
#include "viewers/portfolio/portfolio_journal.h"
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class FlexGridView;
class FileListBoxView;
class StatusLineLabel;

// Opens the portfolio window, or shows it again when it is loaded already.
void showPortfolio();

class frmPelmoraPortfolio final : public QWidget {
    Q_OBJECT
public:
    frmPelmoraPortfolio();
    ~frmPelmoraPortfolio() override;

    // Returns a reference to the owned journal, not a copy, so a caller works on the same object
    // the window shows.
    portfolio::PortfolioJournal& journal() { return journal_; }
    // Shows the journal's present state in the controls.
    void sync();

    // The tab widget whose pages are the Setup, Positions and Account tabs built by the three
    // build methods below.
    QTabWidget* SSTab1 = nullptr;
    StatusLineLabel* lblUserMessageVSP = nullptr;
    // Setup tab
    QLineEdit* txtAccountFileName = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QLineEdit* txtAccountStartCapital = nullptr;
    QLineEdit* txtEntryCommissionPerTrade = nullptr;
    QLineEdit* txtExitCommissionPerTrade = nullptr;
    QPushButton* cmdCreadeNewAccount = nullptr;
    QPushButton* cmdCreatePortfolio = nullptr;
    QPushButton* cmdDefaultAccountSetupValues = nullptr;
    QLineEdit* txtPortfoliosSavingPath = nullptr;
    QPushButton* cmdSetPortfoliosSavingPath = nullptr;
    QComboBox* cboPatternFLBPortfolio = nullptr;
    FileListBoxView* flbAccounts = nullptr;
    QPushButton* cmdLoadAccount = nullptr;
    QPushButton* cmdDeleteAccount = nullptr;
    // Positions tab
    FlexGridView* MSFGPositionLog = nullptr;
    QLineEdit* txtPositionNumber = nullptr;
    QComboBox* txtSelectAccountNamePosition = nullptr;
    QLineEdit* txtPositionTickerName = nullptr;
    QComboBox* txtPositionsTypeOfTransaction = nullptr;
    QLineEdit* txtPositionNumberOfShares = nullptr;
    QLineEdit* txtPositionOpenDate = nullptr;
    QLineEdit* txtPositionOpenPricePerShare = nullptr;
    QLineEdit* txtPositionEntryCommission = nullptr;
    QLineEdit* txtPositionTotalOpenCost = nullptr;
    QPushButton* cmdCalculateTotalOpenCost = nullptr;
    QCheckBox* chkConfirmOpenPosition = nullptr;
    QLineEdit* txtPositionCloseDate = nullptr;
    QLineEdit* txtPositionClosePricePerShare = nullptr;
    QLineEdit* txtPositionExitCommission = nullptr;
    QLineEdit* txtPositionTotalCloseAmount = nullptr;
    QPushButton* cmdCalculateTotalCloseAmount = nullptr;
    QCheckBox* chkConfirmClosePosition = nullptr;
    QLineEdit* txtGainLossInPoints = nullptr;
    QLineEdit* txtGainLossInProcent = nullptr;
    QLineEdit* txtPositionRemarks = nullptr;
    QPushButton* cmdNewPositionDefaults = nullptr;
    QPushButton* cmdSavePositionLog = nullptr;
    QPushButton* cmdLoadPositionLog = nullptr;
    QPushButton* cmdClearLog = nullptr;
    QPushButton* cmdBookPositionToAccountLog = nullptr;
    // Account tab
    FlexGridView* MSFGAccountLog = nullptr;
    QComboBox* cboSelectAccountNameAccount = nullptr;
    QLineEdit* txtCashTransactionDate = nullptr;
    QLineEdit* txtAddWithdrawAmount = nullptr;
    QLineEdit* txtCashTransactionRemarks = nullptr;
    QCheckBox* chkConfirmCashTransaction = nullptr;
    QPushButton* cmdAddWithdrawCash = nullptr;
    QPushButton* cmdNewAccountDefaults = nullptr;
    QPushButton* cmdSaveAccountLog = nullptr;
    QPushButton* cmdLoadAccountLog = nullptr;
    QPushButton* cmdClearAccountLog = nullptr;
    // Frame of buttons
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCloseAll = nullptr;

protected:
    // Receives the watched object as a QObject*, the same key type that clickHandlers_ uses.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSetupTab();
    QWidget* buildPositionsTab();
    QWidget* buildAccountTab();
    // Runs a handler of the journal, then shows the result.
    void run(const std::function<void()>& handler);
    // onChange and onClick default to empty functions, so a box may have neither handler; boxes_
    // keeps a pointer to the model, which must stay alive as long as the control.
    QLineEdit* box(const char* name, portfolio::TextBox& model, std::function<void()> onChange = {},
                   std::function<void()> onClick = {});
    // Unlike box, the choice handler has no default and must be given; only the change handler may
    // be left empty.
    QComboBox* combo(const char* name, portfolio::ComboBox& model, std::function<void()> onChoice,
                     std::function<void()> onChange = {});
    // The tick handler is passed the check box's new state as a bool.
    QCheckBox* check(const char* name, const QString& text, portfolio::CheckBox& model,
                     std::function<void(bool)> onTick);
    QPushButton* button(const char* name, const QString& caption, const QString& tip,
                        std::function<void()> handler);
    void showText(QLineEdit& edit, const QString& text) const;

    // Declared before the control lists, so it is constructed before them and destroyed after
    // them.
    portfolio::PortfolioJournal journal_;
    // One pair per line edit made by box, linking the widget to the text model it shows.
    std::vector<std::pair<QLineEdit*, portfolio::TextBox*>> boxes_;
    std::vector<std::pair<QComboBox*, portfolio::ComboBox*>> combos_;
    std::vector<std::pair<QCheckBox*, portfolio::CheckBox*>> checks_;
    // Keyed by the control as a QObject*, the type eventFilter receives as its watched object.
    std::map<QObject*, std::function<void()>> clickHandlers_;
    bool busy_ = false;
    QLineEdit* typedInto_ = nullptr; // the box whose typing runs the handler now
};
