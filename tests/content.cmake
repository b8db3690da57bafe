# The content check decodes the music and effects with libmpg123 (Debian's libmpg123-dev,
# installed by scripts/deps.sh) to hear that the loops are loops and the effects short.
# Without it (the 32-bit build has no i386 copy) content_tests is left out of the build.
if(TARGET content_tests)
  find_package(PkgConfig)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(MPG123 IMPORTED_TARGET libmpg123)
  endif()
  towerdef_outside(libmpg123 PACKAGE libmpg123-dev FOUND "${MPG123_FOUND}" FOR "content_tests"
    FILES ${MPG123_INCLUDEDIR}/mpg123.h ${MPG123_LINK_LIBRARIES})
  if(libmpg123_USABLE)
    target_link_libraries(content_tests PRIVATE PkgConfig::MPG123)
  else()
    set_target_properties(content_tests PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endif()
