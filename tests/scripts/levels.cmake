# The shipped level files are what tools/make_levels.py writes: an edit to one without the tool
# (or to the tool without running it) fails here.
find_program(PYTHON3_PROGRAM python3)
if(PYTHON3_PROGRAM)
  add_test(NAME content.levels_up_to_date COMMAND ${PYTHON3_PROGRAM} ${CMAKE_SOURCE_DIR}/tools/make_levels.py --check)
endif()
