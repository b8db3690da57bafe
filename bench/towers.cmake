# The tower benchmark plays the game itself, like the battle benchmark, and draws through
# the OpenGL ES 2 renderer offscreen when it is built.
if(TARGET game AND TARGET gles_renderer)
  add_executable(bench_towers ${CMAKE_CURRENT_SOURCE_DIR}/tower_frame.cpp)
  target_link_libraries(bench_towers PRIVATE game headless_host gles_renderer engine benchmark::benchmark)
  target_compile_definitions(bench_towers PRIVATE TOWERDEF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
