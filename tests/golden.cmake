# Golden runs: each script of tests/golden/ played by the simulator and every dump compared
# with its recording (tests/golden/README.md). One test per script, so that they run side by
# side.
if(TARGET towerdef-sim AND python3_USABLE)
  file(GLOB golden_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/golden/*.txt)
  math(EXPR limit "120 * ${TOWERDEF_TIMEOUT_SCALE}")
  towerdef_runnable(sim towerdef-sim)
  foreach(script ${golden_scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME golden_${name}
      COMMAND ${TOWERDEF_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/golden/golden.py
              --sim ${sim} --resources ${PROJECT_SOURCE_DIR}/Resources ${script})
    set_tests_properties(golden_${name} PROPERTIES LABELS golden TIMEOUT ${limit})
  endforeach()
  towerdef_label_needs(golden towerdef-sim)
endif()
