# The resource benchmark compares the candidate PNG decoders directly.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
find_package(PNG REQUIRED)
target_link_libraries(bench_resources PRIVATE PkgConfig::SPNG PNG::PNG stb)
