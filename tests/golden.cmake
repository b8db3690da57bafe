# Golden runs: each script of tests/golden/ played by the simulator and every dump compared
# with its recording (tests/golden/README.md). One test per script, so that they run side by
# side.
if(TARGET towerdef-sim AND python3_USABLE)
  file(GLOB golden_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/golden/*.txt)
  towerdef_runnable(sim towerdef-sim)
  foreach(script ${golden_scripts})
    get_filename_component(name ${script} NAME_WE)
    towerdef_script_test(golden_${name} golden 120 golden/golden.py
      --sim ${sim} --resources ${PROJECT_SOURCE_DIR}/Resources ${script})
  endforeach()
  towerdef_label_needs(golden towerdef-sim)
endif()
