# Every library, header and program from outside the tree goes through towerdef_outside():
# a missing required one stops the configure step naming its Debian package, a missing
# optional one switches off what needs it. What was found is written, with the package
# named for it, to <build>/outside-packages.txt, which scripts/check-deps.py holds against
# the list in scripts/deps.sh.
#
# towerdef_outside(<name> PACKAGE <debian-package> FOUND <result> [REQUIRED] [FOR <what needs it>]
#                  [FILES <path>...] [TARGETS <imported target>...])
#   FOUND is a find result: a boolean, or a path (false when empty or ...-NOTFOUND).
#   Sets <name>_USABLE in the caller. FILES and the TARGETS' files are what the package must
#   own (itself or through its dependencies).
function(towerdef_outside name)
  cmake_parse_arguments(O "REQUIRED" "PACKAGE;FOUND;FOR" "FILES;TARGETS" ${ARGN})
  if(NOT O_PACKAGE)
    message(FATAL_ERROR "towerdef_outside(${name}): PACKAGE is missing")
  endif()
  if(NOT O_FOUND)
    set(${name}_USABLE FALSE PARENT_SCOPE)
    if(O_REQUIRED)
      set(why "")
      if(O_FOR)
        set(why " (needed by ${O_FOR})")
      endif()
      message(FATAL_ERROR "${name} not found${why}: install Debian's ${O_PACKAGE} "
                          "(./scripts/deps.sh installs everything the build needs)")
    endif()
    message(STATUS "${O_FOR} skipped: ${name} not found (Debian's ${O_PACKAGE})")
    return()
  endif()

  set(files ${O_FILES})
  foreach(t ${O_TARGETS})
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(NOT imported)
      continue()  # built here from outside sources; FILES names those
    endif()
    get_target_property(configs ${t} IMPORTED_CONFIGURATIONS)
    set(props IMPORTED_LOCATION)
    if(configs)
      foreach(c ${configs})
        string(TOUPPER ${c} c)
        list(APPEND props IMPORTED_LOCATION_${c})
      endforeach()
    endif()
    foreach(p ${props})
      get_target_property(loc ${t} ${p})
      if(loc)
        list(APPEND files ${loc})
      endif()
    endforeach()
  endforeach()
  foreach(f ${files})
    if(IS_ABSOLUTE "${f}" AND EXISTS "${f}")
      set_property(GLOBAL APPEND PROPERTY TOWERDEF_OUTSIDE_FILES "${O_PACKAGE}\t${f}")
    endif()
  endforeach()
  set(${name}_USABLE TRUE PARENT_SCOPE)
endfunction()

# Writes what towerdef_outside() recorded: one "package<TAB>path" line each.
function(towerdef_write_outside_record)
  get_property(lines GLOBAL PROPERTY TOWERDEF_OUTSIDE_FILES)
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/outside-packages.txt "${text}\n")
endfunction()
