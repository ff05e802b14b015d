# Cross build for 64-bit ARM Linux (the phone's processor) with Debian's cross
# compiler and the arm64 libraries installed through multiarch, which live in
# /usr/lib/aarch64-linux-gnu beside the host's. Programs built here run under
# qemu's user-mode emulator, which CTest and gtest_discover_tests call for us.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The cross compiler's own sysroot, then the host root for multiarch packages:
# CMAKE_LIBRARY_ARCHITECTURE keeps the searches in the arm64 folders of both.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

find_program(CRANKY_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
# The arm64 loader and libraries: the multiarch folders of the host root unless
# QEMU_LD_PREFIX names another arm64 root at configure time.
if(DEFINED ENV{QEMU_LD_PREFIX})
  set(CRANKY_ARM64_ROOT $ENV{QEMU_LD_PREFIX})
else()
  set(CRANKY_ARM64_ROOT /)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CRANKY_QEMU_AARCH64} -L ${CRANKY_ARM64_ROOT})
