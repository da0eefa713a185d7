#pragma once
// The locals of one run of the main control chain that its steps share.
#include <cstdint>

namespace mainframe {

struct ChainRun {
    int16_t skipFlag = 0;    // -1: a filter left the file out
    int16_t noGoFlag = 0;    // -1: the loader could not load the file
    double concludedRow = 0; // set by the long-position conclusion, read by the walk-forward test
};

} // namespace mainframe
