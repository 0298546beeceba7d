# The game window pauses its sound while it has no focus and resumes after: tests/e2e/focus_pause.sh
# records the window's sound with SDL's disk driver while the focus goes away and comes back, and
# race_audio_check --pause finds sound, a second or more of silence, and sound again. This file
# serves twice: included by tests/CMakeLists.txt it registers the test; run with `cmake -P` it is
# the test.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1080x1920x24" bash "${SOURCE_DIR}/tests/e2e/focus_pause.sh" "${INKRACE}" "${OUT}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the focus run failed (${rc})")
  endif()
  execute_process(COMMAND "${CHECK}" --pause "${OUT}/sound.raw" RESULT_VARIABLE rc OUTPUT_VARIABLE check)
  message("${check}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the sound did not pause while the window had no focus, or did not come back")
  endif()
  return()
endif()

find_program(XVFB_RUN_FOR_FOCUS xvfb-run)
find_program(XDOTOOL_FOR_FOCUS xdotool)
# inkrace_race_audio_check comes from audio.cmake whenever the runner has sound.
if(TARGET inkrace AND TARGET inkrace_race_audio_check AND XVFB_RUN_FOR_FOCUS AND XDOTOOL_FOR_FOCUS)
  add_test(NAME window.focus_pauses_sound
           COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN_FOR_FOCUS} -DINKRACE=$<TARGET_FILE:inkrace>
                   -DCHECK=$<TARGET_FILE:inkrace_race_audio_check> -DOUT=${CMAKE_BINARY_DIR}/focus_pause
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  # Reads silence and sound by time: run alone, so the other tests cannot starve the window.
  set_tests_properties(window.focus_pauses_sound PROPERTIES TIMEOUT 180 LABELS window RUN_SERIAL TRUE)
endif()
