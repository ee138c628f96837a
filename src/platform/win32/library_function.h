// Functions of system libraries looked up by name at their first use, so that the program starts
// even where a library is missing and only the feature that needs it fails.
#pragma once

#include <windows.h>

namespace spotwise::win32 {

// The entry `name` of `library` (loaded by its bare name and kept loaded), or nullptr.
FARPROC resolveLibraryFunction(const wchar_t* library, const char* name);

template <typename Function>
Function resolveAs(const wchar_t* library, const char* name) {
    // Through the generic function type, which every compiler accepts as a neutral cast.
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(resolveLibraryFunction(library, name)));
}

}  // namespace spotwise::win32
