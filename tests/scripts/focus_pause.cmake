# The game window pauses its sound while it has no focus and resumes after: tests/e2e/focus_pause.sh
# records the window's sound with SDL's disk driver while the focus goes away and comes back, and
# race_audio_check --pause finds sound, a second or more of silence, and sound again. This file
# serves twice: included by tests/CMakeLists.txt it registers the test; run with `cmake -P` it is
# the test.
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/window_test.cmake)
if(CMAKE_SCRIPT_MODE_FILE)
  inkrace_run_window_script(SCRIPT focus_pause.sh SCREEN 1080x1920 TIMEOUT 180 WHY "the focus run failed"
                            ARGS "${INKRACE}" "${OUT}")
  execute_process(COMMAND "${CHECK}" --pause "${OUT}/sound.raw" RESULT_VARIABLE rc OUTPUT_VARIABLE check)
  message("${check}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the sound did not pause while the window had no focus, or did not come back")
  endif()
  return()
endif()

# inkrace_race_audio_check comes from audio.cmake whenever the runner has sound. Reads silence and
# sound by time: run alone, so the other tests cannot starve the window.
inkrace_add_window_test(window.focus_pauses_sound DRIVER ${CMAKE_CURRENT_LIST_FILE} OUT focus_pause TIMEOUT 240
                        NEEDS inkrace_race_audio_check DEFINES -DCHECK=$<TARGET_FILE:inkrace_race_audio_check>
                        PROPERTIES RUN_SERIAL TRUE)
