#pragma once
// A window that serves one analysis object (the evaluator, the focus list) refuses its steps once
// that object has gone: another object (the program's, made anew) is not what the user looked at.
#include <QString>

namespace evaluator {

inline QString analysisGoneText() {
    return QStringLiteral(
        "The analysis window this window served has been closed. Open this window again from an "
        "analysis window.");
}

} // namespace evaluator
