#pragma once
// The program's one pseudo-random sequence of single-precision numbers in [0, 1). It starts from
// the same state at every program start, so a tool that never reseeds it produces the same numbers
// after each start; reseed() moves it to a state of the caller's choosing (a clock-seeded study).
#include <cstdint>

namespace platform {

float rnd();
void reseed(uint64_t seed);
// Back to the state of a fresh program start (tests).
void resetRandomSequence();

} // namespace platform
