# The engine tests run assetdump on fixture files and compare its JSON.
if(TARGET engine_tests AND TARGET assetdump)
  towerdef_runnable(assetdump assetdump)
  target_compile_definitions(engine_tests PRIVATE TOWERDEF_ASSETDUMP="${assetdump}")
  add_dependencies(engine_tests assetdump)
endif()
