# The engine tests run assetdump on fixture files and compare its JSON.
if(TARGET engine_tests AND TARGET assetdump)
  target_compile_definitions(engine_tests PRIVATE TOWERDEF_ASSETDUMP="$<TARGET_FILE:assetdump>")
  add_dependencies(engine_tests assetdump)
endif()
