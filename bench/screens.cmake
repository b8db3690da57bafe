# GPU texture memory and draw calls per screen, through the OpenGL ES 2 renderer offscreen
# (bench/screens.md). A plain program: one line per screen.
if(TARGET game AND TARGET gles_renderer)
  add_executable(bench_screens ${CMAKE_CURRENT_SOURCE_DIR}/screens.cpp)
  target_link_libraries(bench_screens PRIVATE game headless_host gles_renderer engine)
  target_compile_definitions(bench_screens PRIVATE TOWERDEF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
