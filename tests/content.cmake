# The content check decodes the music and effects with libmpg123 (Debian's libmpg123-dev,
# installed by scripts/deps.sh) to hear that the loops are loops and the effects short.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(content_tests PRIVATE PkgConfig::MPG123)
