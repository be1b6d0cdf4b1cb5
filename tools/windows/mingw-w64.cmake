# Cross-builds for 64-bit Windows with Debian's MinGW-w64, in its posix flavour (the C++ threads and
# <mutex> need it). Used by tools/windows/build for SDL2 and for the game.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUARZEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARZEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARZEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARZEL_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QUARZEL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
