# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64). Libraries are looked up in mingw-w64's own folder
# and in any folder named in CMAKE_FIND_ROOT_PATH (tools/build-windows names
# the one its libraries are installed into), never in this machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTriplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwTriplet}-gcc)
set(CMAKE_CXX_COMPILER ${mingwTriplet}-g++)
set(CMAKE_RC_COMPILER ${mingwTriplet}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingwTriplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The checkout's paths, which the libraries' assertions keep in the
# programs, written relative to it, so that a build in any folder gives the
# same bytes.
get_filename_component(orvanthe_checkout "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
string(APPEND CMAKE_C_FLAGS_INIT " -ffile-prefix-map=${orvanthe_checkout}/=")
string(APPEND CMAKE_CXX_FLAGS_INIT " -ffile-prefix-map=${orvanthe_checkout}/=")
