# The package check (scripts/check-deps.py) on this very tree, after everything is built.
if(python3_USABLE)
  add_test(NAME check_deps
    COMMAND ${TOWERDEF_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/deps/test_check_deps.py -v)
  set_tests_properties(check_deps PROPERTIES LABELS build TIMEOUT 120
    ENVIRONMENT "TOWERDEF_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
