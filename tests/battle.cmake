# The battle: scenario tests on the fixture maps and tables, with the game's real art.
if(TARGET game)
  towerdef_add_tests(battle_tests battle battle LIBS game headless_host engine)
  target_sources(battle_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation/GameFixture.cpp)
  target_include_directories(battle_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/foundation)
endif()

# The simulator's battle object, played on the real content.
if(TARGET towerdef-sim)
  towerdef_runnable(sim towerdef-sim)
  add_test(NAME battle_sim
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/battle/check_battle_sim.py
            ${sim} ${PROJECT_SOURCE_DIR}/Resources)
  set_tests_properties(battle_sim PROPERTIES LABELS battle TIMEOUT 180)
endif()
