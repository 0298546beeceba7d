# Box2D, compiled with the game from Debian's source package (scripts/setup-deps unpacks it into the
# source cache with scripts/debian-source), with its sinf, cosf and atan2f mapped to ours
# (engine/physics/box2d_trig.h) so that the desktop and the browser builds run the same races.
# The target stands in for the one Debian's package would give, so the engine links box2d::box2d.
set(INKRACE_BOX2D_SOURCE "" CACHE PATH "Box2D's unpacked Debian source (scripts/setup-deps fetches it)")
if(NOT INKRACE_BOX2D_SOURCE)
  if(DEFINED ENV{INKRACE_SOURCE_CACHE})
    set(_cache "$ENV{INKRACE_SOURCE_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_cache "$ENV{XDG_CACHE_HOME}/inkrace-src")
  else()
    set(_cache "$ENV{HOME}/.cache/inkrace-src")
  endif()
  file(GLOB _found LIST_DIRECTORIES true "${_cache}/box2d-2.4*")
  list(SORT _found)
  if(_found)
    list(GET _found 0 _dir)
    set(INKRACE_BOX2D_SOURCE "${_dir}" CACHE PATH "Box2D's unpacked Debian source (scripts/setup-deps fetches it)" FORCE)
  endif()
endif()
if(NOT EXISTS "${INKRACE_BOX2D_SOURCE}/src/dynamics/b2_world.cpp")
  message(FATAL_ERROR "Box2D's source is missing: run scripts/setup-deps (it unpacks Debian's box2d "
                      "source package into ~/.cache/inkrace-src), or set INKRACE_BOX2D_SOURCE")
endif()

file(GLOB_RECURSE _box2d_sources "${INKRACE_BOX2D_SOURCE}/src/*.cpp")
add_library(inkrace_box2d STATIC ${_box2d_sources})
target_include_directories(inkrace_box2d SYSTEM PUBLIC "${INKRACE_BOX2D_SOURCE}/include")
target_include_directories(inkrace_box2d PRIVATE "${INKRACE_BOX2D_SOURCE}/src")
# PUBLIC: Box2D's inline rotations in its headers are compiled into the engine's sources too.
target_compile_options(inkrace_box2d PUBLIC "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/physics/box2d_trig.h")
target_link_libraries(inkrace_box2d PUBLIC inkrace_core)
# The sanitizer build checks the physics too: a bad index into Box2D's own arrays is as much a
# fault of ours as one in our code (its warnings stay off: it is not our source).
if(INKRACE_SANITIZE)
  target_compile_options(inkrace_box2d PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
endif()
add_library(box2d::box2d ALIAS inkrace_box2d)
