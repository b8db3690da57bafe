# Toolchain of the arm64 preset: arm64-v8a (AArch64, 8-byte longs and pointers), run under
# qemu-aarch64 as a Cortex-A53, the most common core of such phones. cmake/arm.cmake says the rest.
set(arm_set arm64)
set(arm_deb_arch arm64)
set(arm_triple aarch64-linux-gnu)
set(arm_target aarch64-linux-gnu)
set(arm_processor aarch64)
set(arm_flags "-march=armv8-a")
set(arm_emulator qemu-aarch64)
set(arm_cpu cortex-a53)
include(${CMAKE_CURRENT_LIST_DIR}/arm.cmake)
