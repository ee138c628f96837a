/*
 * Puts rows of bytes through lookup tables or reverses their pixels, 64 or 63 bytes at a time
 * where the processor can. Each row function asks hasBytePermutes, lets a wide function take as
 * many full blocks as fit, and gets back how far it came. The plain loop goes on from that point
 * to the end of the row, and does the whole row when the wide path is absent.
 */
#include "image/byte_tables.h"

// ELF only: GCC cannot keep spilled 64-byte vectors aligned on the Windows stack.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
#include <immintrin.h>
#define SPOTWISE_BYTE_PERMUTES 1
#endif

namespace spotwise {
namespace {

#ifdef SPOTWISE_BYTE_PERMUTES

// Byte k of a 64-byte block at offset i belongs to channel (i + k) mod 3; 64 mod 3 is 1, so the
// channel masks turn with every block. They are constants, built once here rather than per row.
constexpr std::uint64_t channelMask(int phase, int channel) {
    // Example: phase 1, channel 0 sets bits 2, 5, 8 and so on, since (1 + 2) mod 3 is 0.
    std::uint64_t m = 0;
    for (int k = 0; k < 64; ++k) {
        if ((phase + k) % 3 == channel) m |= std::uint64_t{1} << k;
    }
    return m;
}

constexpr std::uint64_t kChannelMasks[3][3] = {
    {channelMask(0, 0), channelMask(0, 1), channelMask(0, 2)},
    {channelMask(1, 0), channelMask(1, 1), channelMask(1, 2)},
    {channelMask(2, 0), channelMask(2, 1), channelMask(2, 2)},
};

struct WideTable {
    __m512i quarter[4];
};

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i lookUp64(const WideTable& t,
                                                                               __m512i v) {
    // Each two-table permute covers 128 entries by the low seven bits; bit 7 picks the half.
    const __m512i low = _mm512_permutex2var_epi8(t.quarter[0], v, t.quarter[1]);
    // Example: value 200 has low seven bits 72, which pick entry 8 of quarter[3], table index 3 *
    // 64 + 8 = 200; its set bit 7 makes the blend take this half.
    const __m512i high = _mm512_permutex2var_epi8(t.quarter[2], v, t.quarter[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) WideTable wide(const ByteTable& table) {
    WideTable t;
    for (int q = 0; q < 4; ++q) t.quarter[q] = _mm512_loadu_si512(table.data() + 64 * q);
    return t;
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int lookUpRowWide(std::uint8_t* p, int n,
                                                                         const ByteTable& table) {
    const WideTable t = wide(table);
    int i = 0;
    for (; i + 64 <= n; i += 64) {
        _mm512_storeu_si512(p + i, lookUp64(t, _mm512_loadu_si512(p + i)));
    }
    return i;
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int lookUpPixelRowWide(
    std::uint8_t* p, int n, const std::array<ByteTable, 3>& tables) {
    const WideTable t0 = wide(tables[0]), t1 = wide(tables[1]), t2 = wide(tables[2]);
    int i = 0;
    for (int phase = 0; i + 64 <= n; i += 64, phase = (phase + 1) % 3) {
        const __m512i v = _mm512_loadu_si512(p + i);
        // The blue table's results fill all 64 bytes first; the two blends then replace the green
        // and red positions, so each byte ends with its own channel's entry.
        __m512i r = lookUp64(t0, v);
        r = _mm512_mask_blend_epi8(kChannelMasks[phase][1], r, lookUp64(t1, v));
        r = _mm512_mask_blend_epi8(kChannelMasks[phase][2], r, lookUp64(t2, v));
        _mm512_storeu_si512(p + i, r);
    }
    return i;
}
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int reversePixelsWide(
    const std::uint8_t* from, std::uint8_t* to, int w) {
    // 21 pixels (63 bytes) per step: output pixel p takes input pixel 20 - p.
    alignas(64) std::uint8_t order[64];
    for (int k = 0; k < 64; ++k)
        order[k] = static_cast<std::uint8_t>(k < 63 ? 3 * (20 - k / 3) + k % 3 : 63);
    const __m512i index = _mm512_load_si512(order);
    // Leaves out the 64th byte. The first store ends exactly at the end of the destination row, so
    // a full 64-byte store would write one byte beyond it.
    const __mmask64 bytes = (__mmask64{1} << 63) - 1;
    int x = 0;
    for (; x + 21 <= w; x += 21) {
        const __m512i v = _mm512_maskz_loadu_epi8(bytes, from + 3 * x);
        _mm512_mask_storeu_epi8(to + 3 * (w - x - 21), bytes,
                                _mm512_maskz_permutexvar_epi8(bytes, index, v));
    }
    return x;
}
#endif

}  // namespace

bool hasBytePermutes() {
#ifdef SPOTWISE_BYTE_PERMUTES
    static const bool has = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
#else
    return false;
#endif
}

void reversePixels(const std::uint8_t* from, std::uint8_t* to, int w) {
    int x = 0;
#ifdef SPOTWISE_BYTE_PERMUTES
    if (hasBytePermutes()) x = reversePixelsWide(from, to, w);
#endif
    // With w = 50 the wide path mirrors pixels 0 to 41 into 49 down to 8, and this loop puts the
    // last eight into 7 down to 0.
    for (; x < w; ++x) {
        to[3 * (w - 1 - x)] = from[3 * x];
        to[3 * (w - 1 - x) + 1] = from[3 * x + 1];
        to[3 * (w - 1 - x) + 2] = from[3 * x + 2];
    }
}

void lookUpRow(std::uint8_t* p, int n, const ByteTable& table) {
    int i = 0;
#ifdef SPOTWISE_BYTE_PERMUTES
    if (hasBytePermutes()) i = lookUpRowWide(p, n, table);
#endif
    for (; i < n; ++i) p[i] = table[p[i]];
}

void lookUpPixelRow(std::uint8_t* p, int n, const std::array<ByteTable, 3>& tables) {
    int i = 0;
#ifdef SPOTWISE_BYTE_PERMUTES
    if (hasBytePermutes()) i = lookUpPixelRowWide(p, n, tables);
#endif
    // i still counts from the start of the row, so i % 3 stays the channel after the wide path: at
    // i = 64 the next byte is green.
    for (; i < n; ++i) p[i] = tables[i % 3][p[i]];
}

}  // namespace spotwise
