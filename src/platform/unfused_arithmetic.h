#pragma once
// For a source file whose floating-point results must not depend on the instruction set a function
// is compiled for (vector versions chosen at run time next to portable ones): between
// PELMORA_UNFUSED_ARITHMETIC_BEGIN and PELMORA_UNFUSED_ARITHMETIC_END a multiply followed by an add
// is never fused into one rounding, so every version rounds as the plain arithmetic does. A file
// that begins the region ends it before its own end: a file compiled in one batch with others must
// not hand the setting on to them.
#if defined(__clang__)
#define PELMORA_UNFUSED_ARITHMETIC_BEGIN _Pragma("float_control(push)") _Pragma("clang fp contract(off)")
#define PELMORA_UNFUSED_ARITHMETIC_END _Pragma("float_control(pop)")
#elif defined(__GNUC__)
#define PELMORA_UNFUSED_ARITHMETIC_BEGIN                                                                     \
    _Pragma("GCC push_options") _Pragma("GCC optimize(\"fp-contract=off\")")
#define PELMORA_UNFUSED_ARITHMETIC_END _Pragma("GCC pop_options")
#else
#define PELMORA_UNFUSED_ARITHMETIC_BEGIN
#define PELMORA_UNFUSED_ARITHMETIC_END
#endif
