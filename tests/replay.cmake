# Recorded play: the replay file and the recorder in-process, and through the simulator a
# recorded run replayed dump for dump, runs killed by signals, damaged replays refused.
if(TARGET replay)
  towerdef_add_tests(replay_tests replay replay LIBS replay headless_host engine)
endif()
if(TARGET towerdef-sim AND python3_USABLE)
  towerdef_runnable(sim towerdef-sim)
  add_test(NAME replay_scripts
    COMMAND ${TOWERDEF_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/replay/check_replay.py
            ${sim} ${PROJECT_SOURCE_DIR}/Resources)
  math(EXPR limit "300 * ${TOWERDEF_TIMEOUT_SCALE}")
  set_tests_properties(replay_scripts PROPERTIES LABELS replay TIMEOUT ${limit})
  towerdef_label_needs(replay towerdef-sim)
endif()
