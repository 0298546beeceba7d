# The window at any display rate: a race driven for the same 330 logic frames (5.5 s) and drawn at
# 30, 60 and 144 frames a second (--fps with --frames, so each drawn frame counts exactly 1/fps s)
# must end on the same picture, byte for byte. This file serves twice: included by
# tests/CMakeLists.txt it registers the test; run with `cmake -P` it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  set(hashes "")
  foreach(run "60;330" "30;165" "144;792")
    list(GET run 0 fps)
    list(GET run 1 frames)
    set(out "${OUT}/drive-${fps}.png")
    file(REMOVE_RECURSE "${OUT}/data-${fps}")
    file(REMOVE "${out}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_HOME=${OUT}/data-${fps}"
              "${XVFB_RUN}" -a -s "-screen 0 1080x1920x24" "${INKRACE}" --seed 3 --dev-open drive --fps ${fps}
              --screenshot "${out}" --frames ${frames}
      RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE err TIMEOUT 240)
    message("--fps ${fps} --frames ${frames}: ${stdout}${err}")
    if(NOT rc EQUAL 0 OR NOT EXISTS "${out}")
      message(FATAL_ERROR "inkrace --fps ${fps} exited with ${rc} and no screenshot")
    endif()
    execute_process(COMMAND "${CHECK}" "${out}" 540x960 RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the screenshot ${out} is not a picture of the game")
    endif()
    file(SHA256 "${out}" hash)
    list(APPEND hashes "${hash}")
  endforeach()
  list(REMOVE_DUPLICATES hashes)
  list(LENGTH hashes n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "the race looks different at 30, 60 and 144 frames a second: compare ${OUT}/drive-*.png")
  endif()
  return()
endif()

find_program(XVFB_RUN_FOR_FPS xvfb-run)
# inkrace_png_check comes from screenshot.cmake whenever the window is built.
if(TARGET inkrace AND XVFB_RUN_FOR_FPS)
  add_test(NAME window.same_race_at_any_fps
           COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN_FOR_FPS} -DINKRACE=$<TARGET_FILE:inkrace>
                   -DCHECK=$<TARGET_FILE:inkrace_png_check> -DOUT=${CMAKE_BINARY_DIR}/fps-test
                   -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(window.same_race_at_any_fps PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1" TIMEOUT 600 LABELS window)
endif()
