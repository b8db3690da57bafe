# What the arm32 and arm64 toolchains share: the engine, the game and their tests built for an
# ARM processor as the NDK's clang builds the device library (libc++, no exceptions, unsigned
# char, API 21's C library), against a sysroot unpacked from Debian's packages of that
# architecture (scripts/sysroot.sh, which scripts/deps.sh ARM-SET runs), linked by lld, and run
# under Debian's user-mode emulator (qemu-user).
# Set before including: arm_set (the deps.sh set), arm_deb_arch, arm_triple (Debian's),
# arm_target (clang's), arm_processor, arm_flags, arm_emulator, arm_cpu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${arm_processor})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${arm_target})
set(CMAKE_CXX_COMPILER_TARGET ${arm_target})
set(CMAKE_LIBRARY_ARCHITECTURE ${arm_triple})

get_filename_component(arm_default_sysroot ${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/${arm_deb_arch} ABSOLUTE)
set(TOWERDEF_SYSROOT ${arm_default_sysroot} CACHE PATH "Debian ${arm_deb_arch} packages unpacked (scripts/sysroot.sh)")
if(NOT EXISTS ${TOWERDEF_SYSROOT}/var/lib/dpkg/status)
  message(FATAL_ERROR "${TOWERDEF_SYSROOT} holds no sysroot: ./scripts/deps.sh ${arm_set} unpacks it")
endif()
set(CMAKE_SYSROOT ${TOWERDEF_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TOWERDEF_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${TOWERDEF_SYSROOT}/usr/lib/${arm_triple}/pkgconfig:${TOWERDEF_SYSROOT}/usr/share/pkgconfig)

# Floating point as on x86-64: clang fuses a * b + c into one instruction where the processor
# has one (fmadd on arm64), which rounds once instead of twice, and the game's arithmetic then
# plays differently from the x86-64 builds (and from armeabi-v7a's VFPv3, which has none).
set(arm_common "${arm_flags} -funsigned-char -ffp-contract=off")
set(CMAKE_C_FLAGS_INIT "${arm_common}")
# libc++'s headers from the sysroot, never the machine's (android32 installs i386 ones).
set(CMAKE_CXX_FLAGS_INIT "${arm_common} -nostdinc++ -isystem ${TOWERDEF_SYSROOT}/usr/lib/llvm-14/include/c++/v1 -fno-exceptions")
# what Android's C library lacks at the NDK build's API level
string(APPEND CMAKE_CXX_FLAGS_INIT " -include ${CMAKE_CURRENT_LIST_DIR}/android-api21.h")
foreach(kind EXE SHARED MODULE)
  # (the compile flags come along to the link, where -nostdinc++ has nothing to do)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -stdlib=libc++ -Wno-unused-command-line-argument")
endforeach()

# scripts/deps.sh's set of packages this build needs (scripts/check-deps.py reads it)
set(TOWERDEF_DEPS_SET ${arm_set} CACHE STRING "scripts/deps.sh set of this build")
# Debian's GoogleTest libraries are built against libstdc++ for x86-64: build its sources.
set(TOWERDEF_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build")

# The tests run under the emulator; a test that starts a program of the tree itself goes
# through towerdef_runnable() (tests/CMakeLists.txt).
find_program(TOWERDEF_EMULATOR ${arm_emulator})
find_program(TOWERDEF_LLD ld.lld)
find_program(arm_clang clang++)
foreach(tool "TOWERDEF_EMULATOR:qemu-user" "TOWERDEF_LLD:lld" "arm_clang:clang")
  string(REPLACE ":" ";" tool "${tool}")
  list(GET tool 0 var)
  list(GET tool 1 package)
  if(NOT ${var})
    message(FATAL_ERROR "${var} not found: install Debian's ${package} (./scripts/deps.sh ${arm_set})")
  endif()
endforeach()
set(TOWERDEF_TARGET ${arm_target} CACHE INTERNAL "clang target of the tree (scripts/check-deps.py)")
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOWERDEF_EMULATOR} -cpu ${arm_cpu} -L ${TOWERDEF_SYSROOT})

# Without these the compiler check fails with a linker message; name the packages instead.
foreach(probe "libc++.so:libc++-14-dev" "libc++abi.so:libc++abi-14-dev" "crt1.o:libc6-dev"
              "crtbegin.o:libgcc-12-dev")
  string(REPLACE ":" ";" probe "${probe}")
  list(GET probe 0 file)
  list(GET probe 1 package)
  execute_process(COMMAND ${arm_clang} --target=${arm_target} --sysroot=${TOWERDEF_SYSROOT}
                          -stdlib=libc++ -print-file-name=${file}
                  OUTPUT_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${where}")
    message(FATAL_ERROR "${arm_deb_arch} ${file} not found in ${TOWERDEF_SYSROOT}: it comes with "
                        "Debian's ${package}:${arm_deb_arch} (./scripts/deps.sh ${arm_set})")
  endif()
  # for outside-packages.txt (the top-level CMakeLists records them)
  list(APPEND TOWERDEF_TOOLCHAIN_OUTSIDE "${package}:${arm_deb_arch}\t${where}")
endforeach()
list(APPEND TOWERDEF_TOOLCHAIN_OUTSIDE "qemu-user\t${TOWERDEF_EMULATOR}" "lld\t${TOWERDEF_LLD}")
