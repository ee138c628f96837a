// The desktop program's operator new and delete: blocks of screen-sized pictures (a capture of
// the screen, the image object's copy of it, the dimmed picture handed back) come from
// mappings in huge pages, which the program writes at once instead of paying a fault for every
// fresh 4 KiB page (see large_blocks.h); everything smaller comes from the heap as before.
// Only the desktop program links this file.
#include <cstdlib>
#include <new>

#include "platform/qt/large_blocks.h"

void* operator new(std::size_t bytes) {
    if (bytes >= spotwise::kLargeBlockBytes) {
        if (void* block = spotwise::allocateLargeBlock(bytes)) return block;
    }
    for (;;) {
        if (void* memory = std::malloc(bytes != 0 ? bytes : 1)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* memory) noexcept {
    if (memory && !spotwise::releaseLargeBlock(memory)) std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}
