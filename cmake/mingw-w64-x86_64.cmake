# Cross-builds the Windows programs with mingw-w64 (x86_64), the compiler of the posix thread
# model (std::thread and std::mutex, which GoogleTest needs, exist only there). The executables
# link libgcc, libstdc++ and winpthread statically, so they run on Windows (and under Wine)
# without any DLL beside them. Tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SPOTWISE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SPOTWISE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SPOTWISE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${SPOTWISE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SPOTWISE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Static executables: the static form of the libraries found by package (libz.a, not libz.dll.a).
set(ZLIB_USE_STATIC_LIBS ON)

find_program(SPOTWISE_WINE NAMES wine wine64)
if(SPOTWISE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SPOTWISE_WINE})
endif()
