# Shared compile settings and the one helper every folder uses to declare its library.

add_library(plk_warnings INTERFACE)
target_compile_options(plk_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
if(PLK_WERROR)
  target_compile_options(plk_warnings INTERFACE -Werror)
endif()

# The sanitize preset: every target, the tests and the program, checked for memory errors and
# undefined behaviour; the first report fails the run.
option(PLK_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(PLK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# On the desktop the back ends a run may never use (sound through SDL2_mixer, notifications through
# libnotify) are loadable modules the program opens when first needed, so a headless run maps none
# of the libraries under them. A page cannot load modules: there they are linked in.
if(EMSCRIPTEN)
  set(PLK_BACKEND_MODULES OFF)
else()
  set(PLK_BACKEND_MODULES ON)
endif()
# Each module's back end, and what it needs from its folder, compiled again for the module.
set(PLK_MIXER_SOURCES platform/audio/MixerAudio.cpp platform/audio/MixerAudioModule.cpp
  platform/audio/AudioClip.cpp platform/audio/RecordingAudio.cpp)
set(PLK_NOTIFIER_SOURCES platform/services/DesktopNotifier.cpp
  platform/services/DesktopNotifierModule.cpp)

# plk_library(NAME DIR [DEPS ...]): a static library of every .cpp in DIR (recursively).
function(plk_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  # The entry points are the programs' own (app/main.cpp, app/web/ for the browser).
  list(FILTER srcs EXCLUDE REGEX "/app/(\\./)?(main\\.cpp|web/)")
  # A loadable module's entry point is built into the module alone (app/CMakeLists.txt).
  list(FILTER srcs EXCLUDE REGEX "/platform/[a-z]+/[A-Za-z]+Module\\.cpp$")
  if(PLK_BACKEND_MODULES)
    list(FILTER srcs EXCLUDE REGEX "/platform/(audio/MixerAudio|services/DesktopNotifier)\\.cpp$")
  elseif(EMSCRIPTEN)
    # A page has no notification daemon to talk to.
    list(FILTER srcs EXCLUDE REGEX "/platform/services/DesktopNotifier\\.cpp$")
  endif()
  if(NOT EMSCRIPTEN)
    # A browser's adapter (VibrationBrowser, beside the desktop's) is built for the page alone.
    list(FILTER srcs EXCLUDE REGEX "/platform/[a-z]+/[A-Za-z]+Browser\\.cpp$")
  endif()
  if(NOT srcs)
    # A folder with headers only (or not yet written) still gives a target others can link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE plk_warnings)
endfunction()

# plk_test(NAME DIR DEPS...): one GoogleTest program of every .cpp in tests/DIR, registered with CTest.
function(plk_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main plk_warnings)
  target_compile_definitions(${name} PRIVATE PLK_BINARY_DIR="${PROJECT_BINARY_DIR}"
    PLK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PLK_CMAKE_COMMAND="${CMAKE_COMMAND}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
