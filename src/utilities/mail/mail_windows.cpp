#include "utilities/mail/mail_windows.h"
#include "platform/forms.h"
#include "utilities/mail/frm_pelmora_maile_send_form.h"
#include "utilities/mail/frm_pelmora_mailer.h"
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace mail {
namespace {
QPointer<frmPelmoraMaileSendForm>& lastSendWindow() {
    static QPointer<frmPelmoraMaileSendForm> window;
    return window;
}
} // namespace

void showMailer() {
    Forms::get<frmPelmoraMailer>().show();
}

void showMailSendWindow() {
    frmPelmoraMaileSendForm& window = Forms::get<frmPelmoraMaileSendForm>();
    lastSendWindow() = &window;
    window.show();
}

void releaseMailSendWindow() {
    // Closing only asks for the deletion, and a mailing runs inside the Send click, whose event loop
    // comes back after the last message: without this, every message's window would stay until
    // then. The deletion runs now; Qt still holds back one asked for inside an event loop that has
    // not returned.
    if (QPointer<frmPelmoraMaileSendForm> window = lastSendWindow())
        QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
}

} // namespace mail
