/*
 * Shows the progress of one SMTP exchange in a fixed-size dialog and lets the user stop or cancel
 * it. The constructor builds the status box and button row, makes the window the exchange's view
 * and pulls the current state once. After that, the exchange calls exchangeChanged whenever its
 * state moves. exchangeChanged appends only the new tail of the exchange's status text and mirrors
 * the exchange's Stop and Cancel switches. Once the exchange has been seen open and then closed,
 * the window unloads itself.
 */
#include "utilities/mail/frm_pelmora_maile_send_form.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/forms.h"
#include "platform/named.h"
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// exchange_ refers to the exchange that smtpExchange() returns; the window only reads its state
// and forwards button presses to it.
frmPelmoraMaileSendForm::frmPelmoraMaileSendForm() : exchange_(smtpExchange()) {
    setObjectName("frmPelmoraMaileSendForm");
    setWindowTitle("pelmoraMailer - Send Status Monitor");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    emailstatus = named(new QPlainTextEdit, "emailstatus");
    emailstatus->setReadOnly(true);
    emailstatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    emailstatus->setToolTip("Status window");
    emailstatus->setStyleSheet("QPlainTextEdit { background: black; color: white; }");
    cmdStopMailingProcess = named(new QPushButton("Stop Process"), "cmdStopMailingProcess");
    // The buttons are made without a parent: their row gives them the window when it joins it.
    const StandardCommands commands(this, nullptr);
    cmdClosePelmoraMailerSendForm =
        commands.make(StandardCommand::Cancel, "cmdClosePelmoraMailerSendForm",
                      {.action = [this] { exchange_.cmdClosePelmoraMailerSendForm_Click(); }});
    cmdCloseAll =
        commands.make(StandardCommand::CloseAll, "cmdCloseAll", {.before = [this] { exchange_.closeAll(); }});
    cmdSkipThisSending = named(new QPushButton("Skip"), "cmdSkipThisSending");
    cmdRetryToSendEmail = named(new QPushButton("Re Try"), "cmdRetryToSendEmail");
    cmdSkipThisSending->setEnabled(false);
    cmdRetryToSendEmail->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(emailstatus, 1);
    layout->addLayout(platform::buttonRow({cmdStopMailingProcess, cmdSkipThisSending, cmdRetryToSendEmail,
                                           cmdClosePelmoraMailerSendForm, cmdCloseAll}));
    setFixedSize(560, 360);

    // Stop Process goes straight to the exchange; its effect comes back through exchangeChanged.
    connect(cmdStopMailingProcess, &QPushButton::clicked, this, [this] { exchange_.stopByUser(); });

    exchange_.setView(this);
    // Called once here so that a window opened in the middle of a run shows the text so far and
    // the right button states without waiting for the exchange's next change.
    exchangeChanged();
}

frmPelmoraMaileSendForm::~frmPelmoraMaileSendForm() {
    // A window freed after the next one opened leaves that one the exchange's view.
    if (exchange_.view() == this) exchange_.setView(nullptr);
}

void frmPelmoraMaileSendForm::exchangeChanged() {
    const QString& text = exchange_.statusText();
    // A different run number, or a text shorter than what is shown, means the exchange started
    // over. The box is then emptied and refilled from the start. Example: 120 characters shown and
    // the text is now 40 long gives clear, then append all 40.
    if (exchange_.runNumber() != shownRun_ || text.size() < shownLength_) {
        emailstatus->clear();
        shownLength_ = 0;
        shownRun_ = exchange_.runNumber();
    }
    // Only the characters past shownLength_ are appended, so a growing log costs only its new
    // part. Example: with 100 shown and the text now 130 long, mid(100) adds the last 30.
    if (text.size() > shownLength_) {
        QTextCursor cursor = emailstatus->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text.mid(shownLength_));
        emailstatus->setTextCursor(cursor);
        // Scrolled to the bottom after each append so the newest line stays in view.
        emailstatus->verticalScrollBar()->setValue(emailstatus->verticalScrollBar()->maximum());
        shownLength_ = text.size();
    }
    cmdStopMailingProcess->setEnabled(exchange_.stopEnabled());
    cmdClosePelmoraMailerSendForm->setEnabled(exchange_.cancelEnabled());
    // The window closes with the exchange it showed.
    if (exchange_.isOpen())
        sawOpen_ = true;
    else if (sawOpen_)
        Forms::unload<frmPelmoraMaileSendForm>();
}

void frmPelmoraMaileSendForm::closeEvent(QCloseEvent* event) {
    if (!exchange_.cancelEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // The close is accepted first, then Cancel's own handler runs, so the close box ends the
    // exchange the same way the Cancel button does.
    exchange_.cmdClosePelmoraMailerSendForm_Click();
}
