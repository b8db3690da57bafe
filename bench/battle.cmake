# The battle benchmark plays the game itself, so it links the game (it is not a bench_*.cpp,
# which link the engine alone).
if(TARGET game)
  add_executable(bench_battle ${CMAKE_CURRENT_SOURCE_DIR}/battle_frame.cpp)
  target_link_libraries(bench_battle PRIVATE game headless_host engine benchmark::benchmark)
  target_compile_definitions(bench_battle PRIVATE TOWERDEF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
