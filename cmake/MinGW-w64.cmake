# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (posix threads):
#   cmake -G Ninja -S . -B build-windows --toolchain cmake/MinGW-w64.cmake
# Everything is linked statically against the compiler's runtime (libgcc, libstdc++, winpthread),
# so the programs and the plug-in run on a Windows machine with nothing else installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORTELUX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VORTELUX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORTELUX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VORTELUX_MINGW_TRIPLE}-windres)

# Libraries and headers built for Windows are looked for only under the compiler's own root and the
# roots given with -DCMAKE_FIND_ROOT_PATH=... (tools/windows-build.sh gives the one where it installs
# libpng and libjpeg); programs only on the build machine. Packages may come from either: JUCE's
# CMake files and its code generator are the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VORTELUX_MINGW_TRIPLE})
file(GLOB VORTELUX_HOST_CMAKE_DIRS /usr/lib/*-linux-gnu/cmake)
list(APPEND CMAKE_PREFIX_PATH ${VORTELUX_HOST_CMAKE_DIRS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
