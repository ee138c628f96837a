#include "image/column_gather.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// ELF only, like the other vector paths of the pixel operations.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
#include <immintrin.h>
#define SPOTWISE_BYTE_SHUFFLES 1
#endif

namespace spotwise {
namespace {

constexpr int kBlock = 4;             // destination pixels per shuffle
constexpr int kVector = 16;           // bytes loaded and stored per shuffle
constexpr std::uint8_t kZero = 0x80;  // a shuffle index that yields 0

void copyPixel(const std::uint8_t* from, std::uint8_t* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

#ifdef SPOTWISE_BYTE_SHUFFLES
bool hasByteShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// Each block's 16-byte store writes 4 bytes past its 12; the next block, shuffled or copied
// pixel by pixel, writes over them, and the last blocks are the ones whose store would leave the
// row, so they are never shuffled.
__attribute__((target("ssse3"))) void shuffleBlocks(const std::uint8_t* from, std::uint8_t* to,
                                                    const int* base, const std::uint8_t* shuffle,
                                                    const int* column, int blocks) {
    for (int b = 0; b < blocks; ++b) {
        std::uint8_t* dst = to + std::ptrdiff_t{3 * kBlock} * b;
        if (base[b] >= 0) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + base[b]));
            const __m128i order =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle + kVector * b));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(v, order));
        } else {
            for (int k = 0; k < kBlock; ++k) {
                copyPixel(from + std::ptrdiff_t{3} * column[kBlock * b + k], dst + 3 * k);
            }
        }
    }
}
#endif

}  // namespace

ColumnGather::ColumnGather(std::vector<int> column, int sourceWidth)
    : column_(std::move(column)), sourceWidth_(sourceWidth) {
#ifdef SPOTWISE_BYTE_SHUFFLES
    shuffles_ = hasByteShuffles();
#endif
    const auto width = static_cast<std::int64_t>(column_.size());
    const auto sourceBytes = 3 * static_cast<std::int64_t>(sourceWidth_);
    // Offsets into either row are kept as int.
    if (3 * width > INT32_MAX || sourceBytes > INT32_MAX) shuffles_ = false;
    if (!shuffles_) return;
    const std::int64_t blocks = width / kBlock;
    blockBase_.assign(static_cast<std::size_t>(blocks), -1);
    blockShuffle_.assign(static_cast<std::size_t>(blocks * kVector), kZero);
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t first = kBlock * b;
        if (3 * first + kVector > 3 * width) break;
        const std::int64_t base = 3 * static_cast<std::int64_t>(column_[first]);
        if (base + kVector > sourceBytes) continue;
        bool fits = true;
        for (int k = 0; k < 3 * kBlock; ++k) {
            const std::int64_t at = 3 * static_cast<std::int64_t>(column_[first + k / 3]) + k % 3;
            if (at < base || at >= base + kVector) {
                fits = false;
                break;
            }
            blockShuffle_[kVector * b + k] = static_cast<std::uint8_t>(at - base);
        }
        if (fits) blockBase_[b] = static_cast<int>(base);
    }
}

void ColumnGather::gather(const std::uint8_t* from, std::uint8_t* to) const {
    const int width = static_cast<int>(column_.size());
    int j = 0;
#ifdef SPOTWISE_BYTE_SHUFFLES
    if (shuffles_) {
        const int blocks = static_cast<int>(blockBase_.size());
        shuffleBlocks(from, to, blockBase_.data(), blockShuffle_.data(), column_.data(), blocks);
        j = kBlock * blocks;
    }
#endif
    // Four bytes at a time while the fourth, read from the next source pixel and written over
    // the next destination pixel, stays inside both rows; the next pixel overwrites it.
    for (; j + 1 < width && column_[j] + 1 < sourceWidth_; ++j) {
        std::memcpy(to + std::ptrdiff_t{3} * j, from + std::ptrdiff_t{3} * column_[j], 4);
    }
    for (; j < width; ++j) {
        copyPixel(from + std::ptrdiff_t{3} * column_[j], to + std::ptrdiff_t{3} * j);
    }
}

}  // namespace spotwise
