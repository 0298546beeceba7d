# A whole race played by the headless runner with its sound on SDL's disk driver: the recording is
# checked by race_audio_check (length, not silent, within full scale, each countdown beep within
# one frame of its digit, nothing sounding at the end). The disk driver keeps real time, so the
# test takes as long as the race. Music is switched off in the run's own settings file so the beeps
# are measured against the effects alone. This file serves twice: included by tests/CMakeLists.txt
# it registers the test; run with `cmake -P` it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}/inkrace")
  file(WRITE "${OUT}/inkrace/settings.json" [[{"effects": true, "music": false, "effectsVolume": 0.8, "musicVolume": 0.6}]])
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=${OUT}/race.raw" "XDG_DATA_HOME=${OUT}"
            "${SIM}" --level 0 --stroke "${SOURCE_DIR}/content/strokes/3.json" --audio
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "inkrace-sim --audio exited with ${rc}: ${err}")
  endif()
  file(WRITE "${OUT}/summary.json" "${out}")
  execute_process(COMMAND "${CHECK}" "${OUT}/race.raw" "${OUT}/summary.json" RESULT_VARIABLE rc OUTPUT_VARIABLE check)
  message("${check}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the race's recording fails its checks")
  endif()
  return()
endif()

if(TARGET inkrace-sim AND TARGET inkrace_audio_device)
  add_executable(inkrace_race_audio_check ${CMAKE_CURRENT_SOURCE_DIR}/render/tools/race_audio_check.cpp)
  target_link_libraries(inkrace_race_audio_check PRIVATE nlohmann_json::nlohmann_json inkrace_warnings)
  add_test(NAME sim.race_audio
           COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:inkrace-sim> -DCHECK=$<TARGET_FILE:inkrace_race_audio_check>
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_BINARY_DIR}/race_audio -P ${CMAKE_CURRENT_LIST_FILE})
  # Timed against the sound clock: run alone, so a machine busy with the other tests cannot make it late.
  set_tests_properties(sim.race_audio PROPERTIES TIMEOUT 300 LABELS sim RUN_SERIAL TRUE)
endif()
