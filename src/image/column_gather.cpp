#include "image/column_gather.h"

#include <algorithm>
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

// Destination pixels first..end - 1, in order. Four bytes at a time before `fourByteEnd`,
// where the fourth, read from the next source pixel and written over the next destination
// pixel, stays inside both rows; the next pixel overwrites it.
void copyPixels(const std::uint8_t* from, std::uint8_t* to, const int* column, int first, int end,
                int fourByteEnd) {
    int j = first;
    for (const int wide = std::min(end, fourByteEnd); j < wide; ++j) {
        std::memcpy(to + std::ptrdiff_t{3} * j, from + std::ptrdiff_t{3} * column[j], 4);
    }
    for (; j < end; ++j)
        copyPixel(from + std::ptrdiff_t{3} * column[j], to + std::ptrdiff_t{3} * j);
}

#ifdef SPOTWISE_BYTE_SHUFFLES
bool hasByteShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// Each block's 16-byte store writes 4 bytes past its 12; the next block, shuffled or copied
// pixel by pixel, writes over them, and the last blocks are the ones whose store would leave the
// row, so they are never shuffled.
struct Shuffles {
    const int* base;
    const std::uint8_t* shuffle;
    const int* secondBase;
    const std::uint8_t* secondShuffle;
};

__attribute__((target("ssse3"))) inline __m128i shuffled(const std::uint8_t* from, int base,
                                                         const std::uint8_t* order) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + base)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(order)));
}

__attribute__((target("ssse3"))) void shuffleBlocks(const std::uint8_t* from, std::uint8_t* to,
                                                    const Shuffles& s, const int* column,
                                                    int blocks, int fourByteEnd) {
    for (int b = 0; b < blocks; ++b) {
        if (s.base[b] >= 0) {
            __m128i v = shuffled(from, s.base[b], s.shuffle + kVector * b);
            if (s.secondBase[b] >= 0) {
                v = _mm_or_si128(v, shuffled(from, s.secondBase[b], s.secondShuffle + kVector * b));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + std::ptrdiff_t{3 * kBlock} * b), v);
        } else {
            copyPixels(from, to, column, kBlock * b, kBlock * (b + 1), fourByteEnd);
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
    // Source columns never decrease, so the pixels that may take four bytes come first.
    while (fourByteEnd_ + 1 < width && column_[fourByteEnd_] + 1 < sourceWidth_) ++fourByteEnd_;
    const auto sourceBytes = 3 * static_cast<std::int64_t>(sourceWidth_);
    // Offsets into either row are kept as int.
    if (3 * width > INT32_MAX || sourceBytes > INT32_MAX) shuffles_ = false;
    if (!shuffles_) return;
    const std::int64_t blocks = width / kBlock;
    blockBase_.assign(static_cast<std::size_t>(blocks), -1);
    secondBase_.assign(static_cast<std::size_t>(blocks), -1);
    blockShuffle_.assign(static_cast<std::size_t>(blocks * kVector), kZero);
    secondShuffle_.assign(static_cast<std::size_t>(blocks * kVector), kZero);
    // Whether destination bytes from..to - 1 of the block starting at pixel `first` come from
    // the 16 source bytes at `base` (inside the row); if so their shuffle indices go to `order`.
    auto fits = [&](std::int64_t first, int from, int to, std::int64_t base, std::uint8_t* order) {
        if (base + kVector > sourceBytes) return false;
        for (int k = from; k < to; ++k) {
            const std::int64_t at = 3 * static_cast<std::int64_t>(column_[first + k / 3]) + k % 3;
            if (at < base || at >= base + kVector) return false;
            order[k] = static_cast<std::uint8_t>(at - base);
        }
        return true;
    };
    bool anyFits = false;
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t first = kBlock * b;
        if (3 * first + kVector > 3 * width) break;
        std::uint8_t* order = blockShuffle_.data() + kVector * b;
        std::uint8_t* secondOrder = secondShuffle_.data() + kVector * b;
        const std::int64_t base = 3 * static_cast<std::int64_t>(column_[first]);
        const std::int64_t secondBase = 3 * static_cast<std::int64_t>(column_[first + 2]);
        if (fits(first, 0, 3 * kBlock, base, order)) {
            blockBase_[b] = static_cast<int>(base);
        } else if (fits(first, 0, 6, base, order) && fits(first, 6, 12, secondBase, secondOrder)) {
            // The first shuffle leaves the second pair's bytes zero, and the second the first's.
            std::fill(order + 6, order + kVector, kZero);
            blockBase_[b] = static_cast<int>(base);
            secondBase_[b] = static_cast<int>(secondBase);
        } else {
            continue;
        }
        anyFits = true;
    }
    // Shrinking far enough, no group fits: pixel by pixel throughout.
    if (!anyFits) {
        shuffles_ = false;
        std::vector<int>().swap(blockBase_);
        std::vector<int>().swap(secondBase_);
        std::vector<std::uint8_t>().swap(blockShuffle_);
        std::vector<std::uint8_t>().swap(secondShuffle_);
    }
}

void ColumnGather::gather(const std::uint8_t* from, std::uint8_t* to) const {
    const int width = static_cast<int>(column_.size());
    int j = 0;
#ifdef SPOTWISE_BYTE_SHUFFLES
    if (shuffles_) {
        const int blocks = static_cast<int>(blockBase_.size());
        const Shuffles shuffles{blockBase_.data(), blockShuffle_.data(), secondBase_.data(),
                                secondShuffle_.data()};
        shuffleBlocks(from, to, shuffles, column_.data(), blocks, fourByteEnd_);
        j = kBlock * blocks;
    }
#endif
    copyPixels(from, to, column_.data(), j, width, fourByteEnd_);
}

}  // namespace spotwise
