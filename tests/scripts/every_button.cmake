# The soft-lock finder (tests/e2e/every_window.sh): every button of every window pressed once with
# the adverts off, each in a game of its own under a virtual X server, and the way back to the
# menu walked after it. This file serves twice: included by tests/CMakeLists.txt it registers the
# test; run with `cmake -P` it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  if(cores GREATER 6)
    set(cores 6)
  endif()
  execute_process(COMMAND bash "${SOURCE_DIR}/tests/e2e/every_window.sh" "${INKRACE}" "${OUT}" ${cores}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a button left the game away from the menu, or a window showed no buttons (${rc})")
  endif()
  if(NOT out MATCHES "every_window: [0-9]+ buttons pressed")
    message(FATAL_ERROR "no buttons were pressed")
  endif()
  return()
endif()

find_program(XVFB_RUN_FOR_BUTTONS xvfb-run)
find_program(XDOTOOL_FOR_BUTTONS xdotool)
if(TARGET inkrace AND XVFB_RUN_FOR_BUTTONS AND XDOTOOL_FOR_BUTTONS)
  add_test(NAME window.every_button
           COMMAND ${CMAKE_COMMAND} -DINKRACE=$<TARGET_FILE:inkrace> -DOUT=${CMAKE_BINARY_DIR}/every_button
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(window.every_button PROPERTIES TIMEOUT 660 LABELS window)
endif()
