# libtowerdef.so in a real JVM: the Java harness is compiled with javac when the tests run.
if(TARGET towerdef_jni)
  find_package(Java COMPONENTS Development Runtime)
  if(Java_FOUND)
    set(jni_classes ${CMAKE_CURRENT_BINARY_DIR}/jni/classes)
    add_test(NAME jni_compile_harness
      COMMAND ${Java_JAVAC_EXECUTABLE} -d ${jni_classes}
              ${PROJECT_SOURCE_DIR}/jni/java/org/towerdef/TowerdefRenderer.java
              ${CMAKE_CURRENT_SOURCE_DIR}/jni/JniHarness.java)
    set_tests_properties(jni_compile_harness PROPERTIES FIXTURES_SETUP jni_classes LABELS foundation)
    add_test(NAME jni_renderer_start
      COMMAND ${Java_JAVA_EXECUTABLE} -Djava.library.path=$<TARGET_FILE_DIR:towerdef_jni>
              -cp ${jni_classes} JniHarness ${PROJECT_SOURCE_DIR}/Resources)
    set_tests_properties(jni_renderer_start PROPERTIES
      FIXTURES_REQUIRED jni_classes LABELS foundation TIMEOUT 60)
  else()
    message(STATUS "jni tests: no javac/java found, the JVM harness is not run")
  endif()
endif()

if(TARGET android_host)
  towerdef_add_tests(jni_tests foundation jni LIBS android_host headless_host)
endif()
