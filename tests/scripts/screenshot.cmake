# The window test: the demo scene rendered under a virtual X server (Mesa's software renderer),
# written with --screenshot and checked to be a real picture with a modest draw-call count.
# This file serves twice: included by tests/CMakeLists.txt it registers the test; run with
# `cmake -P` it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE "${OUT}")
  execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1080x1920x24" "${INKRACE}" --demo --screenshot "${OUT}" --frames 60
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "inkrace --screenshot exited with ${rc}")
  endif()
  if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "no screenshot at ${OUT}")
  endif()
  string(REGEX MATCH "([0-9]+) draw calls" calls "${out}")
  if(NOT calls)
    message(FATAL_ERROR "the run did not report its draw calls")
  endif()
  if(CMAKE_MATCH_1 GREATER_EQUAL 100)
    message(FATAL_ERROR "the demo scene took ${CMAKE_MATCH_1} draw calls (budget: under 100)")
  endif()
  execute_process(COMMAND "${CHECK}" "${OUT}" 540x960 RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the screenshot ${OUT} is not a picture of the demo")
  endif()
  return()
endif()

find_program(XVFB_RUN_PROGRAM xvfb-run)
if(TARGET inkrace)
  pkg_check_modules(STB_FOR_TESTS REQUIRED IMPORTED_TARGET stb)
  add_executable(inkrace_png_check ${CMAKE_CURRENT_SOURCE_DIR}/render/tools/png_check.cpp)
  target_link_libraries(inkrace_png_check PRIVATE PkgConfig::STB_FOR_TESTS inkrace_warnings)
  if(XVFB_RUN_PROGRAM)
    add_test(NAME window.demo_screenshot
             COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN_PROGRAM} -DINKRACE=$<TARGET_FILE:inkrace>
                     -DCHECK=$<TARGET_FILE:inkrace_png_check> -DOUT=${CMAKE_BINARY_DIR}/demo.png
                     -P ${CMAKE_CURRENT_LIST_FILE})
    # Software GL, and a save folder of the build's own so tests never touch the player's save.
    set_tests_properties(window.demo_screenshot PROPERTIES
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data"
      TIMEOUT 300 LABELS window)
  endif()
endif()
