# ndk-build settings of libtowerdef.so.
APP_ABI := armeabi-v7a arm64-v8a x86_64
APP_PLATFORM := android-21
APP_STL := c++_static
APP_CPPFLAGS := -std=c++20 -Wall -Wextra
APP_OPTIM := release
