# Toolchain of the android32 preset: the engine, the game and jni/ as the NDK's armeabi-v7a
# build sees them (clang, libc++, 4-byte pointers and longs, unsigned char, no exceptions,
# API 21's C library),
# on this machine's i386 libraries so that the tests can run. scripts/deps.sh android32
# installs what it needs.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(ndk_flags "-m32 -funsigned-char")
set(CMAKE_C_FLAGS_INIT "${ndk_flags}")
set(CMAKE_CXX_FLAGS_INIT "${ndk_flags} -stdlib=libc++ -fno-exceptions")
# what Android's C library lacks at the NDK build's API level
string(APPEND CMAKE_CXX_FLAGS_INIT " -include ${CMAKE_CURRENT_LIST_DIR}/android-api21.h")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-m32 -stdlib=libc++")
endforeach()
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# scripts/deps.sh's set of packages this build needs (scripts/check-deps.py reads it)
set(TOWERDEF_DEPS_SET android32 CACHE STRING "scripts/deps.sh set of this build")

# Debian's GoogleTest libraries are built against libstdc++ for 64 bits: build its sources.
set(TOWERDEF_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build")

# Without these the compiler check fails with a linker message; name the packages instead.
find_program(android32_clang clang++)
if(NOT android32_clang)
  message(FATAL_ERROR "clang++ not found: install Debian's clang (./scripts/deps.sh android32)")
endif()
foreach(probe "libc++.so:libc++-14-dev:i386" "libc++abi.so:libc++abi-14-dev:i386"
              "crt1.o:libc6-dev:i386" "crtbegin.o:libgcc-12-dev:i386")
  string(REPLACE ":" ";" probe "${probe}")
  list(POP_FRONT probe file)
  list(JOIN probe ":" package)
  execute_process(COMMAND ${android32_clang} -m32 -stdlib=libc++ -print-file-name=${file}
                  OUTPUT_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${where}")
    message(FATAL_ERROR "32-bit ${file} not found: install Debian's ${package} "
                        "(./scripts/deps.sh android32 installs the 32-bit build's packages)")
  endif()
  # for outside-packages.txt (the top-level CMakeLists records them)
  list(APPEND TOWERDEF_TOOLCHAIN_OUTSIDE "${package}\t${where}")
endforeach()
