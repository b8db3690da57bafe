# The save benchmark runs a frame of the game itself.
if(TARGET game)
  target_link_libraries(bench_save PRIVATE game)
else()
  set_target_properties(bench_save PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
