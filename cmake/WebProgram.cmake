# The browser's program: plinkora.html, .js, .wasm and .data at the top of the build folder, with
# the web app's manifest, icons and service worker, and a .br and .gz of each text and binary file
# (web/pack.mjs). The page is web/plinkora.html.in.
add_executable(plinkora web/WebMain.cpp web/WebNotifier.cpp)
target_link_libraries(plinkora PRIVATE plk_app plk_warnings)
set_target_properties(plinkora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

find_program(PLK_NODE node REQUIRED)
find_program(PLK_PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

target_link_options(plinkora PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_plk_dump_state,_plk_continue
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # SDL's Web Audio back end calls these helpers of emscripten's own library (a file, since
  # their names start with '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json
  -lidbfs.js
  # IndexedDB is read from the moment the script has run (web/storage.js).
  "SHELL:--post-js ${PROJECT_SOURCE_DIR}/web/storage.js")
set_property(TARGET plinkora APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/storage.js)

# What the page's file system holds, each SOURCE@PATH: PATH is where the game reads it. Every font
# among them is cut down to the glyphs the game can draw (web/subset-font.py) before it is packed.
set(_dejavu /usr/share/fonts/truetype/dejavu)
set(_display /usr/share/fonts/opentype/league-spartan)
set(PLK_WEB_PACKED
  ${_dejavu}/DejaVuSans.ttf@${_dejavu}/DejaVuSans.ttf
  ${_dejavu}/DejaVuSans-Bold.ttf@${_dejavu}/DejaVuSans-Bold.ttf
  ${_display}/LeagueSpartan-Medium.otf@${_display}/LeagueSpartan-Medium.otf
  ${_display}/LeagueSpartan-Bold.otf@${_display}/LeagueSpartan-Bold.otf)
file(GLOB_RECURSE _texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
  ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h
  ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h)
set(_packed)
foreach(entry IN LISTS PLK_WEB_PACKED)
  string(REPLACE "@" ";" parts ${entry})
  list(GET parts 0 source)
  list(GET parts 1 destination)
  if(source MATCHES "\\.(ttf|otf)$")
    get_filename_component(name ${source} NAME)
    set(subset ${PROJECT_BINARY_DIR}/fonts/${name})
    add_custom_command(OUTPUT ${subset}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/fonts
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/subset-font.py ${source} ${subset}
        ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/app
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/web/subset-font.py ${_texts}
      COMMENT "Cutting ${name} down to the game's glyphs")
    set(source ${subset})
  endif()
  list(APPEND _packed ${source})
  target_link_options(plinkora PRIVATE "SHELL:--preload-file ${source}@${destination}")
endforeach()
add_custom_target(plinkora_packed DEPENDS ${_packed})
add_dependencies(plinkora plinkora_packed)
set_property(TARGET plinkora APPEND PROPERTY LINK_DEPENDS ${_packed})

# The home screen's icons, painted by the desktop icon's painter run under node.
add_executable(plinkora-icon ${PROJECT_SOURCE_DIR}/dist/make_icon.cpp ${PROJECT_SOURCE_DIR}/dist/AppIcon.cpp)
target_include_directories(plinkora-icon PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(plinkora-icon PRIVATE plk_ui plk_warnings)
# Compiled at once: this emscripten would stream the wasm with the fetch of a newer node.
target_link_options(plinkora-icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)
set(_icons)
foreach(size 192 512)
  set(icon ${PROJECT_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${PLK_NODE} $<TARGET_FILE:plinkora-icon> ${size} ${icon}
    DEPENDS plinkora-icon
    COMMENT "Painting the ${size}x${size} icon")
  list(APPEND _icons ${icon})
endforeach()

# pack_page(PAGE [--shell] DEPENDS...): PAGE.html and the precompressed files, after each link.
function(pack_page page)
  set(outputs ${PROJECT_BINARY_DIR}/${page}.html)
  if(ARGV1 STREQUAL "--shell")
    list(APPEND outputs ${PROJECT_BINARY_DIR}/sw.js ${PROJECT_BINARY_DIR}/manifest.webmanifest)
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${PLK_NODE} ${PROJECT_SOURCE_DIR}/web/pack.mjs ${PROJECT_SOURCE_DIR}/web ${PROJECT_BINARY_DIR} ${ARGV}
    DEPENDS ${page} ${PROJECT_SOURCE_DIR}/web/pack.mjs ${PROJECT_SOURCE_DIR}/web/plinkora.html.in
      ${PROJECT_SOURCE_DIR}/web/sw.js.in ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${_icons}
    COMMENT "Packing ${page}.html")
  add_custom_target(${page}_page ALL DEPENDS ${outputs})
endfunction()
pack_page(plinkora --shell)

# The bare page the game's browser frame is measured against (bench/web/frame-time.mjs).
add_executable(plinkora-bare ${PROJECT_SOURCE_DIR}/bench/web/BareQuad.cpp)
target_link_libraries(plinkora-bare PRIVATE plk_sdl plk_web plk_warnings)
set_target_properties(plinkora-bare PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(plinkora-bare PRIVATE -sENVIRONMENT=web)
pack_page(plinkora-bare)
