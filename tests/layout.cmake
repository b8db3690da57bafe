# The layout check over every screen and state (tests/layout/tour.py), one test per screen
# shape, side by side: each fails on any finding of the simulator's `layout` command. All six
# take 82 s on 2 cores (`taskset -c 0,1 ctest -L layout -j2`, 154 states each).
if(TARGET towerdef-sim AND python3_USABLE)
  towerdef_runnable(sim towerdef-sim)
  foreach(shape 1024x768 1136x800 1280x720 1920x1080 2340x1080 2400x1080)
    towerdef_script_test(layout_${shape} layout 600 layout/tour.py
      --sim ${sim} --resources ${PROJECT_SOURCE_DIR}/Resources --size ${shape})
  endforeach()
  towerdef_label_needs(layout towerdef-sim)
endif()
