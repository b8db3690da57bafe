# The simulator: its parts in-process (GoogleTest) and the executable on small scripts.
if(TARGET sim_core)
  towerdef_add_tests(sim_tests foundation sim LIBS sim_core)
  if(python3_USABLE)
    towerdef_runnable(sim towerdef-sim)
    add_test(NAME sim_scripts
      COMMAND ${TOWERDEF_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/sim/check_sim.py
              ${sim} ${PROJECT_SOURCE_DIR}/Resources)
    math(EXPR limit "180 * ${TOWERDEF_TIMEOUT_SCALE}")
    set_tests_properties(sim_scripts PROPERTIES LABELS foundation TIMEOUT ${limit})
    towerdef_label_needs(foundation towerdef-sim)
  endif()
endif()
