# Cross-compiles for 64-bit Windows with Debian's mingw-w64, posix thread model
# (its libstdc++ has std::thread and std::mutex through winpthread).
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMTRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMTRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMTRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMTRA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${LUMTRA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${LUMTRA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# Libraries and headers only from the Windows side (and from the prefixes
# given in CMAKE_PREFIX_PATH); programs run during the build from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMTRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No runtime DLL beside the programs: libgcc, libstdc++ and winpthread are
# linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# LUMTRA_WINDOWS_PREFIX: where scripts/build-windows installs SQLite and
# GoogleTest built for Windows.
if(LUMTRA_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${LUMTRA_WINDOWS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${LUMTRA_WINDOWS_PREFIX})
endif()
