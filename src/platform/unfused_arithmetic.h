#pragma once
// Included by a source file whose floating-point results must not depend on the instruction set it
// is compiled for (vector versions chosen at run time next to portable ones): from here to the end
// of that file a multiply followed by an add is never fused into one rounding, so every version
// rounds as the plain arithmetic does. Not for headers: it changes the rest of the including file.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif
