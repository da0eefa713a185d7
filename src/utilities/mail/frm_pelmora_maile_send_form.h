#pragma once
// The send status window of one message: a view of the SMTP exchange (smtp_exchange.h), which
// runs whether or not the window is shown.
#include "utilities/mail/smtp_exchange.h"
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class frmPelmoraMaileSendForm final : public QWidget, public SmtpExchangeView {
    Q_OBJECT
public:
    frmPelmoraMaileSendForm();
    ~frmPelmoraMaileSendForm() override;

    QPlainTextEdit* emailstatus = nullptr;
    QPushButton* cmdStopMailingProcess = nullptr;
    QPushButton* cmdClosePelmoraMailerSendForm = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QPushButton* cmdSkipThisSending = nullptr;
    QPushButton* cmdRetryToSendEmail = nullptr;

    void exchangeChanged() override;

protected:
    // The title bar's close button works as Cancel, and like it not while the exchange runs.
    void closeEvent(QCloseEvent* event) override;

private:
    SmtpExchange& exchange_;
    qsizetype shownLength_ = 0; // how much of the exchange's status text the box shows
    int shownRun_ = -1;
    bool sawOpen_ = false;
};
