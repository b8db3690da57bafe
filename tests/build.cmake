# The package check (scripts/check-deps.py) on this very tree, after everything is built.
find_program(TOWERDEF_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)  # Debian's
set(have_python FALSE)
if(TOWERDEF_PYTHON3)
  set(have_python TRUE)
endif()
towerdef_outside(python3 PACKAGE python3 FOUND ${have_python} FOR "The package check's test"
  FILES ${TOWERDEF_PYTHON3})
if(python3_USABLE)
  add_test(NAME check_deps
    COMMAND ${TOWERDEF_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/build/test_check_deps.py -v)
  set_tests_properties(check_deps PROPERTIES LABELS build TIMEOUT 120
    ENVIRONMENT "TOWERDEF_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
