# The battle's pop-ups through the simulator, played on the real content.
if(TARGET towerdef-sim)
  towerdef_runnable(sim towerdef-sim)
  add_test(NAME battle_menus_sim
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/battle/check_menus_sim.py
            ${sim} ${PROJECT_SOURCE_DIR}/Resources)
  set_tests_properties(battle_menus_sim PROPERTIES LABELS battle TIMEOUT 180)
endif()
