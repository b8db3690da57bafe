# ndk-build settings of libtowerdef.so.
APP_ABI := armeabi-v7a arm64-v8a x86_64
APP_PLATFORM := android-21
APP_STL := c++_static
APP_CPPFLAGS := -std=c++20 -Wall -Wextra
# The NDK's clang fuses a * b + c into one instruction on arm64 (and on armeabi-v7a where the
# FPU has one), which rounds once where x86-64 rounds twice: the guided first play's pointer
# then lands a cell off and units walk elsewhere than in the tests' recordings.
APP_CFLAGS := -ffp-contract=off
APP_OPTIM := release
