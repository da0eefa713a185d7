#include "analysis/settings/ok_and_apply.h"
#include "analysis/control/go_control.h"
#include "analysis/run/quintaro_analysis.h"

namespace settings {

bool applyToCurrentSymbol(QuintaroAnalysis& mf) {
    // A settings window stays usable during a batch; starting a second run inside it is refused.
    return mainframe::goForOneOfCurrentSymbol(mf);
}

} // namespace settings
