# --fullscreen on an X server without a window manager: tests/e2e/fullscreen.sh finds the game
# window the screen's size at its corner. This file serves twice: included by tests/CMakeLists.txt
# it registers the test; run with `cmake -P` it is the test.
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/window_test.cmake)
if(CMAKE_SCRIPT_MODE_FILE)
  # A screen of a size no default window has, so a window left at its windowed size shows.
  inkrace_run_window_script(SCRIPT fullscreen.sh SCREEN 720x1280 TIMEOUT 120 WHY "--fullscreen did not cover the screen"
                            ARGS "${INKRACE}" "${OUT}")
  return()
endif()

inkrace_add_window_test(window.fullscreen_covers_the_screen DRIVER ${CMAKE_CURRENT_LIST_FILE} OUT fullscreen
                        TIMEOUT 150)
