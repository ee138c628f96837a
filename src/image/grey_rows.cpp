#include "image/grey_rows.h"

#include <cstring>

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
// Greys of the G-th 16 of 64 pixels, into lane group G of `result`; marks whole values.
template <int G, typename Divide>
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline void wideGroup(
    const __m512i channel[3], __m512i w0, __m512i w1, __m512i w2, Divide divide, __m512i& result,
    std::uint64_t& whole) {
    const __m512i b32 = _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(channel[0], G));
    const __m512i g32 = _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(channel[1], G));
    const __m512i r32 = _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(channel[2], G));
    const __m512i n =
        _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(b32, w0), _mm512_mullo_epi32(g32, w1)),
                         _mm512_mullo_epi32(r32, w2));
    __m512i q;
    __mmask16 w;
    divide(n, q, w);
    whole |= static_cast<std::uint64_t>(w) << (16 * G);
    result = _mm512_inserti32x4(result, _mm512_cvtepi32_epi8(q), G);
}

// 64 pixels at a time: the blue, green and red bytes gathered from 192 bytes by byte permutes,
// the integer sum n and its quotient in 32-bit lanes, and the rare whole values settled in
// double as above. `divide` gives the quotient and whether it is whole from n.
template <typename Divide>
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline int wideGreys(
    const std::uint8_t* p, std::uint8_t* grey, int width, const std::uint32_t weights[3],
    Divide divide, const GreyTables& tables) {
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
    const __m512i w0 = _mm512_set1_epi32(static_cast<int>(weights[0]));
    const __m512i w1 = _mm512_set1_epi32(static_cast<int>(weights[1]));
    const __m512i w2 = _mm512_set1_epi32(static_cast<int>(weights[2]));
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        const std::uint8_t* block = p + 3 * x;
        const __m512i a = _mm512_loadu_si512(block), b = _mm512_loadu_si512(block + 64),
                      c3 = _mm512_loadu_si512(block + 128);
        __m512i channel[3];
        for (int c = 0; c < 3; ++c) {
            channel[c] = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(a, lowIndex[c], b),
                                                      fromThird[c], highIndex[c], c3);
        }
        __m512i result = _mm512_setzero_si512();
        std::uint64_t whole = 0;
        wideGroup<0>(channel, w0, w1, w2, divide, result, whole);
        wideGroup<1>(channel, w0, w1, w2, divide, result, whole);
        wideGroup<2>(channel, w0, w1, w2, divide, result, whole);
        wideGroup<3>(channel, w0, w1, w2, divide, result, whole);
        _mm512_storeu_si512(grey + x, result);
        while (whole) {
            const int k = __builtin_ctzll(whole);
            whole &= whole - 1;
            grey[x + k] = static_cast<std::uint8_t>(tables(block + 3 * k));
        }
    }
    return x;
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int luminanceWide(const std::uint8_t* p,
                                                                         std::uint8_t* grey,
                                                                         int width) {
    static constexpr std::uint32_t weights[3] = {299, 587, 114};
    // n / 1000 as (n / 8) / 125, the latter by the reciprocal 33555, exact below 2^15. As
    // 125 * 33555 = 2^22 + 71, the low 22 bits of (n / 8) * 33555 are 71 q + 33555 r for the
    // remainder r, below 33555 exactly when r is 0.
    auto divide = [](__m512i n, __m512i & q, __mmask16 & whole)
        __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) {
        const __m512i scaled =
            _mm512_mullo_epi32(_mm512_srli_epi32(n, 3), _mm512_set1_epi32(33555));
        q = _mm512_srli_epi32(scaled, 22);
        whole = _mm512_cmpeq_epi32_mask(_mm512_and_si512(n, _mm512_set1_epi32(7)),
                                        _mm512_setzero_si512()) &
                _mm512_cmplt_epu32_mask(_mm512_and_si512(scaled, _mm512_set1_epi32(0x3FFFFF)),
                                        _mm512_set1_epi32(33555));
    };
    return wideGreys(p, grey, width, weights, divide, luminanceTables());
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int brightnessWide(const std::uint8_t* p,
                                                                          std::uint8_t* grey,
                                                                          int width) {
    static constexpr std::uint32_t weights[3] = {11, 59, 30};
    // n / 100 by the reciprocal 5243, exact below 25600. As 100 * 5243 = 2^19 + 12, the low 19
    // bits of n * 5243 are 12 q + 5243 r, below 5243 exactly when r is 0.
    auto divide = [](__m512i n, __m512i & q, __mmask16 & whole)
        __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) {
        const __m512i scaled = _mm512_mullo_epi32(n, _mm512_set1_epi32(5243));
        q = _mm512_srli_epi32(scaled, 19);
        whole = _mm512_cmplt_epu32_mask(_mm512_and_si512(scaled, _mm512_set1_epi32(0x7FFFF)),
                                        _mm512_set1_epi32(5243));
    };
    return wideGreys(p, grey, width, weights, divide, brightnessTables());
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
