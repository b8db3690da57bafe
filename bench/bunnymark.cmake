# Bunnymark: our renderer against SFML 2.5 (built only here, only when SFML is installed).
# bench/bunnymark.sh runs them side by side; see the figures there.
if(TARGET desktop_host)
  add_executable(bunnymark_ours ${CMAKE_CURRENT_SOURCE_DIR}/bunnymark_ours.cpp)
  target_link_libraries(bunnymark_ours PRIVATE desktop_host gles_renderer engine)
endif()
find_package(SFML 2.5 COMPONENTS graphics window system QUIET)
towerdef_outside(SFML PACKAGE libsfml-dev FOUND ${SFML_FOUND} FOR "bunnymark_sfml"
  FILES ${SFML_DIR}/SFMLConfig.cmake TARGETS sfml-graphics sfml-window sfml-system)
if(SFML_USABLE)
  add_executable(bunnymark_sfml ${CMAKE_CURRENT_SOURCE_DIR}/bunnymark_sfml.cpp)
  target_link_libraries(bunnymark_sfml PRIVATE sfml-graphics sfml-window sfml-system)
endif()
