# The soft-lock finder (tests/e2e/every_window.sh): every button of every window pressed once with
# the adverts off, each in a game of its own under a virtual X server, and the way back to the
# menu walked after it. This file serves twice: included by tests/CMakeLists.txt it registers the
# test; run with `cmake -P` it is the test.
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/window_test.cmake)
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  if(cores GREATER 6)
    set(cores 6)
  endif()
  # every_window.sh gives each game its own virtual X server.
  inkrace_run_window_script(SCRIPT every_window.sh SCREEN NONE TIMEOUT 600 ARGS "${INKRACE}" "${OUT}" ${cores}
                            WHY "a button left the game away from the menu, or a window showed no buttons")
  if(NOT out MATCHES "every_window: [0-9]+ buttons pressed")
    message(FATAL_ERROR "no buttons were pressed")
  endif()
  return()
endif()

inkrace_add_window_test(window.every_button DRIVER ${CMAKE_CURRENT_LIST_FILE} OUT every_button TIMEOUT 660)
