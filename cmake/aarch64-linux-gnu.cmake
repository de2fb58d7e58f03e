# Cross build for arm64 with Debian's cross compiler (g++-aarch64-linux-gnu);
# ctest runs what it builds under qemu-user, against the arm64 C and C++
# libraries of libc6-arm64-cross and libstdc++6-arm64-cross.
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake \
#         -DVELMORA_PROGRAM=OFF -DVELMORA_TESTS=ON -DVELMORA_GTEST_SOURCE=/usr/src/googletest
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

# Boost is header-only and the same on every architecture, so the host's
# copy serves. The cross compiler sees /usr/include/boost alone, through a
# folder of its own: all of /usr/include would put the host's C library
# headers before its own.
set(host_boost ${CMAKE_BINARY_DIR}/host-boost)
if(NOT EXISTS ${host_boost}/boost)
  file(MAKE_DIRECTORY ${host_boost})
  file(CREATE_LINK /usr/include/boost ${host_boost}/boost SYMBOLIC)
endif()
set(Boost_INCLUDE_DIR ${host_boost} CACHE PATH "Boost's headers (the host's, for the cross build)")

# LittleCMS 2 is loaded by name at run time, so only its header is compiled
# against, and that header is the same on every architecture: the host's
# serves, through a folder of its own for the same reason.
set(host_lcms2 ${CMAKE_BINARY_DIR}/host-lcms2)
if(NOT EXISTS ${host_lcms2}/lcms2.h)
  file(MAKE_DIRECTORY ${host_lcms2})
  file(CREATE_LINK /usr/include/lcms2.h ${host_lcms2}/lcms2.h SYMBOLIC)
endif()
set(LCMS2_HOST_INCLUDE_DIR ${host_lcms2} CACHE PATH "LittleCMS 2's header (the host's, for the cross build)")
