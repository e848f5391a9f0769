# The browser's program: plinkora.html, .js, .wasm and .data at the top of the build folder. The
# page is web/plinkora.html.in; the fonts (DejaVu and the display face) ride in plinkora.data at the
# paths the game reads them from.
add_executable(plinkora web/WebMain.cpp)
target_link_libraries(plinkora PRIVATE plk_app plk_warnings)
set_target_properties(plinkora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

set(_fonts /usr/share/fonts/truetype/dejavu)
set(_display /usr/share/fonts/opentype/league-spartan)
target_link_options(plinkora PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_plk_dump_state
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # SDL's Web Audio back end calls these helpers of emscripten's own library (a file, since
  # their names start with '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json
  -lidbfs.js
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${_display}/LeagueSpartan-Medium.otf@${_display}/LeagueSpartan-Medium.otf"
  "SHELL:--preload-file ${_display}/LeagueSpartan-Bold.otf@${_display}/LeagueSpartan-Bold.otf")
set_property(TARGET plinkora APPEND PROPERTY LINK_DEPENDS ${_fonts}/DejaVuSans.ttf
  ${_display}/LeagueSpartan-Bold.otf)

set(PLK_PAGE_SCRIPT plinkora.js)
configure_file(${PROJECT_SOURCE_DIR}/web/plinkora.html.in ${PROJECT_BINARY_DIR}/plinkora.html @ONLY)

# The bare page the game's browser frame is measured against (bench/web/frame-time.mjs).
add_executable(plinkora-bare ${PROJECT_SOURCE_DIR}/bench/web/BareQuad.cpp)
target_link_libraries(plinkora-bare PRIVATE plk_sdl plk_web plk_warnings)
set_target_properties(plinkora-bare PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(plinkora-bare PRIVATE -sENVIRONMENT=web)
set(PLK_PAGE_SCRIPT plinkora-bare.js)
configure_file(${PROJECT_SOURCE_DIR}/web/plinkora.html.in ${PROJECT_BINARY_DIR}/plinkora-bare.html @ONLY)
