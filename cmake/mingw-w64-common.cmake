# Shared part of the MinGW-w64 toolchain files; RUX_MINGW_TRIPLET is set by the
# file that includes this one.
# The compilers of the posix thread model, where installed: they have
# std::thread (through winpthreads, linked in statically with the rest of the
# runtime). The default win32 model has none, and the generator then runs
# every search on the calling thread.
find_program(RUX_MINGW_POSIX_CXX ${RUX_MINGW_TRIPLET}-g++-posix)
if(RUX_MINGW_POSIX_CXX)
  set(CMAKE_C_COMPILER ${RUX_MINGW_TRIPLET}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${RUX_MINGW_POSIX_CXX})
else()
  set(CMAKE_C_COMPILER ${RUX_MINGW_TRIPLET}-gcc)
  set(CMAKE_CXX_COMPILER ${RUX_MINGW_TRIPLET}-g++)
endif()
set(CMAKE_RC_COMPILER ${RUX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RUX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
