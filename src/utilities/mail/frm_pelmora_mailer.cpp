/*
 * Builds the bulk mailer window and keeps it in step with the shared Mailer in both directions.
 * Edits in the boxes, switches and lists are written into the mailer's variables as they happen.
 * The mailer, in turn, calls back through the MailerView methods (status, fields, lists, current
 * entry, send switch) to have the window show them again. The showing_ flag is raised while the
 * window fills itself from the mailer, so the change signals that this filling raises are not
 * written back. Send Mail runs under the run guard, and the constructor installs the hooks with
 * which the sender opens and releases the send status window.
 */
#include "utilities/mail/frm_pelmora_mailer.h"
#include "common/standard_commands.h"
#include "platform/control_row.h"
#include "platform/forms.h"
#include "platform/frame_actions.h"
#include "platform/named.h"
#include "platform/status_line_label.h"
#include "platform/vbtext.h"
#include "utilities/mail/mail_sending.h"
#include "utilities/mail/mail_windows.h"
#include "utilities/mail/smtp_exchange.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A named, captioned button with no parent; the layout it is put into gives it the window.
QPushButton* button(const char* name, const QString& caption) {
    return named(new QPushButton(caption), name);
}
QLineEdit* textBox(const char* name, const QString& text = QString()) {
    auto* box = named(new QLineEdit, name);
    box->setText(text);
    return box;
}
// Several entries can be marked at once; these marks are what the send modes later read through
// the list's selected flags.
QListWidget* listBox(const char* name) {
    auto* box = named(new QListWidget, name);
    box->setSelectionMode(QAbstractItemView::MultiSelection);
    return box;
}
// A short name for platform::controlRow, used for every button row below.
constexpr auto row = &platform::controlRow;
// The time-out choices 1 to 100 as text. The box stays editable, so other values can be typed and
// are judged by Mailer::setWaitTimeText.
QStringList waitTimes() {
    QStringList list;
    for (int s = 1; s <= 100; ++s)
        list << QString::number(s);
    return list;
}
} // namespace

// The order matters here. The controls exist and are connected before the window becomes the
// mailer's view, and the view is set before the load steps, so any change those steps report
// reaches this window.
frmPelmoraMailer::frmPelmoraMailer() : mailer_(mailer()) {
    setObjectName("frmPelmoraMailer");
    setWindowTitle("pelmoraMailer");
    buildControls();
    connectControls();
    mailer_.setView(this);
    // Stopping a run sets the mailer's stop flag, which the send loops test between messages and
    // during the wait, and closes the exchange so the message in hand ends too.
    guard.onStop = [this] {
        mailer_.StopRunRequested = true;
        smtpExchange().closeAll();
    };
    // The sender holds no window itself; these hooks let it open the send status window for each
    // message and release it afterwards.
    mailSender().showSendWindow = [] { mail::showMailSendWindow(); };
    mailSender().releaseSendWindow = [] { mail::releaseMailSendWindow(); };
    // Load
    mailer_.EmailSendSuccess = false;
    SSTab1->setCurrentIndex(0);
    mailer_.SetDefaultMailerSettings();
    // The controls, both lists and the status line are shown at once rather than waiting for the
    // mailer to report them.
    RefreshMailerControls();
    mailerListsChanged();
    mailerStatusChanged();
}

// The view is cleared only if it is still this window, since a newer mailer window may already
// have taken it.
frmPelmoraMailer::~frmPelmoraMailer() {
    if (mailer_.view() == this) mailer_.setView(nullptr);
    // A send run does not go on for a window that is gone.
    mailer_.StopRunRequested = true;
}

// Builds the menus, the two tab pages, the status line and the bottom button row, then makes the
// whole the central widget.
void frmPelmoraMailer::buildControls() {
    auto* menu = menuBar()->addMenu("File");
    mLoadSetting = named(menu->addAction("Load Setting"), "mLoadSetting");
    mSaveSetting = named(menu->addAction("Save Setting"), "mSaveSetting");
    menu->addSeparator();
    mCloseThisModule = named(menu->addAction("Close this module"), "mCloseThisModule");
    mCloseAllModules = named(menu->addAction("Close all modules"), "mCloseAllModules");
    auto* help = menuBar()->addMenu("Help");
    mAboutpelmoraMailer = named(help->addAction("About pelmoraMailer"), "mAboutpelmoraMailer");

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    // Email is tab 0, which the constructor selects on load.
    SSTab1 = named(new QTabWidget, "SSTab1");
    SSTab1->addTab(buildEmailPage(), "Email");
    SSTab1->addTab(buildServerPage(), "Server");
    layout->addWidget(SSTab1, 1);

    lblUserMessageVSM = named(new StatusLineLabel("No Message"), "lblUserMessageVSM");
    layout->addWidget(lblUserMessageVSM);

    // Made without a parent, as the other buttons here: their row gives them the window. The menu's
    // "close" entries do what Cancel and Close All do.
    const StandardCommands commands(this, nullptr);
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdAboutVSM = commands.make(StandardCommand::About, "cmdAboutVSM");
    cmdHide = commands.make(StandardCommand::Hide, "cmdHide");
    cmdCancelVSM =
        commands.make(StandardCommand::Cancel, "cmdCancelVSM", {.action = [this] { cmdCancelVSM_Click(); }});
    cmdCloseAll =
        commands.make(StandardCommand::CloseAll, "cmdCloseAll", {.action = [this] { cmdCloseAll_Click(); }});
    layout->addWidget(row({cmdHelp, cmdAboutVSM, cmdHide, cmdCancelVSM, cmdCloseAll}));
    setCentralWidget(central);
    resize(900, 640);
}

// The left column holds the message fields, the body, the file buttons and the send options; the
// right column holds the e-mail list and its buttons. The two sit side by side in one grid row.
QWidget* frmPelmoraMailer::buildEmailPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* message = new QFormLayout;
    txtEmailHostSMTPName = textBox("txtEmailHostSMTPName");
    txtEmailFrom = textBox("txtEmailFrom");
    txtEmailTo = textBox("txtEmailTo");
    txtEmailSubject = textBox("txtEmailSubject");
    cmdAtFrom = button("cmdAtFrom", "@");
    cmdAtTo = button("cmdAtTo", "@");
    message->addRow("SMTP:", txtEmailHostSMTPName);
    message->addRow("From:", row({txtEmailFrom, cmdAtFrom}));
    message->addRow("To:", row({txtEmailTo, cmdAtTo}));
    message->addRow("Subject:", txtEmailSubject);
    txtEmailMessageBody = named(new QPlainTextEdit, "txtEmailMessageBody");
    auto* left = new QVBoxLayout;
    left->addLayout(message);
    left->addWidget(txtEmailMessageBody, 1);

    cmdSendMail = button("cmdSendMail", "Send Mail");
    cmdClearEmailForm = button("cmdClearEmailForm", "Clear Form");
    cmdDefaultEmailForm = button("cmdDefaultEmailForm", "Default");
    cmdLoadEmailBodyText = button("cmdLoadEmailBodyText", "Load Text");
    cmdSaveEmailBodyText = button("cmdSaveEmailBodyText", "Save Text");
    cmdLoadSettings = button("cmdLoadSettings", "Load Settings");
    cmdSaveSettings = button("cmdSaveSettings", "Save Settings");
    left->addWidget(row({cmdSendMail, cmdClearEmailForm, cmdDefaultEmailForm, cmdLoadEmailBodyText,
                         cmdSaveEmailBodyText, cmdLoadSettings, cmdSaveSettings}));

    chkUseEmailList = named(new QCheckBox("Use 'Email List' for mass emailings"), "chkUseEmailList");
    chkAutoSmtpServerSelectionOnOff =
        named(new QCheckBox("Auto SMTP Server"), "chkAutoSmtpServerSelectionOnOff");
    cmbSocketProtocol = named(new QComboBox, "cmbSocketProtocol");
    // Editable, so a protocol text other than the two offered can be typed; the text goes to the
    // mailer as it is.
    cmbSocketProtocol->setEditable(true);
    cmbSocketProtocol->addItems({kSocketProtocolTcp, kSocketProtocolUdp});
    txtWaitTime = named(new QComboBox, "txtWaitTime");
    txtWaitTime->setEditable(true);
    // NoInsert keeps typed values out of the choices, while the typed text still reaches the
    // mailer through currentTextChanged.
    txtWaitTime->setInsertPolicy(QComboBox::NoInsert);
    txtWaitTime->addItems(waitTimes());
    auto* options = new QFormLayout;
    options->addRow(chkUseEmailList);
    options->addRow(chkAutoSmtpServerSelectionOnOff);
    options->addRow("Protocol", cmbSocketProtocol);
    options->addRow("Time Out In Secounds", txtWaitTime);
    left->addLayout(options);
    grid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Email List"));
    lstEmailList = listBox("lstEmailList");
    right->addWidget(lstEmailList, 1);
    txtEmailListFileName = textBox("txtEmailListFileName");
    // Read-only: it shows the file the list was loaded from, and only the mailer sets it.
    txtEmailListFileName->setReadOnly(true);
    right->addWidget(txtEmailListFileName);
    txtAddEmailAddressString =
        textBox("txtAddEmailAddressString", "enter email address here and click 'Add Email'");
    // The window filters this box's events so that a mouse press empties it; see eventFilter.
    txtAddEmailAddressString->installEventFilter(this);
    right->addWidget(txtAddEmailAddressString);
    cmdLoadEmailList = button("cmdLoadEmailList", "Load");
    cmdSaveEmailList = button("cmdSaveEmailList", "Save Email List");
    cmdAddEmailToEmailList = button("cmdAddEmailToEmailList", "Add Email");
    right->addWidget(row({cmdLoadEmailList, cmdSaveEmailList, cmdAddEmailToEmailList}));
    cmdDeleteItemFromEmailList =
        button("cmdDeleteItemFromEmailList", "Remove Marked Email From 'Email List'");
    cmdAddMarkedEmailToToEmail = button("cmdAddMarkedEmailToToEmail", "Add Marked Email to 'To:'");
    right->addWidget(row({cmdDeleteItemFromEmailList, cmdAddMarkedEmailToToEmail}));
    cmdSelectAllItemsInListBox = button("cmdSelectAllItemsInListBox", "Select All");
    cmdUnSelectAllFilesInListBox = button("cmdUnSelectAllFilesInListBox", "Select None");
    right->addWidget(row({cmdSelectAllItemsInListBox, cmdUnSelectAllFilesInListBox}));
    grid->addLayout(right, 0, 1);
    return page;
}

// The same controls as the e-mail list, for the SMTP server list. Its add box has no
// click-to-clear filter.
QWidget* frmPelmoraMailer::buildServerPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("SMTP List"));
    lstSmtpList = listBox("lstSmtpList");
    layout->addWidget(lstSmtpList, 1);
    txtSmtpListFileName = textBox("txtSmtpListFileName");
    txtSmtpListFileName->setReadOnly(true);
    layout->addWidget(txtSmtpListFileName);
    txtAddSMTPServerToList = textBox("txtAddSMTPServerToList", "enter SMTP server here and click 'Add SMTP'");
    layout->addWidget(txtAddSMTPServerToList);
    cmdLoadSmtpList = button("cmdLoadSmtpList", "Load");
    cmdSaveSmtpList = button("cmdSaveSmtpList", "Save SMTP List");
    cmdAddSMTPToList = button("cmdAddSMTPToList", "Add SMTP");
    layout->addWidget(row({cmdLoadSmtpList, cmdSaveSmtpList, cmdAddSMTPToList}));
    cmdRemoveMarkedSMTPFromList = button("cmdRemoveMarkedSMTPFromList", "Remove Marked SMTP From List");
    cmdSetMarkedSmtpToSmtpField = button("cmdSetMarkedSmtpToSmtpField", "Add Marked SMTP to 'SMTP:'");
    layout->addWidget(row({cmdRemoveMarkedSMTPFromList, cmdSetMarkedSmtpToSmtpField}));
    cmdSelectAllInSmtpList = button("cmdSelectAllInSmtpList", "Select All");
    cmdSelectNoneInSmtpList = button("cmdSelectNoneInSmtpList", "Select None");
    layout->addWidget(row({cmdSelectAllInSmtpList, cmdSelectNoneInSmtpList}));
    return page;
}

void frmPelmoraMailer::connectControls() {
    Mailer& m = mailer_;
    // Each text box writes into one QString member of the mailer through a pointer to member. The
    // write is skipped while showing_ is set; without that check, a box being refilled from the
    // mailer would write its text back into the very variable being shown.
    const auto bindText = [this](QLineEdit* box, QString Mailer::*variable) {
        connect(box, &QLineEdit::textChanged, this, [this, variable](const QString& text) {
            if (!showing_) mailer_.*variable = text;
        });
    };
    bindText(txtEmailHostSMTPName, &Mailer::EmailHostSMTPName);
    bindText(txtEmailFrom, &Mailer::EmailFrom);
    bindText(txtEmailTo, &Mailer::EmailTo);
    bindText(txtEmailSubject, &Mailer::EmailSubject);
    connect(txtEmailMessageBody, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) mailer_.EmailMessageBody = txtEmailMessageBody->toPlainText();
    });
    // The switches store 1 or 0 and disable the field they replace. With the e-mail list on, the
    // To box is not used; with auto SMTP on, the SMTP box is not used.
    connect(chkUseEmailList, &QCheckBox::toggled, this, [this](bool on) {
        mailer_.UseEmailListOnOff = on ? 1 : 0;
        txtEmailTo->setEnabled(!on);
    });
    connect(chkAutoSmtpServerSelectionOnOff, &QCheckBox::toggled, this, [this](bool on) {
        mailer_.AutoSmtpServerSelectionOnOff = on ? 1 : 0;
        txtEmailHostSMTPName->setEnabled(!on);
    });
    // The protocol text is stored as typed or chosen; SetSocketProtocol is the step that turns it
    // into the exchange's setting.
    connect(cmbSocketProtocol, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_) mailer_.SocketProtocol = text;
    });
    connect(txtWaitTime, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_) mailer_.setWaitTimeText(text);
    });
    // A refused text does not stay in the box once the typing is done: it shows the time-out in use.
    connect(txtWaitTime->lineEdit(), &QLineEdit::editingFinished, this, [this] { RefreshMailerControls(); });

    connect(cmdSendMail, &QPushButton::clicked, this, [this] { cmdSendMail_Click(); });
    connect(cmdClearEmailForm, &QPushButton::clicked, this, [&m] { m.ClearEmailForm(); });
    connect(cmdDefaultEmailForm, &QPushButton::clicked, this, [&m] { m.SetDefaultMailerSettings(); });
    // The @ buttons replace the whole box with "@", and the textChanged binding then copies that
    // into the mailer.
    connect(cmdAtFrom, &QPushButton::clicked, this, [this] { txtEmailFrom->setText("@"); });
    connect(cmdAtTo, &QPushButton::clicked, this, [this] { txtEmailTo->setText("@"); });
    connect(cmdLoadSettings, &QPushButton::clicked, this, [&m] { m.LoadMailerSettings(); });
    // The menu's Load and Save entries do the same as the Load Settings and Save Settings buttons.
    connect(mLoadSetting, &QAction::triggered, this, [&m] { m.LoadMailerSettings(); });
    connect(cmdSaveSettings, &QPushButton::clicked, this, [&m] { m.SaveMailerSettings(); });
    connect(mSaveSetting, &QAction::triggered, this, [&m] { m.SaveMailerSettings(); });

    // The e-mail list and the SMTP list have the same buttons, each acting on its own list.
    struct ListControls {
        QListWidget* box;
        MailList Mailer::*list;
        QString Mailer::*fileName;
        QPushButton* load;
        void (Mailer::*loadThroughDialog)();
        QPushButton* save;
        QPushButton* add;
        QLineEdit* addBox;
        QPushButton* remove;
        QPushButton* setMarked;
        void (Mailer::*setMarkedToField)();
        QPushButton* selectAll;
        QPushButton* selectNone;
        // The first message is shown when the selection starts and the second when it is done.
        const char* selectAllMessages[2];
        const char* selectNoneMessages[2];
    };
    // The table is local to this method, so nothing connected below may refer to it after the
    // method returns.
    const ListControls lists[] = {
        {lstEmailList,
         &Mailer::lstEmailList,
         &Mailer::EmailListFileName,
         cmdLoadEmailList,
         &Mailer::LoadEmailListThroughDialog,
         cmdSaveEmailList,
         cmdAddEmailToEmailList,
         txtAddEmailAddressString,
         cmdDeleteItemFromEmailList,
         cmdAddMarkedEmailToToEmail,
         &Mailer::SetMarkedEmailToToField,
         cmdSelectAllItemsInListBox,
         cmdUnSelectAllFilesInListBox,
         {"Selecting all emails in Email List ...", "Selecting all emails in Email List, Completed"},
         {"Un-Selecting all emails in Email List ...", "Un-Selecting all emails in Email List, Completed"}},
        {lstSmtpList,
         &Mailer::lstSmtpList,
         &Mailer::SmtpListFileName,
         cmdLoadSmtpList,
         &Mailer::LoadSmtpListThroughDialog,
         cmdSaveSmtpList,
         cmdAddSMTPToList,
         txtAddSMTPServerToList,
         cmdRemoveMarkedSMTPFromList,
         cmdSetMarkedSmtpToSmtpField,
         &Mailer::SetMarkedSmtpToSmtpField,
         cmdSelectAllInSmtpList,
         cmdSelectNoneInSmtpList,
         {"Selecting all SMTP in Email List ...", "Selecting all SMTP in Email List, Completed"},
         {"Un-Selecting all SMTP in SMTP List ...", "Un-Selecting all SMTP in SMTP List, Completed"}},
    };
    // Each lambda captures the member pointers and widget pointers by value, never the table entry
    // itself.
    for (const ListControls& c : lists) {
        const auto list = c.list;
        connect(c.load, &QPushButton::clicked, this, [&m, f = c.loadThroughDialog] { (m.*f)(); });
        connect(c.save, &QPushButton::clicked, this,
                [&m, list, fileName = c.fileName] { m.SaveListToFile(m.*fileName, m.*list); });
        // The add box's text is read at the moment of the click, not when the connection is made.
        connect(c.add, &QPushButton::clicked, this,
                [&m, list, box = c.addBox] { m.AddToList(m.*list, box->text()); });
        connect(c.remove, &QPushButton::clicked, this, [&m, list] { m.RemoveCurrentFromList(m.*list); });
        connect(c.setMarked, &QPushButton::clicked, this, [&m, f = c.setMarkedToField] { (m.*f)(); });
        // A double click on an entry does the same as the Add Marked button of that list.
        connect(c.box, &QListWidget::itemDoubleClicked, this, [&m, f = c.setMarkedToField] { (m.*f)(); });
        // The messages are copied: the table lives only while the controls are connected.
        connect(c.selectAll, &QPushButton::clicked, this,
                [&m, list, start = QString(c.selectAllMessages[0]), end = QString(c.selectAllMessages[1])] {
                    m.SetSelectionOfAllListItems(m.*list, true, start, end);
                });
        connect(c.selectNone, &QPushButton::clicked, this,
                [&m, list, start = QString(c.selectNoneMessages[0]), end = QString(c.selectNoneMessages[1])] {
                    m.SetSelectionOfAllListItems(m.*list, false, start, end);
                });
        // Marks made in the widget are copied into the list's selected flags, the ones the send
        // modes read. showing_ stops showList's own selection step from being copied back
        // half-done.
        connect(c.box, &QListWidget::itemSelectionChanged, this, [this, box = c.box, list] {
            if (!showing_) takeListSelection(box, mailer_.*list);
        });
        // The current row is stored in the same way, so a remove acts on the entry the user last
        // moved to.
        connect(c.box, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!showing_) (mailer_.*list).current = row;
        });
    }

    connect(cmdLoadEmailBodyText, &QPushButton::clicked, this, [&m] { m.LoadEmailBodyText(); });
    connect(cmdSaveEmailBodyText, &QPushButton::clicked, this, [&m] { m.SaveEmailBodyText(); });

    platform::connectAbout(mAboutpelmoraMailer);
    // The menu's close entries run the same handlers as Cancel and Close All.
    connect(mCloseThisModule, &QAction::triggered, this, [this] { cmdCancelVSM_Click(); });
    connect(mCloseAllModules, &QAction::triggered, this, [this] { cmdCloseAll_Click(); });
}

// Each mouse press in the add-address box empties it, so the prompt text need not be deleted by
// hand. The event is then handed to the base filter rather than consumed.
bool frmPelmoraMailer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAddEmailAddressString && event->type() == QEvent::MouseButtonPress)
        txtAddEmailAddressString->clear();
    return QMainWindow::eventFilter(watched, event);
}

// The text is set only when it differs, because setText would also move the cursor to the end of a
// box the user may be typing in.
void frmPelmoraMailer::setBoxText(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

// showing_ covers the text and combo updates so the bindings do not write back. It is lowered
// before the check boxes, because their toggled handlers must run to store the switch.
void frmPelmoraMailer::RefreshMailerControls() {
    showing_ = true;
    setBoxText(txtSmtpListFileName, mailer_.SmtpListFileName);
    setBoxText(txtEmailListFileName, mailer_.EmailListFileName);
    setBoxText(txtEmailHostSMTPName, mailer_.EmailHostSMTPName);
    setBoxText(txtEmailTo, mailer_.EmailTo);
    setBoxText(txtEmailFrom, mailer_.EmailFrom);
    setBoxText(txtEmailSubject, mailer_.EmailSubject);
    if (txtEmailMessageBody->toPlainText() != mailer_.EmailMessageBody)
        txtEmailMessageBody->setPlainText(mailer_.EmailMessageBody);
    cmbSocketProtocol->setCurrentText(mailer_.SocketProtocol);
    // The stored wait time is shown as its text form, trimmed to the bare number.
    txtWaitTime->setCurrentText(vb::str(mailer_.WaitTime).trimmed());
    showing_ = false;
    // The check boxes' own handling enables or disables the To and SMTP boxes.
    chkUseEmailList->setChecked(mailer_.UseEmailListOnOff == 1);
    // Set here too, because toggled fires only on a change; a check box already in the right state
    // would not update the box it controls.
    txtEmailTo->setEnabled(mailer_.UseEmailListOnOff != 1);
    chkAutoSmtpServerSelectionOnOff->setChecked(mailer_.AutoSmtpServerSelectionOnOff == 1);
    txtEmailHostSMTPName->setEnabled(mailer_.AutoSmtpServerSelectionOnOff != 1);
    // Save Email List follows the mailer's own rule for when saving is possible.
    cmdSaveEmailList->setEnabled(mailer_.saveListEnabled());
}

void frmPelmoraMailer::SetSocketProtocol(const QString& RefSocketProtocolString) {
    smtpExchange().SetSocketProtocol(RefSocketProtocolString);
}

// Rebuilds the widget from the list: the entries, then the marks, then the current row, all while
// showing_ is raised so that none of it is copied back into the list.
void frmPelmoraMailer::showList(QListWidget* box, const MailList& list) {
    showing_ = true;
    box->clear();
    box->addItems(list.entries);
    // One range per run of selected entries: a selection kept entry by entry makes every later
    // look at it (each repaint of the list) cost the length of the list.
    QItemSelection selection;
    // Example: marks [1,1,0,1,1,1] give two ranges, 0–1 and 3–5. i jumps to the last entry of each
    // run, so the next pass starts after it.
    for (int i = 0; i < list.count(); ++i) {
        if (!list.isSelected(i)) continue;
        int last = i;
        while (last + 1 < list.count() && list.isSelected(last + 1))
            ++last;
        selection.select(box->model()->index(i, 0), box->model()->index(last, 0));
        i = last;
    }
    // ClearAndSelect drops any earlier marks and applies all the ranges in one call.
    box->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current row is set only when it is in range. NoUpdate moves it without touching the
    // marks just set.
    if (list.current >= 0 && list.current < list.count())
        box->setCurrentRow(list.current, QItemSelectionModel::NoUpdate);
    showing_ = false;
}

// Copies each widget row's selection into the list. The bound on both counts keeps a list that
// changed size from being indexed past either end.
void frmPelmoraMailer::takeListSelection(QListWidget* box, MailList& list) {
    for (int i = 0; i < box->count() && i < list.count(); ++i)
        list.selected[i] = box->item(i)->isSelected();
}

void frmPelmoraMailer::mailerStatusChanged() {
    lblUserMessageVSM->setText(mailer_.status());
}

void frmPelmoraMailer::mailerFieldsChanged() {
    RefreshMailerControls();
}

void frmPelmoraMailer::mailerListsChanged() {
    showList(lstEmailList, mailer_.lstEmailList);
    showList(lstSmtpList, mailer_.lstSmtpList);
}

// Finds the widget by comparing the list's address with the mailer's two lists; any other list is
// ignored.
void frmPelmoraMailer::mailerCurrentChanged(const MailList& list) {
    QListWidget* box = &list == &mailer_.lstEmailList  ? lstEmailList
                       : &list == &mailer_.lstSmtpList ? lstSmtpList
                                                       : nullptr;
    if (!box) return;
    // A list whose entries changed meanwhile is shown whole.
    if (box->count() != list.count()) {
        showList(box, list);
        return;
    }
    // Only the current row moves, which is cheap compared with rebuilding the list once per
    // message during a mass mailing.
    showing_ = true;
    if (list.current >= 0 && list.current < list.count())
        box->setCurrentRow(list.current, QItemSelectionModel::NoUpdate);
    showing_ = false;
}

// Send Mail follows the mailer's switch, which the sender turns off for the length of a run.
void frmPelmoraMailer::mailerSendEnabledChanged() {
    cmdSendMail->setEnabled(mailer_.sendEnabled());
}

void frmPelmoraMailer::showMailerWindow() {
    show();
}

// The scope tries to take the run guard. When it converts to false, nothing is sent; otherwise the
// guard is held until the send returns.
void frmPelmoraMailer::cmdSendMail_Click() {
    const platform::RunGuard::Scope sending(guard);
    if (!sending) return;
    mailSender().cmdSendMail_Click();
}

void frmPelmoraMailer::cmdCancelVSM_Click() {
    // Cancel and the menu's Close this module both unload this window.
    Forms::unload<frmPelmoraMailer>();
}

void frmPelmoraMailer::cmdCloseAll_Click() {
    // The exchange is closed first, then every module is closed.
    smtpExchange().closeAll();
    closeAllModules();
}
