# The level result and the guided first play through the simulator: the dump's result and
# guide on the real game.
if(TARGET sim_core)
  towerdef_runnable(sim towerdef-sim)
  add_test(NAME sim_result
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/sim/check_result.py
            ${sim} ${PROJECT_SOURCE_DIR}/Resources)
  set_tests_properties(sim_result PROPERTIES LABELS battle TIMEOUT 180)
endif()
