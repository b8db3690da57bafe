# libtowerdef.so in a real JVM with the desktop stand-ins of the Java sound and text classes
# (tests/jni/java) beside the shipped TowerdefRenderer and AssetUnpacker; the classes are
# compiled with javac when the tests run. A 32-bit library (android32) gets the Java-only
# tests and the contract check, since the JDK's 64-bit JVM cannot load it.
if(TARGET towerdef_jni)
  find_package(Java COMPONENTS Development Runtime)
  towerdef_outside(Java PACKAGE openjdk-17-jdk-headless FOUND ${Java_FOUND}
    FOR "The JVM harness of libtowerdef.so" FILES ${Java_JAVAC_EXECUTABLE} ${Java_JAVA_EXECUTABLE})
  if(Java_USABLE)
    set(jni_classes ${CMAKE_CURRENT_BINARY_DIR}/jni/classes)
    file(GLOB desktop_java CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/jni/java/org/towerdef/*.java)
    add_test(NAME jni_compile_harness
      COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${jni_classes}
              ${PROJECT_SOURCE_DIR}/jni/java/org/towerdef/TowerdefRenderer.java
              ${PROJECT_SOURCE_DIR}/jni/java/org/towerdef/AssetUnpacker.java
              ${desktop_java} ${CMAKE_CURRENT_SOURCE_DIR}/jni/JniHarness.java)
    set_tests_properties(jni_compile_harness PROPERTIES FIXTURES_SETUP jni_classes LABELS "foundation;jni")
    # The desktop stand-ins keep to the same contract as the device classes.
    add_test(NAME jni_desktop_contract
      COMMAND ${Java_JAVA_EXECUTABLE} -cp ${TOWERDEF_JNI_JAVA_OUT}/check:${jni_classes} JniCheck
              --table ${PROJECT_SOURCE_DIR}/jni/JavaMethods.h --classes ${jni_classes}
              --library $<TARGET_FILE:towerdef_jni> --nm ${CMAKE_NM})
    set_tests_properties(jni_desktop_contract PROPERTIES FIXTURES_REQUIRED jni_classes LABELS "foundation;jni")
    # The device's own TowerdefAudio on working fakes of the platform's sound classes.
    set(device_audio_classes ${CMAKE_CURRENT_BINARY_DIR}/jni/device-audio)
    file(GLOB_RECURSE sound_fakes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/jni/fakes/*.java)
    add_test(NAME jni_compile_device_audio
      COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${device_audio_classes} ${sound_fakes}
              ${PROJECT_SOURCE_DIR}/jni/java/org/towerdef/TowerdefAudio.java
              ${CMAKE_CURRENT_SOURCE_DIR}/jni/DeviceAudioCheck.java)
    set_tests_properties(jni_compile_device_audio PROPERTIES FIXTURES_SETUP jni_device_audio LABELS "foundation;jni")
    add_test(NAME jni_device_audio COMMAND ${Java_JAVA_EXECUTABLE} -cp ${device_audio_classes} DeviceAudioCheck)
    set_tests_properties(jni_device_audio PROPERTIES FIXTURES_REQUIRED jni_device_audio LABELS "foundation;jni" TIMEOUT 60)

    towerdef_label_needs("foundation;jni" towerdef_jni towerdef_jni_contract)
  endif()
  if(Java_USABLE AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    message(STATUS "The JVM runs of libtowerdef.so skipped: the JDK's 64-bit JVM cannot load a 32-bit library")
  elseif(Java_USABLE)
    set(jvm_tests jni_renderer_start)
    add_test(NAME jni_renderer_start
      COMMAND ${Java_JAVA_EXECUTABLE} -Djava.library.path=$<TARGET_FILE_DIR:towerdef_jni>
              -cp ${jni_classes} JniHarness ${PROJECT_SOURCE_DIR}/Resources)
    foreach(part assets audio text)
      add_test(NAME jni_${part}
        COMMAND ${Java_JAVA_EXECUTABLE} -Djava.library.path=$<TARGET_FILE_DIR:towerdef_jni>
                -Djava.awt.headless=true -cp ${jni_classes} JniHarness ${PROJECT_SOURCE_DIR}/Resources ${part})
      list(APPEND jvm_tests jni_${part})
    endforeach()
    set_tests_properties(${jvm_tests} PROPERTIES
      FIXTURES_REQUIRED jni_classes LABELS "foundation;jni" TIMEOUT 60)
    # A sanitized library needs its runtimes loaded before the JVM, and the JVM's own use of
    # SIGSEGV and its never-freed start-up memory left alone.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined"
       AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} --print-runtime-dir
                      OUTPUT_VARIABLE rt_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
      set_property(TEST ${jvm_tests} PROPERTY ENVIRONMENT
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
      set_property(TEST ${jvm_tests} PROPERTY ENVIRONMENT
        "LD_PRELOAD=${preload}" "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
    endif()
  endif()
endif()

if(TARGET android_host AND TARGET sim_core)
  towerdef_add_tests(jni_tests foundation jni LIBS android_host sim_core headless_host)
endif()
