# Progress under SIGKILL. A child process saves the game's store frame after frame and is
# killed at random moments; every key must read back from one generation that is no older
# than the last one the child knew to be on disk. Another child wins a battle and is killed
# around its end; the store must hold the progress before the battle or all of its outcome.
if(TARGET game)
  add_executable(save_kill_child ${CMAKE_CURRENT_SOURCE_DIR}/reliability_child/SaveKillChild.cpp)
  target_link_libraries(save_kill_child PRIVATE game headless_host engine)
  add_executable(outcome_kill_child ${CMAKE_CURRENT_SOURCE_DIR}/reliability_child/OutcomeKillChild.cpp)
  target_link_libraries(outcome_kill_child PRIVATE game headless_host engine)
  towerdef_add_tests(reliability_tests reliability reliability LIBS game headless_host engine)
  towerdef_runnable(save_child save_kill_child)
  towerdef_runnable(outcome_child outcome_kill_child)
  target_compile_definitions(reliability_tests PRIVATE
    TOWERDEF_SAVE_KILL_CHILD="${save_child}" TOWERDEF_OUTCOME_KILL_CHILD="${outcome_child}")
  # they start their children with posix_spawn, which the device's C library lacks
  target_compile_definitions(reliability_tests PRIVATE TOWERDEF_OFF_DEVICE)
  add_dependencies(reliability_tests save_kill_child outcome_kill_child)
endif()
