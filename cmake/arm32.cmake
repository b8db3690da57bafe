# Toolchain of the arm32 preset: armeabi-v7a (ARMv7-A, Thumb-2, NEON, 4-byte longs and
# pointers) with hard float, the ABI of Debian's armhf libraries it runs on (the device's
# armeabi-v7a passes floats in integer registers: the same arithmetic, other calls), under
# qemu-arm as a Cortex-A9. cmake/arm.cmake says the rest.
set(arm_set arm32)
set(arm_deb_arch armhf)
set(arm_triple arm-linux-gnueabihf)
set(arm_target armv7a-linux-gnueabihf)
set(arm_processor armv7-a)
set(arm_flags "-march=armv7-a -mthumb -mfpu=neon -mfloat-abi=hard")
set(arm_emulator qemu-arm)
set(arm_cpu cortex-a9)
include(${CMAKE_CURRENT_LIST_DIR}/arm.cmake)
