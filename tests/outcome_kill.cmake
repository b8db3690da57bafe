# The battle's outcome under SIGKILL: a child process plays a battle to its end and is killed
# at random moments around it; the store must hold either the progress before the battle or
# the whole outcome, never a part of it.
if(TARGET game)
  add_executable(outcome_kill_child ${CMAKE_CURRENT_SOURCE_DIR}/outcome_kill_child/OutcomeKillChild.cpp)
  target_link_libraries(outcome_kill_child PRIVATE game headless_host engine)
  towerdef_add_tests(outcome_kill_tests reliability outcome_kill LIBS game headless_host engine)
  target_compile_definitions(outcome_kill_tests PRIVATE
    TOWERDEF_OUTCOME_KILL_CHILD="$<TARGET_FILE:outcome_kill_child>")
  add_dependencies(outcome_kill_tests outcome_kill_child)
endif()
