# The frame budget: the menu, a race and every window drawn under a virtual X server (Mesa's
# software renderer), each frame within 100 draw calls (tools/measure/frame-counts prints the
# table). This file serves twice: included by tests/CMakeLists.txt it registers the test; run with
# `cmake -P` it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1080x1920x24" bash "${SOURCE_DIR}/tools/measure/frame-counts" "${INKRACE}" 100
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a screen is over its draw-call budget or drew nothing (${rc})")
  endif()
  return()
endif()

find_program(XVFB_RUN_FOR_BUDGET xvfb-run)
if(TARGET inkrace AND XVFB_RUN_FOR_BUDGET)
  add_test(NAME window.frame_budget
           COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN_FOR_BUDGET} -DINKRACE=$<TARGET_FILE:inkrace>
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(window.frame_budget PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1" TIMEOUT 700 LABELS window)
endif()
