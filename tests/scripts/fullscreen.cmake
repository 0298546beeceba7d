# --fullscreen on an X server without a window manager: tests/e2e/fullscreen.sh finds the game
# window the screen's size at its corner. This file serves twice: included by tests/CMakeLists.txt
# it registers the test; run with `cmake -P` it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  # A screen of a size no default window has, so a window left at its windowed size shows.
  execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 720x1280x24" bash "${SOURCE_DIR}/tests/e2e/fullscreen.sh" "${INKRACE}" "${OUT}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--fullscreen did not cover the screen (${rc})")
  endif()
  return()
endif()

find_program(XVFB_RUN_FOR_FULLSCREEN xvfb-run)
find_program(XDOTOOL_FOR_FULLSCREEN xdotool)
if(TARGET inkrace AND XVFB_RUN_FOR_FULLSCREEN AND XDOTOOL_FOR_FULLSCREEN)
  add_test(NAME window.fullscreen_covers_the_screen
           COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN_FOR_FULLSCREEN} -DINKRACE=$<TARGET_FILE:inkrace>
                   -DOUT=${CMAKE_BINARY_DIR}/fullscreen -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(window.fullscreen_covers_the_screen PROPERTIES TIMEOUT 120 LABELS window)
endif()
