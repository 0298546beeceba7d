# What the window tests' drivers in tests/scripts share: each driver file registers its test when
# included by tests/CMakeLists.txt and is the test when run with `cmake -P`.

# Registers NAME, run by the calling driver (DRIVER, its CMAKE_CURRENT_LIST_FILE) with -P, when
# the game window is built and Xvfb, xauth and xdotool are there (and every target of NEEDS). The
# driver gets INKRACE, SOURCE_DIR, OUT (the build folder's OUT) and DEFINES (-DNAME=VALUE).
function(inkrace_add_window_test name)
  cmake_parse_arguments(T "" "DRIVER;OUT;TIMEOUT" "NEEDS;DEFINES;PROPERTIES" ${ARGN})
  find_program(INKRACE_XVFB Xvfb)
  find_program(INKRACE_XAUTH xauth)
  find_program(INKRACE_XDOTOOL xdotool)
  if(NOT TARGET inkrace OR NOT INKRACE_XVFB OR NOT INKRACE_XAUTH OR NOT INKRACE_XDOTOOL)
    return()
  endif()
  foreach(target IN LISTS T_NEEDS)
    if(NOT TARGET ${target})
      return()
    endif()
  endforeach()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DINKRACE=$<TARGET_FILE:inkrace>
                   -DOUT=${CMAKE_BINARY_DIR}/${T_OUT} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} ${T_DEFINES} -P ${T_DRIVER})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS window ${T_PROPERTIES})
endfunction()

# In a driver: runs tests/e2e/SCRIPT with ARGS (under a virtual X server of SCREEN, "WxH", from
# tests/e2e/xvfb.sh, unless SCREEN is NONE: the script starts its own), shows its output, fails the
# test with WHY when it does not exit 0, and leaves its standard output in `out`.
function(inkrace_run_window_script)
  cmake_parse_arguments(R "" "SCRIPT;SCREEN;TIMEOUT;WHY" "ARGS" ${ARGN})
  set(command bash "${SOURCE_DIR}/tests/e2e/${R_SCRIPT}" ${R_ARGS})
  if(NOT R_SCREEN STREQUAL "NONE")
    set(command bash "${SOURCE_DIR}/tests/e2e/xvfb.sh" -s "-screen 0 ${R_SCREEN}x24" ${command})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr
                  TIMEOUT ${R_TIMEOUT})
  message("${stdout}${stderr}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${R_WHY} (${rc})")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
endfunction()
