#include "analysis/settings/ok_and_apply.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis/control/go_control.h"

namespace settings {

bool applyToCurrentSymbol(frmZZMainframe& mf) {
    // A settings window stays usable during a batch; starting a second run inside it is refused.
    if (mainframe::refuseWhileRunning(mf)) return false;
    mf.cmdGoForOne_Click();
    return true;
}

} // namespace settings
