# Recorded play: the replay file and the recorder in-process, and through the simulator a
# recorded run replayed dump for dump, runs killed by signals, damaged replays refused.
if(TARGET replay)
  towerdef_add_tests(replay_tests replay replay LIBS replay headless_host engine)
endif()
if(TARGET towerdef-sim AND python3_USABLE)
  towerdef_runnable(sim towerdef-sim)
  towerdef_script_test(replay_scripts replay 300 replay/check_replay.py ${sim} ${PROJECT_SOURCE_DIR}/Resources)
  towerdef_label_needs(replay towerdef-sim)
endif()
# The desktop host's recording, in an X server of its own with a mouse driven through XTEST.
if(TARGET towerdef AND TARGET towerdef-sim AND python3_USABLE AND NOT CMAKE_CROSSCOMPILING)
  find_program(TOWERDEF_XVFB Xvfb)
  towerdef_outside(Xvfb PACKAGE xvfb FOUND "${TOWERDEF_XVFB}" FOR "The desktop host's recorded play"
    FILES ${TOWERDEF_XVFB})
  find_library(TOWERDEF_XTST NAMES libXtst.so.6 Xtst)
  towerdef_outside(libXtst PACKAGE libxtst6 FOUND "${TOWERDEF_XTST}" FOR "The desktop host's recorded play"
    FILES ${TOWERDEF_XTST})
  if(Xvfb_USABLE AND libXtst_USABLE)
    towerdef_script_test(replay_desktop "desktop;replay" 180 replay/check_desktop.py $<TARGET_FILE:towerdef>
      $<TARGET_FILE:towerdef-sim> ${PROJECT_SOURCE_DIR}/Resources ${TOWERDEF_XVFB} ${TOWERDEF_XTST})
    # Under ASan the window's X, D-Bus and GL libraries leave start-up memory that LeakSanitizer
    # reports at exit with frames it cannot name; the game's own leaks are caught by the rest of
    # the suite and the monkey.
    if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
      set_tests_properties(replay_desktop PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
    towerdef_label_needs(desktop towerdef towerdef-sim)
  endif()
endif()
