# The resource benchmark compares the candidate PNG decoders directly: libpng (the engine's
# own), libspng and stb_image. Without the peers it is left out of the build.
find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(SPNG IMPORTED_TARGET spng)
endif()
towerdef_outside(libspng PACKAGE libspng-dev FOUND ${SPNG_FOUND} FOR "bench_resources"
  FILES ${SPNG_INCLUDEDIR}/spng.h ${SPNG_LINK_LIBRARIES})
find_path(STB_INCLUDE_DIR stb/stb_image.h)
find_library(STB_LIBRARY stb)
set(stb_found FALSE)
if(STB_INCLUDE_DIR AND STB_LIBRARY)
  set(stb_found TRUE)
endif()
towerdef_outside(stb_image PACKAGE libstb-dev FOUND ${stb_found} FOR "bench_resources"
  FILES ${STB_INCLUDE_DIR}/stb/stb_image.h ${STB_LIBRARY})
if(libspng_USABLE AND stb_image_USABLE)
  target_include_directories(bench_resources PRIVATE ${STB_INCLUDE_DIR})
  target_link_libraries(bench_resources PRIVATE PkgConfig::SPNG PNG::PNG ${STB_LIBRARY})
else()
  set_target_properties(bench_resources PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
