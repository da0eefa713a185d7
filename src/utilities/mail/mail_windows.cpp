#include "utilities/mail/mail_windows.h"
#include "platform/forms.h"
#include "platform/window_release.h"
#include "utilities/mail/frm_pelmora_maile_send_form.h"
#include "utilities/mail/frm_pelmora_mailer.h"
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
    // Closing only asks for the freeing, and a mailing runs inside the Send click, whose event loop
    // comes back after the last message: without this, every message's window would stay until
    // then. The window goes now, unless something of it is still on the stack.
    if (QPointer<frmPelmoraMaileSendForm> window = lastSendWindow()) platform::freeWindowNowIfIdle(window);
}

} // namespace mail
