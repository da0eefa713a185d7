// The test programs over the analysis windows are wired as the program is: the windows that load on
// their own show the analysis window's object.
#include "analysis/window/frm_zz_mainframe.h"

namespace {
[[maybe_unused]] const bool programAnalysisWired = [] {
    joinProgramAnalysisWindow();
    return true;
}();
} // namespace
