# The battle: scenario tests on the fixture maps and tables, with the game's real art.
if(TARGET game)
  towerdef_add_tests(battle_tests battle battle LIBS game headless_host engine)
  target_sources(battle_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation/GameFixture.cpp)
  target_include_directories(battle_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation)
endif()
