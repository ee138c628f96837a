#include "platform/qt/qt_desktop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace spotwise {

QtDesktop::QtDesktop(Diagnostics& diagnostics)
    : x11_(qtX11Connection()),
      screen_(x11_, diagnostics),
      input_(x11_, screen_),
      windowing_(x11_, screen_),
      hotkeys_(x11_, [this](NativeHandle owner, int id) { windowing_.deliverHotkey(owner, id); }),
      tooltips_(windowing_) {
#if defined(__GLIBC__)
    // Pictures of a capture's size come and go with every tick of the overlay and every picker.
    // Once the first of them is freed, glibc raises its threshold for mapping blocks of their
    // own and keeps the later ones in the heap, which then holds megabytes it no longer uses; a
    // fixed threshold hands each one back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace spotwise
