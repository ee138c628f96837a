// Memory for screen-sized pictures in mappings of their own, aligned to the kernel's 2 MiB pages
// and advised for them. On the virtual machines the program runs on, the first write to each
// fresh 4 KiB page costs tens of microseconds, so a 1920 x 1080 picture in fresh memory costs
// 20-40 ms before anything is drawn; in 2 MiB pages it is a few faults and under a millisecond.
// A released block goes straight back to the system, as a picture freed by the heap does.
#pragma once

#include <cstddef>

namespace spotwise {

// Blocks from this size on are worth a mapping of their own: a smaller one holds no whole 2 MiB
// page.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// A block of at least `bytes` (kLargeBlockBytes or more) starting on a 2 MiB boundary, or
// nullptr when no mapping can be made, `bytes` is smaller, or too many blocks are out at once;
// the caller then takes the memory from the heap as usual.
void* allocateLargeBlock(std::size_t bytes) noexcept;

// Unmaps `block` and returns true if allocateLargeBlock gave it; any other pointer is left alone
// (never read) and false returned. Safe from any thread.
bool releaseLargeBlock(void* block) noexcept;

}  // namespace spotwise
