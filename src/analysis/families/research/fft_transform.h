#pragma once
// The radix-2 Fourier transform of the FFT channel. The program holds one version of the butterflies
// per instruction set (portable, AVX2, AVX-512) and uses the series routines' version; every
// version does the same arithmetic on the same operands for every butterfly, so all give the same
// bits as the plain one-butterfly-at-a-time loop.
#include "analysis/run/series_routines.h"
#include <cstdint>
#include <span>
#include <vector>

namespace families {

// The radix-2 transform in place of elements 1 to 2^p of the two arrays (index k + 1 holds
// frequency k, index 0 is not touched); sign -1 is the forward transform, +1 the inverse, each
// scaled by 1 / sqrt(2^p), so a forward and an inverse transform give back the input. Arrays that
// do not hold index 2^p (or p outside 0 to 30) are left as they are.
//
// The order of the arithmetic is that of the plain loop: the elements put in bit-reversed order,
// then per stage L = 1..p (span LE = 2^L, half LE2) the twiddle factor U of the m-th butterfly
// starts at 1 and advances by W = cos(pi / LE2) + i sign sin(pi / LE2) per m, and each butterfly
// of the stage forms T = U x B, then B = A - T and A = A + T; at last every element is multiplied
// by 1 / sqrt(2^p).
//
// The transform works in `room`, which it enlarges when it is too small and which the caller keeps
// from transform to transform; the form without it makes room of its own for the one transform.
void FFT(std::span<double> RealPart, std::span<double> ImaginaryPart, int p, int sign,
         std::vector<double>& room);
void FFT(std::span<double> RealPart, std::span<double> ImaginaryPart, int p, int sign);

// Inverse transforms (sign +1) of inputs that differ from the one transformed before only at a few
// elements, as the low-pass passes of one spectrum do. Each stage's results are kept: a block of a
// stage whose inputs did not change holds what it held, and only the blocks an element that changed
// reaches are worked again (the last three stages, which every change reaches, in one pass). Every butterfly
// that runs is the one FFT runs on the same operands, and a block's operands are the same when its inputs
// are, so the result has the bits FFT gives.
class InverseTransforms {
public:
    // What FFT(RealPart, ImaginaryPart, p, +1) gives, the arrays' elements 1 to 2^p taken as they
    // stand. `changed` holds the elements (1 to 2^p) at which the input may differ from the input of
    // the call before; with `fresh`, or after forget(), or for another p, every element counts as
    // changed. Only the elements that count as changed are read.
    void transform(std::span<double> RealPart, std::span<double> ImaginaryPart, int p,
                   std::span<const int> changed, bool fresh);
    // Whether transforms of 2^p points keep their stages (16 to 4096 points); the others go to FFT.
    static bool keepsStages(int p);
    // The next transform takes nothing from this one.
    void forget() { p_ = -1; }
    // The next transform of 2^p points starts from the stages of an input of +0 elements, which are
    // all +0 (a butterfly of +0 and +0 gives +0 again): its `changed` are the elements that are not +0.
    void startFromZeros(int p);

private:
    int p_ = -1;
    std::vector<double> stages_; // the results of stages 0 (the bit-reversal order) to p - 1
    std::vector<int64_t> blocks_;
    std::vector<double> room_;
};

} // namespace families
