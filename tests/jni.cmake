# libtowerdef.so in a real JVM: the Java harness is compiled with javac when the tests run.
if(TARGET towerdef_jni AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(STATUS "The JVM harness of libtowerdef.so skipped: the JDK's 64-bit JVM cannot load a 32-bit library")
elseif(TARGET towerdef_jni)
  find_package(Java COMPONENTS Development Runtime)
  towerdef_outside(Java PACKAGE openjdk-17-jdk-headless FOUND ${Java_FOUND}
    FOR "The JVM harness of libtowerdef.so" FILES ${Java_JAVAC_EXECUTABLE} ${Java_JAVA_EXECUTABLE})
  if(Java_USABLE)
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
    towerdef_label_needs(foundation towerdef_jni)
    # A sanitized library needs its runtimes loaded before the JVM, and the JVM's own use of
    # SIGSEGV and its never-freed start-up memory left alone.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined"
       AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} --print-runtime-dir
                      OUTPUT_VARIABLE rt_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
      set_property(TEST jni_renderer_start PROPERTY ENVIRONMENT
        "LD_PRELOAD=${rt_dir}/libclang_rt.ubsan_standalone-${CMAKE_SYSTEM_PROCESSOR}.so")
    elseif(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
      set(preload "")
      foreach(rt libasan.so libubsan.so)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${rt}
                        OUTPUT_VARIABLE rt_path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(EXISTS "${rt_path}")
          string(APPEND preload " ${rt_path}")
        endif()
      endforeach()
      string(STRIP "${preload}" preload)
      set_property(TEST jni_renderer_start PROPERTY ENVIRONMENT
        "LD_PRELOAD=${preload}" "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
    endif()
  endif()
endif()

if(TARGET android_host)
  towerdef_add_tests(jni_tests foundation jni LIBS android_host headless_host)
endif()
