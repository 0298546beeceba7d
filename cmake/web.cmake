# The browser build (emscripten, configured by scripts/web). SDL2 and SQLite come from the
# prefix scripts/web builds them into from Debian's source packages; json, glm and stb are copies of
# Debian's headers there. The targets below stand in for the ones the native build finds, so the
# engine, the game and the apps are described once.
set(INKRACE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the web builds of SDL2 and SQLite")
if(NOT INKRACE_WEB_PREFIX OR NOT EXISTS "${INKRACE_WEB_PREFIX}/lib/libsqlite3.a")
  message(FATAL_ERROR "The browser build is configured by scripts/web (INKRACE_WEB_PREFIX is not set up)")
endif()
set(INKRACE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
# nlohmann-json reports bad records by throwing; without this a parse error aborts the page.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The sysroot's own SDL2 config means the network port: look only in the prefix.
find_package(SDL2 CONFIG REQUIRED PATHS ${INKRACE_WEB_PREFIX}/lib/cmake/SDL2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()

foreach(t glm::glm nlohmann_json::nlohmann_json)
  add_library(${t} INTERFACE IMPORTED)
  target_include_directories(${t} SYSTEM INTERFACE ${INKRACE_WEB_PREFIX}/include)
endforeach()
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${INKRACE_WEB_PREFIX}/lib/libsqlite3.a
                                                 INTERFACE_INCLUDE_DIRECTORIES ${INKRACE_WEB_PREFIX}/include)
add_library(Threads::Threads INTERFACE IMPORTED)
# WebGL2 is OpenGL ES 3.0: the render code's GL header resolves to the ES one.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/engine/platform/web/include)
# Debian's libstb.a is x86: the implementations are compiled into the render library (web_stb.cpp).
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${INKRACE_WEB_PREFIX}/include/stb)

# `$` in these names does not survive CMake -> Ninja -> shell quoting, so they go in a response file.
# SDL's audio needs them to resume the page's audio context on the first tap.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# The game page: inkrace.js/.wasm/.data and index.html in <build>/web, content packed into
# inkrace.data, the save on IndexedDB (engine/platform/web_pre.js mounts it before main runs).
function(inkrace_web_game target)
  set(content ${CMAKE_SOURCE_DIR}/content)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${content}/*)
  set(pre ${CMAKE_SOURCE_DIR}/engine/platform/web_pre.js)
  # The canvas text's font, packed at the path the desktop build reads it from (fonts-dejavu-core).
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(font_options)
  foreach(f ${fonts})
    list(APPEND font_options "SHELL:--preload-file ${f}@${f}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web
    LINK_DEPENDS "${pre};${content_files};${fonts}")
  target_link_options(${target} PRIVATE
    -O2 -sENVIRONMENT=web -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--preload-file ${content}@/content" ${font_options} "SHELL:--pre-js ${pre}"
    -sEXPORTED_RUNTIME_METHODS=[FS,callMain] "@${CMAKE_BINARY_DIR}/web-link.rsp")
  configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/web/index.html COPYONLY)
endfunction()

# The headless race runner under node, on the real file system (content, strokes, its temp store).
function(inkrace_web_sim target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -O2 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
endfunction()
