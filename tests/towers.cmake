# Towers and shots through the simulator: its `tower` command and the dump's towers and
# bullets, on the real game.
if(TARGET sim_core)
  towerdef_runnable(sim towerdef-sim)
  add_test(NAME sim_towers
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/sim/check_towers.py
            ${sim} ${PROJECT_SOURCE_DIR}/Resources)
  set_tests_properties(sim_towers PROPERTIES LABELS battle TIMEOUT 180)
endif()
