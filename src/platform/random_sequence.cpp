#include "platform/random_sequence.h"
#include <random>

namespace platform {
namespace {
constexpr uint64_t kStartSeed = 0x5EED'2004'0101ULL;

std::mt19937_64& generator() {
    static std::mt19937_64 g{kStartSeed};
    return g;
}
} // namespace

float rnd() {
    // 24 random bits: every value is exact in a float and strictly below 1.
    return static_cast<float>(generator()() >> 40) / 16777216.0F;
}

void reseed(uint64_t seed) {
    generator().seed(seed);
}

void resetRandomSequence() {
    generator().seed(kStartSeed);
}

} // namespace platform
