#include "image/grey_rows.h"

#include <cstring>
#include <optional>

#include "image/byte_tables.h"
#include "image/grey_tables.h"
#include "image/vector_clones.h"

#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
#include <immintrin.h>
#define SPOTWISE_WIDE_GREYS 1
#endif

namespace spotwise {
namespace {

// A weighting w0 * b0 + w1 * b1 + w2 * b2 with weights of k decimal places equals the integer
// n = W0 * b0 + W1 * b1 + W2 * b2 divided by 10^k. Summed in double it lands within a few units
// in the last place of n / 10^k, so it truncates to n / 10^k (integer division) whenever n is not
// a multiple of 10^k; only for those few pixels is the double sum needed. `exact` marks them.
SPOTWISE_VECTOR_CLONES
void luminanceCandidates(const std::uint8_t* __restrict p, std::uint8_t* __restrict grey,
                         std::uint8_t* __restrict exact, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t n = 299u * p[3 * x] + 587u * p[3 * x + 1] + 114u * p[3 * x + 2];
        // n / 1000 as (n / 8) / 125, the latter by a reciprocal exact below 2^15.
        const std::uint32_t q = ((n >> 3) * 33555u) >> 22;
        grey[x] = static_cast<std::uint8_t>(q);
        exact[x] = n == q * 1000;
    }
}

SPOTWISE_VECTOR_CLONES
void brightnessCandidates(const std::uint8_t* __restrict p, std::uint8_t* __restrict grey,
                          std::uint8_t* __restrict exact, int width) {
    for (int x = 0; x < width; ++x) {
        const auto n =
            static_cast<std::uint16_t>(11 * p[3 * x] + 59 * p[3 * x + 1] + 30 * p[3 * x + 2]);
        const auto q = static_cast<std::uint16_t>(n / 100);
        grey[x] = static_cast<std::uint8_t>(q);
        exact[x] = n == q * 100;
    }
}

void settleWholeValues(const std::uint8_t* p, std::uint8_t* grey, const std::uint8_t* exact,
                       int width, const GreyTables& tables) {
    // Whole values are rare: skip eight flags at a time.
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        std::uint64_t any;
        std::memcpy(&any, exact + x, 8);
        if (any == 0) continue;
        for (int i = x; i < x + 8; ++i) {
            if (exact[i]) grey[i] = static_cast<std::uint8_t>(tables(p + 3 * i));
        }
    }
    for (; x < width; ++x) {
        if (exact[x]) grey[x] = static_cast<std::uint8_t>(tables(p + 3 * x));
    }
}

constexpr int kChunk = 512;

#ifdef SPOTWISE_WIDE_GREYS
// GCC 12's intrinsic headers start results from an "undefined" vector that the warning below
// mistakes for an uninitialised one.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define SPOTWISE_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline

// A weight the compiler cannot see: left as a constant, GCC turns each 16-bit product into five
// shifts, adds and subtracts, several times the cost of the one multiply.
SPOTWISE_WIDE __m512i opaqueWeight(short w) {
    __m512i v = _mm512_set1_epi16(w);
    asm("" : "+v"(v));
    return v;
}

// Both weightings in 16-bit lanes, 32 pixels per vector. `weigh` gives each pixel's grey and
// whether its integer sum is a whole multiple (then the double sum decides, as above).
struct WideGreys {
    __m512i q;
    __mmask32 whole;
};

// Luminance: n = 299 b + 587 g + 114 r needs 18 bits, but its low 16 bits suffice next to an
// estimate of the quotient that is off by at most one. The estimate sums b, g and r times
// 256 weighted by 19595, 38470 and 7471 (of 65536) through high-half products: it lies within
// 0.015 below and 0.003 above the exact value, so its floor is q - 1, q or q + 1. The remainder
// n - 1000 q, taken modulo 2^16, is 0..999 for the right quotient, 1000..1999 for one too low
// and 64536..65535 for one too high.
SPOTWISE_WIDE WideGreys luminance32(__m512i b, __m512i g, __m512i r) {
    const __m512i n = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(b, opaqueWeight(299)),
                                                        _mm512_mullo_epi16(g, opaqueWeight(587))),
                                       _mm512_mullo_epi16(r, opaqueWeight(114)));
    const __m512i estimate = _mm512_add_epi16(
        _mm512_add_epi16(_mm512_mulhi_epu16(_mm512_slli_epi16(b, 8), _mm512_set1_epi16(19595)),
                         _mm512_mulhi_epu16(_mm512_slli_epi16(g, 8), _mm512_set1_epi16(-27066))),
        _mm512_mulhi_epu16(_mm512_slli_epi16(r, 8), _mm512_set1_epi16(7471)));
    __m512i q = _mm512_srli_epi16(estimate, 8);
    const __m512i thousand = opaqueWeight(1000);
    const __m512i rest = _mm512_sub_epi16(n, _mm512_mullo_epi16(q, thousand));
    const __mmask32 tooHigh = _mm512_cmpge_epu16_mask(rest, _mm512_set1_epi16(-32768));
    const __mmask32 tooLow = _mm512_cmpge_epu16_mask(rest, thousand) & ~tooHigh;
    const __m512i one = _mm512_set1_epi16(1);
    q = _mm512_mask_add_epi16(q, tooLow, q, one);
    q = _mm512_mask_sub_epi16(q, tooHigh, q, one);
    return {q, _mm512_cmpeq_epi16_mask(n, _mm512_mullo_epi16(q, thousand))};
}

// Brightness: n = 11 b + 59 g + 30 r is at most 25500 and fits; n / 100 is the high half of
// n * 41944 shifted by 6, exact below 43690.
SPOTWISE_WIDE WideGreys brightness32(__m512i b, __m512i g, __m512i r) {
    const __m512i n = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(b, opaqueWeight(11)),
                                                        _mm512_mullo_epi16(g, opaqueWeight(59))),
                                       _mm512_mullo_epi16(r, opaqueWeight(30)));
    const __m512i q = _mm512_srli_epi16(_mm512_mulhi_epu16(n, _mm512_set1_epi16(-23592)), 6);
    return {q, _mm512_cmpeq_epi16_mask(n, _mm512_mullo_epi16(q, opaqueWeight(100)))};
}

// 64 pixels at a time: the blue, green and red bytes gathered from 192 bytes by byte permutes,
// widened to 16 bits and weighed. `use` gets each block's 64 greys as one vector, with the bits
// of the pixels whose whole values the double sum must settle (`settle` below), after the
// block's bytes have all been read, so it may write over them.
template <typename Weigh, typename Use>
SPOTWISE_WIDE int wideGreys(const std::uint8_t* p, int width, Weigh weigh, Use use) {
    alignas(64) std::uint8_t low[3][64], high[3][64];
    __mmask64 fromThird[3];
    for (int c = 0; c < 3; ++c) {
        fromThird[c] = 0;
        for (int k = 0; k < 64; ++k) {
            const int at = 3 * k + c;
            low[c][k] = static_cast<std::uint8_t>(at & 127);
            high[c][k] = static_cast<std::uint8_t>((at - 128) & 63);
            if (at >= 128) fromThird[c] |= __mmask64{1} << k;
        }
    }
    __m512i lowIndex[3], highIndex[3];
    for (int c = 0; c < 3; ++c) {
        lowIndex[c] = _mm512_load_si512(low[c]);
        highIndex[c] = _mm512_load_si512(high[c]);
    }
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        const std::uint8_t* block = p + 3 * x;
        const __m512i a = _mm512_loadu_si512(block), b = _mm512_loadu_si512(block + 64),
                      c3 = _mm512_loadu_si512(block + 128);
        __m512i lowHalf[3], highHalf[3];
        for (int c = 0; c < 3; ++c) {
            const __m512i channel = _mm512_mask_permutexvar_epi8(
                _mm512_permutex2var_epi8(a, lowIndex[c], b), fromThird[c], highIndex[c], c3);
            lowHalf[c] = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(channel));
            highHalf[c] = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(channel, 1));
        }
        const WideGreys first = weigh(lowHalf[0], lowHalf[1], lowHalf[2]);
        const WideGreys second = weigh(highHalf[0], highHalf[1], highHalf[2]);
        const __m512i greys =
            _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi16_epi8(first.q)),
                               _mm512_cvtepi16_epi8(second.q), 1);
        use(x, greys,
            static_cast<std::uint64_t>(first.whole) | static_cast<std::uint64_t>(second.whole)
                                                          << 32);
    }
    return x;
}

// Replaces the greys of the marked pixels of a block by the double sum's.
inline void settle(std::uint8_t* grey, std::uint64_t whole, const std::uint8_t* block,
                   const GreyTables& tables) {
    while (whole) {
        const int k = __builtin_ctzll(whole);
        whole &= whole - 1;
        grey[k] = static_cast<std::uint8_t>(tables(block + 3 * k));
    }
}

#define SPOTWISE_WIDE_LAMBDA __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline))

// The weightings as `wideGreys` takes them, inlined into it.
#define SPOTWISE_WEIGH_LUMINANCE \
    [](__m512i b, __m512i g, __m512i r) SPOTWISE_WIDE_LAMBDA { return luminance32(b, g, r); }
#define SPOTWISE_WEIGH_BRIGHTNESS \
    [](__m512i b, __m512i g, __m512i r) SPOTWISE_WIDE_LAMBDA { return brightness32(b, g, r); }

// Byte k of the j-th 64 bytes of 64 pixels takes grey (64 j + k) / 3.
struct SpreadOrder {
    __m512i part[3];
};

SPOTWISE_WIDE SpreadOrder spreadOrder() {
    alignas(64) std::uint8_t order[3][64];
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 64; ++k) order[j][k] = static_cast<std::uint8_t>((64 * j + k) / 3);
    }
    return {
        {_mm512_load_si512(order[0]), _mm512_load_si512(order[1]), _mm512_load_si512(order[2])}};
}

SPOTWISE_WIDE void spread64(const SpreadOrder& order, __m512i greys, std::uint8_t* pixels) {
    _mm512_storeu_si512(pixels, _mm512_permutexvar_epi8(order.part[0], greys));
    _mm512_storeu_si512(pixels + 64, _mm512_permutexvar_epi8(order.part[1], greys));
    _mm512_storeu_si512(pixels + 128, _mm512_permutexvar_epi8(order.part[2], greys));
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int luminanceWide(const std::uint8_t* p,
                                                                         std::uint8_t* grey,
                                                                         int width) {
    return wideGreys(p, width, SPOTWISE_WEIGH_LUMINANCE,
                     [p, grey](int x, __m512i greys, std::uint64_t whole) SPOTWISE_WIDE_LAMBDA {
                         _mm512_storeu_si512(grey + x, greys);
                         settle(grey + x, whole, p + 3 * x, luminanceTables());
                     });
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int brightnessWide(const std::uint8_t* p,
                                                                          std::uint8_t* grey,
                                                                          int width) {
    return wideGreys(p, width, SPOTWISE_WEIGH_BRIGHTNESS,
                     [p, grey](int x, __m512i greys, std::uint64_t whole) SPOTWISE_WIDE_LAMBDA {
                         _mm512_storeu_si512(grey + x, greys);
                         settle(grey + x, whole, p + 3 * x, brightnessTables());
                     });
}

// The block's greys with the marked ones settled; a rare detour through memory.
SPOTWISE_WIDE __m512i settled(__m512i greys, std::uint64_t whole, const std::uint8_t* block,
                              const GreyTables& tables) {
    if (!whole) return greys;
    alignas(64) std::uint8_t grey[64];
    _mm512_store_si512(grey, greys);
    settle(grey, whole, block, tables);
    return _mm512_load_si512(grey);
}

// Luminance written back into the pixels' three bytes in one pass; with `cut`, as 0 below it
// and 255 from it on.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int greyPixelsWide(std::uint8_t* p,
                                                                          int width,
                                                                          std::optional<int> cut) {
    const SpreadOrder order = spreadOrder();
    if (!cut) {
        return wideGreys(
            p, width, SPOTWISE_WEIGH_LUMINANCE,
            [p, &order](int x, __m512i greys, std::uint64_t whole) SPOTWISE_WIDE_LAMBDA {
                std::uint8_t* block = p + 3 * x;
                spread64(order, settled(greys, whole, block, luminanceTables()), block);
            });
    }
    // Greys are 0..255: a cut of 256 leaves none at or above it.
    const bool none = *cut > 255;
    const __m512i level = _mm512_set1_epi8(static_cast<char>(none ? 0 : *cut));
    return wideGreys(p, width, SPOTWISE_WEIGH_LUMINANCE,
                     [p, &order, none, level](int x, __m512i greys, std::uint64_t whole)
                         SPOTWISE_WIDE_LAMBDA {
                             std::uint8_t* block = p + 3 * x;
                             const __m512i grey = settled(greys, whole, block, luminanceTables());
                             const __mmask64 lit = none ? 0 : _mm512_cmpge_epu8_mask(grey, level);
                             spread64(order, _mm512_movm_epi8(lit), block);
                         });
}

// By how much the brightness of the block's pixel at the lowest mark lies below its integer
// quotient (0 or 1, and 0 for a pixel whose sum is not whole); 0 without a mark. Branch-free:
// whole values come about once in 64 pixels, too irregular for branches to be predicted.
inline std::uint64_t dropAtLowestMark(const std::uint8_t* block, std::uint64_t marks) {
    const int k = __builtin_ctzll(marks | std::uint64_t{1} << 63);
    const std::uint8_t* q = block + 3 * k;
    const int n = 11 * q[0] + 59 * q[1] + 30 * q[2];
    const auto drop = static_cast<std::uint64_t>(n / 100 - brightnessTables()(q));
    return drop & (std::uint64_t{0} - static_cast<std::uint64_t>(marks != 0));
}

// The sum of the brightness of the row's first pixels, 64 at a time; `done` says how many. A
// whole value that the double sum puts one lower takes one off the sum.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::uint64_t brightnessSumWide(
    const std::uint8_t* p, int width, int& done) {
    __m512i sums = _mm512_setzero_si512();
    std::uint64_t lower = 0;
    done = wideGreys(
        p, width, SPOTWISE_WEIGH_BRIGHTNESS,
        [p, &sums, &lower](int x, __m512i greys, std::uint64_t whole) SPOTWISE_WIDE_LAMBDA {
            sums = _mm512_add_epi64(sums, _mm512_sad_epu8(greys, _mm512_setzero_si512()));
            const std::uint8_t* block = p + 3 * x;
            // The first two marks always, any further ones (rare) in a loop.
            std::uint64_t rest = whole & (whole - 1);
            lower += dropAtLowestMark(block, whole) + dropAtLowestMark(block, rest);
            for (rest &= rest - 1; rest; rest &= rest - 1) lower += dropAtLowestMark(block, rest);
        });
    alignas(64) std::uint64_t lanes[8];
    _mm512_store_si512(lanes, sums);
    std::uint64_t sum = 0;
    for (std::uint64_t lane : lanes) sum += lane;
    return sum - lower;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

}  // namespace

void luminanceRow(const std::uint8_t* pixels, std::uint8_t* grey, int width) {
    std::uint8_t exact[kChunk];
    int x = 0;
#ifdef SPOTWISE_WIDE_GREYS
    if (hasBytePermutes()) x = luminanceWide(pixels, grey, width);
#endif
    for (; x < width; x += kChunk) {
        const int n = width - x < kChunk ? width - x : kChunk;
        luminanceCandidates(pixels + 3 * x, grey + x, exact, n);
        settleWholeValues(pixels + 3 * x, grey + x, exact, n, luminanceTables());
    }
}

void brightnessRow(const std::uint8_t* pixels, std::uint8_t* grey, int width) {
    std::uint8_t exact[kChunk];
    int x = 0;
#ifdef SPOTWISE_WIDE_GREYS
    if (hasBytePermutes()) x = brightnessWide(pixels, grey, width);
#endif
    for (; x < width; x += kChunk) {
        const int n = width - x < kChunk ? width - x : kChunk;
        brightnessCandidates(pixels + 3 * x, grey + x, exact, n);
        settleWholeValues(pixels + 3 * x, grey + x, exact, n, brightnessTables());
    }
}

namespace {

SPOTWISE_VECTOR_CLONES
void spreadGreyPlain(const std::uint8_t* __restrict grey, std::uint8_t* __restrict pixels,
                     int width) {
    for (int x = 0; x < width; ++x) pixels[3 * x] = pixels[3 * x + 1] = pixels[3 * x + 2] = grey[x];
}

#ifdef SPOTWISE_WIDE_GREYS
// 64 greys become 192 pixel bytes through three byte permutes: byte k of the j-th 64 takes grey
// (64 j + k) / 3.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int spreadGreyWide(const std::uint8_t* grey,
                                                                          std::uint8_t* pixels,
                                                                          int width) {
    alignas(64) std::uint8_t order[3][64];
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 64; ++k) order[j][k] = static_cast<std::uint8_t>((64 * j + k) / 3);
    }
    const __mmask64 kAll = ~__mmask64{0};
    const __m512i i0 = _mm512_load_si512(order[0]), i1 = _mm512_load_si512(order[1]),
                  i2 = _mm512_load_si512(order[2]);
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        const __m512i g = _mm512_loadu_si512(grey + x);
        std::uint8_t* out = pixels + 3 * x;
        _mm512_storeu_si512(out, _mm512_maskz_permutexvar_epi8(kAll, i0, g));
        _mm512_storeu_si512(out + 64, _mm512_maskz_permutexvar_epi8(kAll, i1, g));
        _mm512_storeu_si512(out + 128, _mm512_maskz_permutexvar_epi8(kAll, i2, g));
    }
    return x;
}
#endif

}  // namespace

void spreadGreyRow(const std::uint8_t* grey, std::uint8_t* pixels, int width) {
    int x = 0;
#ifdef SPOTWISE_WIDE_GREYS
    if (hasBytePermutes()) x = spreadGreyWide(grey, pixels, width);
#endif
    spreadGreyPlain(grey + x, pixels + 3 * x, width - x);
}

}  // namespace spotwise

namespace spotwise {

namespace {

// Row loops of their own, so that they are compiled for the wider vector units too: at the
// baseline a byte loop of a row costs about as much as the grey weighting itself.
SPOTWISE_VECTOR_CLONES
void cutGreyRow(std::uint8_t* __restrict grey, int width, int cut) {
    for (int x = 0; x < width; ++x) grey[x] = grey[x] < cut ? 0 : 255;
}

SPOTWISE_VECTOR_CLONES
std::uint32_t sumGreyRow(const std::uint8_t* __restrict grey, int width) {
    std::uint32_t sum = 0;
    for (int x = 0; x < width; ++x) sum += grey[x];
    return sum;
}

// The rows' plain path: greys a chunk at a time through the row functions above.
template <typename Each>
void inChunks(int from, int width, Each each) {
    for (int x = from; x < width; x += kChunk) each(x, width - x < kChunk ? width - x : kChunk);
}

}  // namespace

void greyPixelRow(std::uint8_t* pixels, int width, std::optional<int> cut) {
    int x = 0;
#ifdef SPOTWISE_WIDE_GREYS
    if (hasBytePermutes()) x = greyPixelsWide(pixels, width, cut);
#endif
    std::uint8_t grey[kChunk];
    inChunks(x, width, [&](int at, int n) {
        luminanceRow(pixels + 3 * at, grey, n);
        if (cut) cutGreyRow(grey, n, *cut);
        spreadGreyRow(grey, pixels + 3 * at, n);
    });
}

std::uint64_t brightnessRowSum(const std::uint8_t* pixels, int width) {
    std::uint64_t sum = 0;
    int x = 0;
#ifdef SPOTWISE_WIDE_GREYS
    if (hasBytePermutes()) sum = brightnessSumWide(pixels, width, x);
#endif
    std::uint8_t grey[kChunk];
    inChunks(x, width, [&](int at, int n) {
        brightnessRow(pixels + 3 * at, grey, n);
        sum += sumGreyRow(grey, n);
    });
    return sum;
}

}  // namespace spotwise
