#include "analysis/evaluation/position_status.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace evaluation {

namespace {

using mainframe::SignalArray;

// Days from..from + 63 of `marks` whose code is the first text, as a bit per day (day `from` the
// lowest). The elements from the array's used end on are empty: a block inside the array is read at
// once, also where it reaches past that end.
uint64_t firstCodeBits(const SignalArray& marks, int from) {
    if (from >= marks.usedEnd()) return 0;
    const uint8_t* codes = marks.data();
    const int size = marks.size();
    uint64_t bits = 0;
#if defined(__SSE2__)
    if (size - from >= 64) {
        const __m128i first = _mm_set1_epi8(static_cast<char>(SignalArray::First));
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + from + 16 * k));
            bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, first)))} << (16 * k);
        }
        return bits;
    }
#endif
    const int n = std::min(size - from, 64);
    for (int k = 0; k < n; ++k)
        bits |= uint64_t{codes[from + k] == SignalArray::First} << k;
    return bits;
}

// Days k..63 as bits (none when k is 64).
uint64_t fromBit(int k) {
    return k >= 64 ? 0 : ~uint64_t{0} << k;
}

// Days 0..days-1 from `out` on: the first code where `held` has the day's bit, the second elsewhere.
// `room` elements from `out` on belong to the array: where they are 64 or more, a block of fewer
// days is written as a whole one too, each day from `days` on with the code it holds.
void writeCodes(uint8_t* out, uint64_t held, int days, int room) {
#if defined(__SSE2__)
    if (days == 64 || room >= 64) {
        // Each byte of a 16-day part takes its day's bit: the part's two bytes spread over the
        // lanes, one bit picked per lane.
        const __m128i pick = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
        const __m128i second = _mm_set1_epi8(static_cast<char>(SignalArray::Second));
        const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m128i count = _mm_set1_epi8(static_cast<char>(days));
        for (int k = 0; k < 4; ++k) {
            const auto part = static_cast<uint16_t>(held >> (16 * k));
            const __m128i lo = _mm_set1_epi8(static_cast<char>(part & 0xff));
            const __m128i hi = _mm_set1_epi8(static_cast<char>(part >> 8));
            const __m128i bytes = _mm_unpacklo_epi64(lo, hi);
            const __m128i isHeld = _mm_cmpeq_epi8(_mm_and_si128(bytes, pick), pick);
            // Second is 2, First 1: a held day takes one less (the compare's -1).
            __m128i codes = _mm_add_epi8(second, isHeld);
            __m128i* at = reinterpret_cast<__m128i*>(out + 16 * k);
            if (days < 64) {
                // The block's days take their codes, the days after it keep theirs.
                const __m128i inside =
                    _mm_cmplt_epi8(_mm_add_epi8(lanes, _mm_set1_epi8(static_cast<char>(16 * k))), count);
                codes =
                    _mm_or_si128(_mm_and_si128(inside, codes), _mm_andnot_si128(inside, _mm_loadu_si128(at)));
            }
            _mm_storeu_si128(at, codes);
        }
        return;
    }
#endif
    for (int k = 0; k < days; ++k)
        out[k] = (held >> k) & 1 ? SignalArray::First : SignalArray::Second;
}

// One side: the open array's and the close array's first text are the marks. A position is held
// from a day whose open mark is the first text up to and including the next day whose close mark
// is. The days are taken 64 at a time: the marks as bits, the held days worked out from them as
// bits, then written as codes.
void sideStatus(const SignalArray& openExecute, const SignalArray& closeExecute, SignalArray& status,
                int lastDay) {
    if (lastDay < 1) return;
    uint8_t* out = status.writableUpTo(lastDay);
    const int end = lastDay + 1;
    bool holding = false;
    for (int from = 1; from < end; from += 64) {
        // No mark left that could change the state: the rest is written at once.
        const SignalArray& marks = holding ? closeExecute : openExecute;
        if (from >= marks.usedEnd()) {
            std::memset(out + from, holding ? SignalArray::First : SignalArray::Second,
                        static_cast<size_t>(end - from));
            return;
        }
        const int days = std::min(end - from, 64);
        const uint64_t opens = firstCodeBits(openExecute, from);
        const uint64_t closes = firstCodeBits(closeExecute, from);
        uint64_t held = 0;
        int day = 0;
        while (day < 64) {
            if (!holding) {
                const uint64_t next = opens & fromBit(day);
                if (next == 0) break;
                day = std::countr_zero(next);
                holding = true;
            }
            // Held from `day` up to and including the next close (an open day's own close too).
            const uint64_t next = closes & fromBit(day);
            if (next == 0) {
                held |= fromBit(day);
                break;
            }
            const int close = std::countr_zero(next);
            held |= fromBit(day) & ~fromBit(close + 1);
            holding = false;
            day = close + 1;
        }
        writeCodes(out + from, held, days, status.size() - from);
    }
}

} // namespace

void PositionStatusCalculation(mainframe::SignalArrays& a, double PeriodenCounter) {
    // A day count is whole; a fraction would end the day loop below it.
    const double limit =
        std::clamp(std::floor(PeriodenCounter), 0.0, double(mainframe::kSignalArraySize - 1));
    const int lastDay = std::isnan(limit) ? 0 : static_cast<int>(limit);
    sideStatus(a.OpenLongBuyExecute, a.CloseLongSellExecute, a.LongPositionStatus, lastDay);
    sideStatus(a.OpenShortSellExecute, a.CloseShortBuyExecute, a.ShortPositionStatus, lastDay);
}

} // namespace evaluation
