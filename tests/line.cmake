# The engine's line (engine/README.md): no module's sources reach a module above it.
get_property(engine_line GLOBAL PROPERTY TOWERDEF_ENGINE_LINE)
if(python3_USABLE AND CMAKE_EXPORT_COMPILE_COMMANDS)
  add_test(NAME engine_line
    COMMAND ${TOWERDEF_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/line/test_engine_line.py
            ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${engine_line})
  set_tests_properties(engine_line PROPERTIES LABELS build TIMEOUT 120)
endif()
