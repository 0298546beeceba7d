# A whole race played in the game window under a virtual X server (tests/e2e/play_window.sh): the
# start button clicked, a stroke drawn with the mouse, the result window waited for, and the four
# screenshots checked to be real pictures of the window. This file serves twice: included by
# tests/CMakeLists.txt it registers the test; run with `cmake -P` it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1080x1920x24" bash "${SOURCE_DIR}/tests/e2e/play_window.sh" "${INKRACE}"
            "${OUT}" "${SOURCE_DIR}/content/strokes/3.json"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 420)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the race in the window failed (${rc})")
  endif()
  if(NOT out MATCHES "play_window: window (win|loss)")
    message(FATAL_ERROR "no result window was seen")
  endif()
  foreach(shot menu drawing race result)
    execute_process(COMMAND "${CHECK}" "${OUT}/${shot}.png" 540x960 RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the screenshot ${OUT}/${shot}.png is not a picture of the game")
    endif()
  endforeach()
  return()
endif()

find_program(XVFB_RUN_FOR_E2E xvfb-run)
find_program(XDOTOOL_FOR_E2E xdotool)
# inkrace_png_check comes from screenshot.cmake whenever the window is built.
if(TARGET inkrace AND XVFB_RUN_FOR_E2E AND XDOTOOL_FOR_E2E)
  add_test(NAME window.e2e_race
           COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN_FOR_E2E} -DINKRACE=$<TARGET_FILE:inkrace>
                   -DCHECK=$<TARGET_FILE:inkrace_png_check> -DOUT=${CMAKE_BINARY_DIR}/e2e
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(window.e2e_race PROPERTIES TIMEOUT 480 LABELS window)
endif()
