# Cross build for aarch64 Linux with Debian's cross toolchain and the
# :arm64 libraries that `scripts/setup arm64` installs beside the native
# ones (multiarch: /usr/lib/aarch64-linux-gnu). CTest runs the test
# programs through user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and package files of the target only; programs (bzip2,
# the emulator) are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# The programs run on the multiarch libraries: libc6:arm64 and its loader
# in /lib, the default prefix. The cross toolchain's own copy of the C
# library (/usr/aarch64-linux-gnu) is another build of it, and its loader
# with the multiarch libc.so.6 hangs the first thread join.
find_program(CORVALEN_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CORVALEN_QEMU_AARCH64}")
