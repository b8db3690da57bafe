# The device build's sources (jni/Android.mk, read by GNU make as ndk-build would) against
# the tree: a file or folder the CMake build gained and the device build would miss.
find_program(TOWERDEF_MAKE make PATHS /usr/bin NO_DEFAULT_PATH)
towerdef_outside(make PACKAGE make FOUND "${TOWERDEF_MAKE}" FOR "The check of Android.mk's sources"
  FILES ${TOWERDEF_MAKE})
if(make_USABLE AND python3_USABLE)
  add_test(NAME android_mk_sources
    COMMAND ${TOWERDEF_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/jni/check_android_mk.py
            ${TOWERDEF_MAKE} ${PROJECT_SOURCE_DIR})
  set_tests_properties(android_mk_sources PROPERTIES LABELS build TIMEOUT 60)
endif()
