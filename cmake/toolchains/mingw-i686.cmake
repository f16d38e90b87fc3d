# Cross-building for the game's process: 32-bit Windows (i686) with Debian's
# mingw-w64, the posix thread model (std::thread and friends), and wine to run
# what is built here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TARNHUD_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TARNHUD_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNHUD_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNHUD_MINGW}-windres)
set(CMAKE_OBJDUMP ${TARNHUD_MINGW}-objdump)

# Libraries and headers from the cross sysroot only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TARNHUD_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools built here run under wine, quietly.
find_program(TARNHUD_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEDEBUG=-all ${TARNHUD_WINE})
