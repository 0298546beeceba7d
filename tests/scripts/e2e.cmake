# A whole race played in the game window under a virtual X server (tests/e2e/play_window.sh): the
# start button clicked, a stroke drawn with the mouse, the result window waited for, and the four
# screenshots checked to be real pictures of the window. This file serves twice: included by
# tests/CMakeLists.txt it registers the test; run with `cmake -P` it is the test.
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/window_test.cmake)
if(CMAKE_SCRIPT_MODE_FILE)
  inkrace_run_window_script(SCRIPT play_window.sh SCREEN 1080x1920 TIMEOUT 420 WHY "the race in the window failed"
                            ARGS "${INKRACE}" "${OUT}" "${SOURCE_DIR}/content/strokes/3.json")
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

# inkrace_png_check comes from screenshot.cmake (included later) whenever the window is built.
inkrace_add_window_test(window.e2e_race DRIVER ${CMAKE_CURRENT_LIST_FILE} OUT e2e TIMEOUT 480
                        DEFINES -DCHECK=$<TARGET_FILE:inkrace_png_check>)
