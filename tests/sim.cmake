# The simulator: its parts in-process (GoogleTest) and the executable on small scripts.
if(TARGET sim_core)
  towerdef_add_tests(sim_tests foundation sim LIBS sim_core)
  if(python3_USABLE)
    towerdef_runnable(sim towerdef-sim)
    towerdef_script_test(sim_scripts foundation 180 sim/check_sim.py ${sim} ${PROJECT_SOURCE_DIR}/Resources)
    towerdef_label_needs(foundation towerdef-sim)
  endif()
endif()
