# The game layer's include order (game/README.md), checked by scripts/check-includes: the real
# tree follows it, and a planted wrong-way include in a small copy is caught. This file serves
# twice: included by tests/CMakeLists.txt it registers the tests; run with `cmake -P` it is the
# planted case.
if(CMAKE_SCRIPT_MODE_FILE)
  set(tree "${WORK}/planted")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}/game/vehicle" "${tree}/game/flow")
  file(COPY "${SOURCE_DIR}/game/README.md" DESTINATION "${tree}/game")
  file(WRITE "${tree}/game/flow/admins.h" "#include \"game/vehicle/car.h\"\n")
  file(WRITE "${tree}/game/vehicle/car.h" "#pragma once\n#include \"game/core/race_flags.h\"\n#include \"game/flow/admins.h\"\n")
  execute_process(COMMAND bash "${SOURCE_DIR}/scripts/check-includes" "${tree}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "a vehicle header including the game manager passed the include check:\n${out}${err}")
  endif()
  if(NOT out MATCHES "game/vehicle/car.h:3: game/vehicle/ includes game/flow/")
    message(FATAL_ERROR "the include check did not name the planted line:\n${out}${err}")
  endif()
  if(out MATCHES "admins.h")
    message(FATAL_ERROR "the include check blamed the right-way include too:\n${out}")
  endif()
  return()
endif()

add_test(NAME game.include_order COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-includes ${CMAKE_SOURCE_DIR})
add_test(NAME game.include_order_catches_planted
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/include_check
                 -P ${CMAKE_CURRENT_LIST_FILE})
