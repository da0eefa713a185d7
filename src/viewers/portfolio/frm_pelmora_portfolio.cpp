/*
 * Builds the pelmoraPortfolio window as a view over the PortfolioJournal it holds in journal_.
 * Each text box, combo box and check box is paired with a journal model as it is built. User edits
 * copy into the model and call the matching journal handler, always inside run. run drops calls
 * that arrive while another handler is still active and ends with sync. sync copies every model's
 * text, items, tick, caption and enabled state back into its widget, along with four button states
 * and the message line. The journal holds the state and these widgets only show it, so it must be
 * started before the first sync, which the constructor does.
 */
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/file_list_box_view.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/status_line_label.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using portfolio::CheckBox;
using portfolio::ComboBox;
using portfolio::PortfolioJournal;
using portfolio::TextBox;

void showPortfolio() {
    // Brings the form's window to the front, raised and given focus.
    frmPelmoraPortfolio& window = Forms::get<frmPelmoraPortfolio>();
    window.show();
    window.raise();
    window.activateWindow();
}

frmPelmoraPortfolio::frmPelmoraPortfolio() {
    setObjectName("frmPelmoraPortfolio");
    setWindowTitle("pelmoraPortfolio");
    auto* layout = new QVBoxLayout(this);
    // Each tab builder registers its widgets with the journal's models, so the tabs must be built
    // before the first sync.
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->addTab(buildSetupTab(), "  Setup");
    SSTab1->addTab(buildPositionsTab(), "Positions");
    SSTab1->addTab(buildAccountTab(), "Account");
    layout->addWidget(SSTab1, 1);

    auto* frame = new QHBoxLayout;
    lblUserMessageVSP = named(new StatusLineLabel("No Message - System Ready", this), "lblUserMessageVSP");
    frame->addWidget(lblUserMessageVSP, 1);
    // Cancel and Close All go through run: one that comes while a booking is half done is dropped.
    const StandardCommands commands(this);
    // Closes the window and then unloads the form.
    const auto cancel = [this] {
        close();
        Forms::unload<frmPelmoraPortfolio>();
    };
    cmdCancel =
        commands.make(StandardCommand::Cancel, "cmdCancel", {.action = [this, cancel] { run(cancel); }});
    cmdCloseAll =
        commands.make(StandardCommand::CloseAll, "cmdCloseAll", {.action = [this] { run(closeAllModules); }});
    // Help and About are made without an action here.
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout");
    layout->addLayout(platform::buttonRow({cmdHelp, cmdAbout, cmdCancel, cmdCloseAll}, frame));
    resize(1000, 640);

    // The journal starts up before the first sync, so the widgets first show the journal's initial
    // state.
    journal_.startUp();
    sync();
}

frmPelmoraPortfolio::~frmPelmoraPortfolio() = default;

// ---------------------------------------------------------------- building

QWidget* frmPelmoraPortfolio::buildSetupTab() {
    // The handlers capture the journal through `j`, which refers to the window's own journal_
    // member.
    PortfolioJournal& j = journal_;
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);

    auto* profile = new QGroupBox("Create or edit account profile", tab);
    auto* pf = new QFormLayout(profile);
    // A box given no handlers only copies typed text into its model.
    txtAccountFileName = box("txtAccountFileName", j.txtAccountFileName);
    txtAccountName = box("txtAccountName", j.txtAccountName, [&j] { j.txtAccountName_Change(); });
    txtAccountName->setToolTip(
        "Enter account name; note that account name and account file name are not the same");
    txtAccountStartCapital =
        box("txtAccountStartCapital", j.txtAccountStartCapital, [&j] { j.txtAccountStartCapital_Change(); });
    txtEntryCommissionPerTrade = box("txtEntryCommissionPerTrade", j.txtEntryCommissionPerTrade);
    txtExitCommissionPerTrade = box("txtExitCommissionPerTrade", j.txtExitCommissionPerTrade);
    pf->addRow("Account file name", txtAccountFileName);
    pf->addRow("Account name", txtAccountName);
    pf->addRow("Account start capital", txtAccountStartCapital);
    pf->addRow("Entry commission per trade in points", txtEntryCommissionPerTrade);
    pf->addRow("Exit commission per trade in points", txtExitCommissionPerTrade);
    cmdCreadeNewAccount = button("cmdCreadeNewAccount", "New", "Load default values to create an new account",
                                 [&j] { j.cmdCreadeNewAccount_Click(); });
    cmdCreatePortfolio = button("cmdCreatePortfolio", "Create", "Create the new account",
                                [&j] { j.cmdCreatePortfolio_Click(); });
    cmdDefaultAccountSetupValues = button("cmdDefaultAccountSetupValues", "Default", "Load default values",
                                          [&j] { j.cmdDefaultAccountSetupValues_Click(); });
    auto* pb = new QHBoxLayout;
    pb->addWidget(cmdCreadeNewAccount);
    pb->addWidget(cmdCreatePortfolio);
    pb->addWidget(cmdDefaultAccountSetupValues);
    pf->addRow(pb);
    layout->addWidget(profile, 1);

    auto* general = new QGroupBox("General Settings", tab);
    auto* gf = new QFormLayout(general);
    // The Select Path handler runs on a mouse press in this box through eventFilter, not on
    // typing.
    txtPortfoliosSavingPath = box("txtPortfoliosSavingPath", j.txtPortfoliosSavingPath, {},
                                  [&j] { j.txtPortfoliosSavingPath_Click(); });
    cmdSetPortfoliosSavingPath = button("cmdSetPortfoliosSavingPath", "Select Path", {},
                                        [&j] { j.cmdSetPortfoliosSavingPath_Click(); });
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtPortfoliosSavingPath, 1);
    pathRow->addWidget(cmdSetPortfoliosSavingPath);
    gf->addRow("Portfolio Saving Folder", pathRow);
    // Picking an entry from the list and typing into the box call the same journal handler.
    cboPatternFLBPortfolio = combo(
        "cboPatternFLBPortfolio", j.cboPatternFLBPortfolio, [&j] { j.cboPatternFLBPortfolio_Change(); },
        [&j] { j.cboPatternFLBPortfolio_Change(); });
    gf->addRow("Pattern", cboPatternFLBPortfolio);
    // Double-clicking an account loads its profile, just as the Load button does, and goes through
    // run like every other handler.
    flbAccounts = named(new FileListBoxView(j.flbAccounts, general), "flbAccounts");
    connect(flbAccounts, &QListWidget::itemDoubleClicked, this,
            [this] { run([this] { journal_.LoadAccountProfile(); }); });
    gf->addRow(flbAccounts);
    cmdLoadAccount = button("cmdLoadAccount", "Load", "Load account into 'Create or edit account'",
                            [&j] { j.LoadAccountProfile(); });
    cmdDeleteAccount =
        button("cmdDeleteAccount", "Delete", "Delete account", [&j] { j.cmdDeleteAccount_Click(); });
    auto* lb = new QHBoxLayout;
    lb->addWidget(cmdLoadAccount);
    lb->addWidget(cmdDeleteAccount);
    gf->addRow(lb);
    layout->addWidget(general, 1);
    return tab;
}

QWidget* frmPelmoraPortfolio::buildPositionsTab() {
    PortfolioJournal& j = journal_;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    MSFGPositionLog = named(new FlexGridView(j.MSFGPositionLog, tab), "MSFGPositionLog");
    connect(MSFGPositionLog, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The clicked row index is captured by value, so the handler receives the row that was
        // clicked.
        run([this, row = index.row()] { journal_.MSFGPositionLog_DblClick(row); });
    });
    layout->addWidget(MSFGPositionLog, 1);

    auto* entry = new QGridLayout;
    // add fills a column group of label, widget and optional extra six rows deep, then moves three
    // columns right; the 7th entry lands in row 0, column 3, and the 18 entries make three groups.
    int row = 0;
    int col = 0;
    auto add = [&](const QString& label, QWidget* w, QWidget* extra = nullptr) {
        entry->addWidget(new QLabel(label, tab), row, col);
        entry->addWidget(w, row, col + 1);
        if (extra) entry->addWidget(extra, row, col + 2);
        if (++row == 6) {
            row = 0;
            col += 3;
        }
    };
    // A value box is a text box whose mouse press hands its own model to positionValueBox_Click.
    auto valueBox = [&](const char* name, TextBox& model) {
        return box(name, model, {}, [&j, &model] { j.positionValueBox_Click(model); });
    };
    txtPositionNumber = box("txtPositionNumber", j.txtPositionNumber);
    txtSelectAccountNamePosition = combo("txtSelectAccountNamePosition", j.txtSelectAccountNamePosition,
                                         [&j] { j.txtSelectAccountNamePosition_Click(); });
    txtPositionTickerName = valueBox("txtPositionTickerName", j.txtPositionTickerName);
    txtPositionsTypeOfTransaction = combo("txtPositionsTypeOfTransaction", j.txtPositionsTypeOfTransaction,
                                          [&j] { j.txtPositionsTypeOfTransaction_Click(); });
    txtPositionNumberOfShares = valueBox("txtPositionNumberOfShares", j.txtPositionNumberOfShares);
    txtPositionOpenDate = valueBox("txtPositionOpenDate", j.txtPositionOpenDate);
    txtPositionOpenPricePerShare = valueBox("txtPositionOpenPricePerShare", j.txtPositionOpenPricePerShare);
    txtPositionEntryCommission = valueBox("txtPositionEntryCommission", j.txtPositionEntryCommission);
    txtPositionTotalOpenCost = valueBox("txtPositionTotalOpenCost", j.txtPositionTotalOpenCost);
    cmdCalculateTotalOpenCost = button(
        "cmdCalculateTotalOpenCost", "C",
        "Calcualtes Quantity of shares x open position price per share + entry commission = total open cost",
        [&j] { j.cmdCalculateTotalOpenCost_Click(); });
    // A click passes the new tick state to the journal; the shown tick is then reset by sync to
    // whatever the journal's model holds.
    chkConfirmOpenPosition = check("chkConfirmOpenPosition", "Confirm open position",
                                   j.chkConfirmOpenPosition, [&j](bool t) { j.setOpenPositionTicked(t); });
    chkConfirmOpenPosition->setToolTip("Click to open position and add data to positon log");
    txtPositionCloseDate = valueBox("txtPositionCloseDate", j.txtPositionCloseDate);
    txtPositionClosePricePerShare =
        valueBox("txtPositionClosePricePerShare", j.txtPositionClosePricePerShare);
    txtPositionExitCommission = valueBox("txtPositionExitCommission", j.txtPositionExitCommission);
    txtPositionTotalCloseAmount = valueBox("txtPositionTotalCloseAmount", j.txtPositionTotalCloseAmount);
    cmdCalculateTotalCloseAmount = button("cmdCalculateTotalCloseAmount", "C",
                                          "Calcualtes Quantity of shares x close position price per share - "
                                          "exit commission = total close amount",
                                          [&j] { j.cmdCalculateTotalCloseAmount_Click(); });
    chkConfirmClosePosition = check("chkConfirmClosePosition", "Confirm close position",
                                    j.chkConfirmClosePosition, [&j](bool t) { j.setClosePositionTicked(t); });
    chkConfirmClosePosition->setToolTip("Click to close position and add data to position log");
    txtGainLossInPoints = box("txtGainLossInPoints", j.txtGainLossInPoints);
    txtGainLossInProcent = box("txtGainLossInProcent", j.txtGainLossInProcent);
    txtPositionRemarks = box(
        "txtPositionRemarks", j.txtPositionRemarks, [&j] { j.txtPositionRemarks_Change(); },
        [&j] { j.txtPositionRemarks_Click(); });

    add("Position Number", txtPositionNumber);
    add("Account name", txtSelectAccountNamePosition);
    add("Symbol name", txtPositionTickerName);
    add("Type of position", txtPositionsTypeOfTransaction);
    add("Quantity of shares", txtPositionNumberOfShares);
    add("Remarks", txtPositionRemarks);
    add("Open position date (YYYYMMDD)", txtPositionOpenDate);
    add("Open position price per share", txtPositionOpenPricePerShare);
    add("Entry commission", txtPositionEntryCommission);
    add("Total open cost", txtPositionTotalOpenCost, cmdCalculateTotalOpenCost);
    add("Confirm open position", chkConfirmOpenPosition);
    add("Gain / Loss in Points", txtGainLossInPoints);
    add("Close position date (YYYYMMDD)", txtPositionCloseDate);
    add("Close position price per shares", txtPositionClosePricePerShare);
    add("Exit Commission", txtPositionExitCommission);
    add("Total close amount", txtPositionTotalCloseAmount, cmdCalculateTotalCloseAmount);
    add("Confirm close position", chkConfirmClosePosition);
    add("Gain / Loss in Procent", txtGainLossInProcent);
    layout->addLayout(entry);

    auto* buttons = new QHBoxLayout;
    cmdNewPositionDefaults =
        button("cmdNewPositionDefaults", "New", "New position", [&j] { j.cmdNewPositionDefaults_Click(); });
    cmdSavePositionLog = button("cmdSavePositionLog", "Save", "Save Portfolio Positions",
                                [&j] { j.cmdSavePositionLog_Click(); });
    cmdLoadPositionLog = button("cmdLoadPositionLog", "Load", {}, [&j] { j.cmdLoadPositionLog_Click(); });
    cmdClearLog = button("cmdClearLog", "Clear", {}, [&j] { j.cmdClearLog_Click(); });
    // Shows that a closed position was booked; it has no action of its own.
    cmdBookPositionToAccountLog =
        button("cmdBookPositionToAccountLog", "Book", "Book position to account log", {});
    // The buttons are added into the given row layout, which is then stretched and added to the
    // tab.
    platform::buttonRow({cmdNewPositionDefaults, cmdSavePositionLog, cmdLoadPositionLog, cmdClearLog,
                         cmdBookPositionToAccountLog},
                        buttons);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return tab;
}

QWidget* frmPelmoraPortfolio::buildAccountTab() {
    PortfolioJournal& j = journal_;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    MSFGAccountLog = named(new FlexGridView(j.MSFGAccountLog, tab), "MSFGAccountLog");
    layout->addWidget(MSFGAccountLog, 1);
    auto* form = new QFormLayout;
    cboSelectAccountNameAccount = combo("cboSelectAccountNameAccount", j.cboSelectAccountNameAccount,
                                        [&j] { j.cboSelectAccountNameAccount_Click(); });
    txtCashTransactionDate = box("txtCashTransactionDate", j.txtCashTransactionDate, {},
                                 [&j] { j.txtCashTransactionDate_Click(); });
    txtAddWithdrawAmount =
        box("txtAddWithdrawAmount", j.txtAddWithdrawAmount, {}, [&j] { j.txtAddWithdrawAmount_Click(); });
    txtCashTransactionRemarks = box(
        "txtCashTransactionRemarks", j.txtCashTransactionRemarks,
        [&j] { j.txtCashTransactionRemarks_Change(); }, [&j] { j.txtCashTransactionRemarks_Click(); });
    chkConfirmCashTransaction =
        check("chkConfirmCashTransaction", "Confirm cash transaction", j.chkConfirmCashTransaction,
              [&j](bool t) { j.setCashTransactionTicked(t); });
    chkConfirmCashTransaction->setToolTip("Tick on to book and add cash transaction to account log");
    // Enabled only while a confirmed transaction is booked; the booking runs from the tick.
    cmdAddWithdrawCash = button("cmdAddWithdrawCash", "Add / Withdraw", "Add or withdraw cash", {});
    form->addRow("Account name", cboSelectAccountNameAccount);
    form->addRow("Cash transaction date (YYYYMMDD)", txtCashTransactionDate);
    form->addRow("Add cash / Withdraw cash", txtAddWithdrawAmount);
    form->addRow("Cash transaction remarks", txtCashTransactionRemarks);
    form->addRow(chkConfirmCashTransaction);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    cmdNewAccountDefaults =
        button("cmdNewAccountDefaults", "New", "New transaction", [&j] { j.cmdNewAccountDefaults_Click(); });
    cmdSaveAccountLog = button("cmdSaveAccountLog", "Save", {}, [&j] { j.cmdSaveAccountLog_Click(); });
    cmdLoadAccountLog = button("cmdLoadAccountLog", "Load", {}, [&j] { j.cmdLoadAccountLog_Click(); });
    cmdClearAccountLog = button("cmdClearAccountLog", "Clear", {}, [&j] { j.cmdClearAccountLog_Click(); });
    platform::buttonRow(
        {cmdAddWithdrawCash, cmdNewAccountDefaults, cmdSaveAccountLog, cmdLoadAccountLog, cmdClearAccountLog},
        buttons);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return tab;
}

// ---------------------------------------------------------------- binding

void frmPelmoraPortfolio::run(const std::function<void()>& handler) {
    // A save lets pending events run between rows; a click that arrives then must not change the
    // entry while a booking is half done, so it is dropped.
    if (busy_) return;
    busy_ = true;
    handler();
    // sync runs after every handler so any model change made by the journal is shown; setText does
    // not emit textEdited, so sync never calls back into run.
    sync();
    busy_ = false;
}

QLineEdit* frmPelmoraPortfolio::box(const char* name, TextBox& model, std::function<void()> onChange,
                                    std::function<void()> onClick) {
    auto* edit = named(new QLineEdit(this), name);
    boxes_.emplace_back(edit, &model);
    // The model is captured by reference, so it must outlive the widget; here it is a journal_
    // member.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, &model, onChange](const QString& text) {
        typedInto_ = edit;
        run([&] {
            model.text = text;
            if (onChange) onChange();
        });
        typedInto_ = nullptr;
    });
    if (onClick) {
        // Clicks are looked up by widget in clickHandlers_, and the filter is installed only on
        // boxes that have a click handler.
        clickHandlers_[edit] = std::move(onClick);
        edit->installEventFilter(this);
    }
    return edit;
}

QComboBox* frmPelmoraPortfolio::combo(const char* name, ComboBox& model, std::function<void()> onChoice,
                                      std::function<void()> onChange) {
    auto* control = named(new QComboBox(this), name);
    // With NoInsert, typed text never becomes a list item, so the items come only from the model
    // through sync.
    control->setEditable(true);
    control->setInsertPolicy(QComboBox::NoInsert);
    combos_.emplace_back(control, &model);
    connect(control->lineEdit(), &QLineEdit::textEdited, this,
            [this, control, &model, onChange](const QString& text) {
                typedInto_ = control->lineEdit();
                run([&] {
                    model.text = text;
                    if (onChange) onChange();
                });
                typedInto_ = nullptr;
            });
    // activated fires only for a user choice; the chosen item's text is copied into the model
    // before the handler runs.
    connect(control, &QComboBox::activated, this, [this, control, &model, onChoice](int index) {
        run([&] {
            model.text = control->itemText(index);
            if (onChoice) onChoice();
        });
    });
    return control;
}

QCheckBox* frmPelmoraPortfolio::check(const char* name, const QString& text, CheckBox& model,
                                      std::function<void(bool)> onTick) {
    auto* control = named(new QCheckBox(text, this), name);
    checks_.emplace_back(control, &model);
    // clicked fires only on a user click, not when sync calls setChecked, so syncing never
    // triggers the handler.
    connect(control, &QCheckBox::clicked, this,
            [this, onTick](bool ticked) { run([&] { onTick(ticked); }); });
    return control;
}

QPushButton* frmPelmoraPortfolio::button(const char* name, const QString& caption, const QString& tip,
                                         std::function<void()> handler) {
    auto* b = named(new QPushButton(caption, this), name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    // A button built without a handler gets no connection; only sync changes its enabled state.
    if (handler) connect(b, &QPushButton::clicked, this, [this, handler] { run(handler); });
    return b;
}

// The press runs the box's handler, and the event is then passed to the base filter, so it is not
// swallowed here.
bool frmPelmoraPortfolio::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto it = clickHandlers_.find(watched);
        if (it != clickHandlers_.end()) run(it->second);
    }
    return QWidget::eventFilter(watched, event);
}

void frmPelmoraPortfolio::showText(QLineEdit& edit, const QString& text) const {
    // The cursor position is taken before setText, which moves it; a box typed at position 5 whose
    // new text has 3 characters gets the cursor at 3.
    const int typedAt = edit.cursorPosition();
    edit.setText(text);
    // The box being typed into keeps the cursor where the typing goes on; any other shows its new
    // text from the start ("Position Number", not "osition Number" in a box too narrow for it).
    edit.setCursorPosition(&edit == typedInto_ ? std::min<int>(typedAt, text.size()) : 0);
}

void frmPelmoraPortfolio::sync() {
    for (auto& [edit, model] : boxes_) {
        // Only boxes whose text differs are rewritten, so the cursor in unchanged boxes stays put.
        if (edit->text() != model->text) showText(*edit, model->text);
        edit->setEnabled(model->enabled);
    }
    for (auto& [box, model] : combos_) {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        // The list is rebuilt only when the items differ, since clearing it would also reset the
        // current text.
        if (shown != model->items) {
            box->clear();
            box->addItems(model->items);
        }
        if (box->currentText() != model->text) showText(*box->lineEdit(), model->text);
        box->setEnabled(model->enabled);
    }
    for (auto& [box, model] : checks_) {
        // The tick is always set from the model, while the caption changes only when the model
        // gives a non-empty one.
        box->setChecked(model->ticked);
        box->setEnabled(model->enabled);
        if (!model->caption.isEmpty()) box->setText(model->caption);
    }
    // These four buttons have no model of their own; their enabled state comes from the journal's
    // flags.
    cmdCalculateTotalOpenCost->setEnabled(journal_.cmdCalculateTotalOpenCostEnabled);
    cmdCalculateTotalCloseAmount->setEnabled(journal_.cmdCalculateTotalCloseAmountEnabled);
    cmdBookPositionToAccountLog->setEnabled(journal_.cmdBookPositionToAccountLogEnabled);
    cmdAddWithdrawCash->setEnabled(journal_.cmdAddWithdrawCashEnabled);
    lblUserMessageVSP->setText(journal_.lblUserMessageVSP);
}
