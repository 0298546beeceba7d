# Two copies of the game on one save folder: while one holds the folder's lock (here flock(1),
# standing in for a running game), the headless runner with --save on it refuses in one line and
# exits 2, and the save is not created or changed.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  execute_process(COMMAND flock "${WORK}/save.lock" "${SIM}" --save "${WORK}" --level 0 --opponent-only --max-seconds 2
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  string(STRIP "${err}" err)
  string(FIND "${err}" "\n" newline)
  string(FIND "${err}" "is in use by another copy of the game" said)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR said EQUAL -1 OR NOT newline EQUAL -1 OR EXISTS "${WORK}/save.db")
    message(FATAL_ERROR "a second copy on a held save: exit ${rc}, stdout \"${out}\", stderr \"${err}\"")
  endif()
  message("${err}")
  # Once the first copy has gone the save is free again.
  execute_process(COMMAND "${SIM}" --save "${WORK}" --level 0 --opponent-only --max-seconds 2
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/save.db")
    message(FATAL_ERROR "the freed save was not used: exit ${rc}: ${err}")
  endif()
  file(REMOVE_RECURSE "${WORK}")
  return()
endif()

find_program(FLOCK flock)
if(TARGET inkrace-sim AND FLOCK)
  add_test(NAME sim.save_in_use
           COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:inkrace-sim> -DWORK=${CMAKE_BINARY_DIR}/sim-lock-test
                   -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(sim.save_in_use PROPERTIES TIMEOUT 300 LABELS sim)
endif()
