/*
 * Finds a library's entry point, reusing a module already in the process before loading one.
 */
#include "platform/win32/library_function.h"

namespace spotwise::win32 {

FARPROC resolveLibraryFunction(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (!module) module = LoadLibraryW(library);
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace spotwise::win32
