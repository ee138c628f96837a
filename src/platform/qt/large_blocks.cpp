#include "platform/qt/large_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace spotwise {
namespace {

struct Block {
    std::uintptr_t start = 0;
    std::size_t length = 0;
};

// The blocks handed out, so that a release is certain to be of one of ours before anything is
// unmapped. A picker holds a few pictures at a time; beyond the table the heap serves.
std::mutex blocksLock;
std::array<Block, 32> blocks;

std::size_t pageRounded(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

bool remember(std::uintptr_t start, std::size_t length) {
    const std::lock_guard<std::mutex> hold(blocksLock);
    for (Block& b : blocks) {
        if (b.start == 0) {
            b = {start, length};
            return true;
        }
    }
    return false;
}

}  // namespace

void* allocateLargeBlock(std::size_t bytes) noexcept {
    if (bytes < kLargeBlockBytes || bytes > PTRDIFF_MAX - 2 * kLargeBlockBytes) return nullptr;
    // The tail after the last whole 2 MiB page would be faulted in 4 KiB pages: the block takes
    // a whole last page where that adds little (a screen of 1920 x 1080 x 3 bytes gains 2 %).
    std::size_t length = pageRounded(bytes);
    const std::size_t whole = (length + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
    if (whole - length <= length / 8) length = whole;
    // Room to slide the start to a 2 MiB boundary; the ends outside the block are unmapped.
    const std::size_t reserved = length + kLargeBlockBytes;
    void* mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (first + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
    if (start > first) munmap(mapped, start - first);
    const std::uintptr_t end = first + reserved;
    if (end > start + length) munmap(reinterpret_cast<void*>(start + length), end - start - length);
    auto* block = reinterpret_cast<void*>(start);
    if (!remember(start, length)) {
        munmap(block, length);
        return nullptr;
    }
#if defined(MADV_HUGEPAGE)
    // Advice only: where huge pages are off or none is free, the block has ordinary pages.
    madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

bool releaseLargeBlock(void* block) noexcept {
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // Every block of ours starts on a 2 MiB boundary; nearly every other pointer is told apart
    // here without the lock.
    if (start == 0 || (start & (kLargeBlockBytes - 1)) != 0) return false;
    std::size_t length = 0;
    {
        const std::lock_guard<std::mutex> hold(blocksLock);
        for (Block& b : blocks) {
            if (b.start == start) {
                length = b.length;
                b = {};
                break;
            }
        }
    }
    if (length == 0) return false;
    munmap(block, length);
    return true;
}

}  // namespace spotwise
