#include "image/grey_rows.h"

#include <cstring>

#include "image/grey_tables.h"
#include "image/vector_clones.h"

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
        const auto n = static_cast<std::uint16_t>(11 * p[3 * x] + 59 * p[3 * x + 1] + 30 * p[3 * x + 2]);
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

}  // namespace

void luminanceRow(const std::uint8_t* pixels, std::uint8_t* grey, int width) {
    std::uint8_t exact[kChunk];
    for (int x = 0; x < width; x += kChunk) {
        const int n = width - x < kChunk ? width - x : kChunk;
        luminanceCandidates(pixels + 3 * x, grey + x, exact, n);
        settleWholeValues(pixels + 3 * x, grey + x, exact, n, luminanceTables());
    }
}

void brightnessRow(const std::uint8_t* pixels, std::uint8_t* grey, int width) {
    std::uint8_t exact[kChunk];
    for (int x = 0; x < width; x += kChunk) {
        const int n = width - x < kChunk ? width - x : kChunk;
        brightnessCandidates(pixels + 3 * x, grey + x, exact, n);
        settleWholeValues(pixels + 3 * x, grey + x, exact, n, brightnessTables());
    }
}

SPOTWISE_VECTOR_CLONES
void spreadGreyRow(const std::uint8_t* __restrict grey, std::uint8_t* __restrict pixels, int width) {
    for (int x = 0; x < width; ++x) pixels[3 * x] = pixels[3 * x + 1] = pixels[3 * x + 2] = grey[x];
}

}  // namespace spotwise
