# The headless race runner, run as a player would run it. This file serves twice: included by
# tests/CMakeLists.txt it registers the tests; run with `cmake -P` (CASE set) it is one of them.
if(CMAKE_SCRIPT_MODE_FILE)
  # Runs the sim; sets <prefix>_RC, <prefix>_OUT (stdout) and <prefix>_ERR.
  function(sim prefix)
    execute_process(COMMAND "${SIM}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
    string(STRIP "${out}" out)
    set(${prefix}_RC "${rc}" PARENT_SCOPE)
    set(${prefix}_OUT "${out}" PARENT_SCOPE)
    set(${prefix}_ERR "${err}" PARENT_SCOPE)
  endfunction()
  function(expect_race prefix)
    if(NOT ${prefix}_RC EQUAL 0)
      message(FATAL_ERROR "inkrace-sim exited with ${${prefix}_RC}: ${${prefix}_ERR}")
    endif()
    string(JSON type ERROR_VARIABLE bad TYPE "${${prefix}_OUT}")
    if(bad OR NOT type STREQUAL "OBJECT")
      message(FATAL_ERROR "inkrace-sim did not print one JSON object: ${${prefix}_OUT}")
    endif()
  endfunction()
  # The summary without its wall-clock time, the one value a rerun may change.
  function(without_wall out json)
    string(JSON j REMOVE "${json}" wall_seconds)
    set(${out} "${j}" PARENT_SCOPE)
  endfunction()
  set(STROKE "${SOURCE_DIR}/content/strokes/3.json")

  if(CASE STREQUAL "same_seed")
    # The first level with stored stroke 3 is finished, has a winner, and plays the same twice.
    sim(a --level 0 --seed 7 --stroke "${STROKE}" --redraw "6:${SOURCE_DIR}/content/strokes/5.json")
    sim(b --level 0 --seed 7 --stroke "${STROKE}" --redraw "6:${SOURCE_DIR}/content/strokes/5.json")
    expect_race(a)
    expect_race(b)
    message("${a_OUT}")
    string(JSON finished GET "${a_OUT}" finished)
    string(JSON winner GET "${a_OUT}" winner)
    string(JSON window GET "${a_OUT}" window)
    if(NOT finished STREQUAL "ON" OR winner STREQUAL "" OR window STREQUAL "")
      message(FATAL_ERROR "the race was not played to its end: ${a_OUT}")
    endif()
    without_wall(ja "${a_OUT}")
    without_wall(jb "${b_OUT}")
    if(NOT ja STREQUAL jb)
      message(FATAL_ERROR "two runs with seed 7 differ:\n${a_OUT}\n${b_OUT}")
    endif()
    # The level with every kind of track prop (bombs and crates, balls, weights, the wire arch)
    # plays the same twice too.
    sim(pa --level 2 --seed 3 --stroke "${STROKE}")
    sim(pb --level 2 --seed 3 --stroke "${STROKE}")
    expect_race(pa)
    without_wall(jpa "${pa_OUT}")
    without_wall(jpb "${pb_OUT}")
    if(NOT jpa STREQUAL jpb)
      message(FATAL_ERROR "two runs of the props level with seed 3 differ:\n${pa_OUT}\n${pb_OUT}")
    endif()
    string(JSON pfinished GET "${pa_OUT}" finished)
    if(NOT pfinished STREQUAL "ON")
      message(FATAL_ERROR "the props level was not raced to its end: ${pa_OUT}")
    endif()
    # Another seed draws other random numbers (the opponent's stroke, its name); the summary must
    # still be a whole race.
    sim(c --level 0 --seed 8 --stroke "${STROKE}")
    expect_race(c)

  elseif(CASE STREQUAL "bad_arguments")
    # Each bad call: exit code 2, one line on stderr, nothing on stdout.
    set(cases
        "--level|x|--stroke|${STROKE}"
        "--level|-1|--stroke|${STROKE}"
        "--level|99|--stroke|${STROKE}"
        "--level|0"
        "--level|0|--stroke|${SOURCE_DIR}/content/strokes/missing.json"
        "--level|0|--stroke|${SOURCE_DIR}/content/levels/index.json"
        "--level|0|--stroke|${STROKE}|--dt|0"
        "--level|0|--stroke|${STROKE}|--dt|1"
        "--level|0|--stroke|${STROKE}|--max-seconds|-5"
        "--level|0|--stroke|${STROKE}|--redraw|5"
        "--level|0|--stroke|${STROKE}|--preset|9"
        "--level|0|--stroke|${STROKE}|--seed"
        "--level|0|--opponent-only|--stroke|${STROKE}"
        "--level|0|--stroke|${STROKE}|--answer-stuck"
        "--level|0|--stroke|${STROKE}|--answer-stuck|${SOURCE_DIR}/content/strokes/missing.json"
        "--level|0|--opponent-only|--answer-stuck|${STROKE}"
        "--tutorial|--level|0|--stroke|${STROKE}"
        "--level|0|--stroke|${STROKE}|--fast")
    foreach(c ${cases})
      string(REPLACE "|" ";" argv "${c}")
      sim(r ${argv})
      string(STRIP "${r_ERR}" err)
      string(FIND "${err}" "\n" newline)
      if(NOT r_RC EQUAL 2 OR NOT r_OUT STREQUAL "" OR err STREQUAL "" OR NOT newline EQUAL -1)
        message(FATAL_ERROR "inkrace-sim ${argv}: exit ${r_RC}, stdout \"${r_OUT}\", stderr \"${r_ERR}\"")
      endif()
      message("${argv}: ${err}")
    endforeach()

  elseif(CASE STREQUAL "save_continues")
    # A store kept in a folder: each run goes on where the last one stopped. The first is the
    # tutorial (no opponent, so it is won); the later ones name no level and play the store's own.
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    sim(run --save "${WORK}" --tutorial --stroke "${STROKE}")
    expect_race(run)
    message("${run_OUT}")
    string(JSON window GET "${run_OUT}" window)
    string(JSON learn GET "${run_OUT}" saved learn)
    if(NOT window STREQUAL "win" OR NOT learn STREQUAL "ON")
      message(FATAL_ERROR "the tutorial was not won: ${run_OUT}")
    endif()
    set(previous "${run_OUT}")
    foreach(seed 2 3)
      sim(run --save "${WORK}" --seed ${seed} --stroke "${STROKE}")
      expect_race(run)
      message("${run_OUT}")
      string(JSON level_saved GET "${previous}" saved level)
      string(JSON name_before GET "${previous}" saved name)
      string(JSON money_before GET "${previous}" saved money)
      string(JSON fake_before GET "${previous}" saved fakelevel)
      string(JSON played GET "${run_OUT}" level)
      string(JSON name GET "${run_OUT}" saved name)
      string(JSON money GET "${run_OUT}" saved money)
      string(JSON coins GET "${run_OUT}" coins)
      string(JSON fake GET "${run_OUT}" saved fakelevel)
      string(JSON won GET "${run_OUT}" window)
      math(EXPR expected_money "${money_before} + ${coins}")
      if(NOT played STREQUAL level_saved OR NOT name STREQUAL name_before OR NOT money EQUAL expected_money)
        message(FATAL_ERROR "run ${seed} did not continue the last: level ${level_saved} -> played ${played}, "
                            "name ${name_before} -> ${name}, money ${money_before} + ${coins} -> ${money}")
      endif()
      if(won STREQUAL "win")
        math(EXPR expected_fake "${fake_before} + 1")
      else()
        set(expected_fake ${fake_before})
      endif()
      if(NOT fake EQUAL expected_fake)
        message(FATAL_ERROR "run ${seed} (${won}) left the shown level at ${fake}, expected ${expected_fake}")
      endif()
      set(previous "${run_OUT}")
    endforeach()
    file(REMOVE_RECURSE "${WORK}")

  elseif(CASE STREQUAL "best_and_ghost")
    # A kept store keeps the level's best time and its ghost beside it: the first win sets both,
    # a rerun races beside that ghost without beating the time, and a damaged ghost is raced
    # without, with one line saying so.
    set(dir "${WORK}-best")
    file(REMOVE_RECURSE "${dir}")
    set(expect "true|true|false" "false|false|true" "false|false|false")
    foreach(i RANGE 2)
      if(i EQUAL 2)
        file(WRITE "${dir}/ghosts/level1.ghost" "INKGHOST but not really")
      endif()
      sim(run --level 0 --seed 3 --stroke "${STROKE}" --save "${dir}")
      expect_race(run)
      string(JSON best GET "${run_OUT}" best_time)
      string(JSON time GET "${run_OUT}" player_time)
      string(JSON new GET "${run_OUT}" new_best)
      string(JSON saved GET "${run_OUT}" ghost_saved)
      string(JSON raced GET "${run_OUT}" ghost_raced)
      list(GET expect ${i} want)
      string(TOLOWER "${new}|${saved}|${raced}" got)
      string(REPLACE "on" "true" got "${got}")
      string(REPLACE "off" "false" got "${got}")
      message("run ${i}: time ${time}, best ${best}, new_best|ghost_saved|ghost_raced ${got}")
      if(NOT got STREQUAL want OR NOT best STREQUAL time)
        message(FATAL_ERROR "run ${i}: expected ${want} and the best equal to the race time:\n${run_OUT}")
      endif()
    endforeach()
    string(REGEX MATCHALL "ghost \"ghosts/level1.ghost\"" lines "${run_ERR}")
    list(LENGTH lines n)
    if(NOT n EQUAL 1)
      message(FATAL_ERROR "the damaged ghost was not reported in one line:\n${run_ERR}")
    endif()
    file(REMOVE_RECURSE "${dir}")

  elseif(CASE STREQUAL "check_levels")
    execute_process(COMMAND "${SOURCE_DIR}/scripts/check-levels" --sim "${SIM}" ${CHECK_ARGS}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 900)
    message("${out}${err}")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "scripts/check-levels failed (${rc})")
    endif()
  elseif(CASE STREQUAL "check_levels_catches")
    # Five game seconds are too few for any level: every level must then be reported unfinishable.
    execute_process(COMMAND "${SOURCE_DIR}/scripts/check-levels" --sim "${SIM}" --seeds 3 --strokes 0 --presets 0
                            --max-seconds 5
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
    message("${out}${err}")
    string(REGEX MATCHALL "FAIL: opponent unfinished in 3 of 3" fails "${out}")
    list(LENGTH fails n)
    if(rc EQUAL 0 OR n LESS 5)
      message(FATAL_ERROR "scripts/check-levels passed levels no opponent could finish (exit ${rc}, ${n} failures)")
    endif()
    # The same for one stroke and one preset as the player's shape: each is named on every level.
    execute_process(COMMAND "${SOURCE_DIR}/scripts/check-levels" --sim "${SIM}" --seeds 1 --player-seeds 2 --strokes 1
                            --presets 1 --max-seconds 5
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
    message("${out}${err}")
    string(REGEX MATCHALL "1.json finished 0 of 2" strokes "${out}")
    string(REGEX MATCHALL "preset 1 finished 0 of 2" presets "${out}")
    list(LENGTH strokes ns)
    list(LENGTH presets np)
    if(rc EQUAL 0 OR ns LESS 5 OR np LESS 5)
      message(FATAL_ERROR "scripts/check-levels passed shapes that finished nothing (exit ${rc}, ${ns} strokes, ${np} presets)")
    endif()
    # Two levels only: the reference targets judge those two, a win target and a finish target
    # both fail, and no other level is raced or judged. Level 4, a room's fifth, has no opponent:
    # its row says so and no opponent's finish is judged there.
    execute_process(COMMAND "${SOURCE_DIR}/scripts/check-levels" --sim "${SIM}" --levels 0,4 --seeds 1 --strokes 0
                            --presets 0 --reference-seeds 1 --max-seconds 5
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
    message("${out}${err}")
    if(rc EQUAL 0 OR NOT out MATCHES "FAIL: arc on level 0 won 0 of 1" OR NOT out MATCHES "FAIL: arc on level 4 finished 0 of 1"
       OR out MATCHES "level 1 |level2.json|no runs" OR NOT out MATCHES "4 level5.json +[|] solo: no opponent"
       OR out MATCHES "4 level5.json[^\n]*opponent unfinished")
      message(FATAL_ERROR "scripts/check-levels --levels 0,4 judged the wrong levels or missed a target (exit ${rc})")
    endif()
  else()
    message(FATAL_ERROR "unknown CASE \"${CASE}\"")
  endif()
  return()
endif()

if(TARGET inkrace-sim)
  foreach(case same_seed bad_arguments save_continues best_and_ghost check_levels_catches)
    add_test(NAME sim.${case}
             COMMAND ${CMAKE_COMMAND} -DCASE=${case} -DSIM=$<TARGET_FILE:inkrace-sim> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                     -DWORK=${CMAKE_BINARY_DIR}/sim-save-test -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(sim.${case} PROPERTIES TIMEOUT 600 LABELS sim)
  endforeach()
  # The level check over every level: the opponent alone over 20 seeds, every stored stroke and
  # preset as the player's shape over one seed (the player's car never meets the opponent's, so
  # its race is the same whatever the seed: one seed finished is all 20 finished), and the
  # reference shapes' targets over 2 seeds.
  add_test(NAME sim.check_levels
           COMMAND ${CMAKE_COMMAND} -DCASE=check_levels -DSIM=$<TARGET_FILE:inkrace-sim> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                   "-DCHECK_ARGS=--seeds;20;--player-seeds;1;--max-seconds;120;--reference-seeds;2;--jobs;2" -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(sim.check_levels PROPERTIES TIMEOUT 900 LABELS sim)
endif()
