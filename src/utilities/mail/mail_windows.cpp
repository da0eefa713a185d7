#include "utilities/mail/mail_windows.h"
#include "platform/forms.h"
#include "utilities/mail/frm_pelmora_maile_send_form.h"
#include "utilities/mail/frm_pelmora_mailer.h"

namespace mail {
void showMailer() {
    Forms::get<frmPelmoraMailer>().show();
}

void showMailSendWindow() {
    Forms::get<frmPelmoraMaileSendForm>().show();
}

} // namespace mail
