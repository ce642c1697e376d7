# Cross-builds the Linux program for arm64 with Debian's multiarch: crossbuild-essential-arm64
# and the :arm64 libraries beside the build machine's own. Qt's moc and rcc are the build
# machine's (Multi-Arch: foreign).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(toolchain_prefix aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc)
set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++)
set(PKG_CONFIG_EXECUTABLE ${toolchain_prefix}-pkg-config CACHE FILEPATH "pkg-config of the arm64 libraries")
set(QT_HOST_PATH /usr)

# The test programs run under qemu-user; the arm64 loader and libraries are found where
# multiarch installs them.
find_program(QEMU_AARCH64 qemu-aarch64-static)
if(QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64})
endif()
