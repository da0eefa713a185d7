#include "utilities/mail/mail_windows.h"
#include "platform/forms.h"
#include "utilities/mail/frm_pelmora_maile_send_form.h"
#include "utilities/mail/frm_pelmora_mailer.h"

namespace mail {
namespace {
FrameActions& actions() {
    static FrameActions a;
    return a;
}
} // namespace

void showMailer() {
    Forms::get<frmPelmoraMailer>().show();
}

void showMailSendWindow() {
    Forms::get<frmPelmoraMaileSendForm>().show();
}

void setFrameActions(FrameActions a) {
    actions() = std::move(a);
}

const FrameActions& frameActions() {
    return actions();
}

} // namespace mail
