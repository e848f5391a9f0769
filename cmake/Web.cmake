# The browser build (emcmake, Debian's emscripten): the libraries scripts/web.sh built into
# PLK_WEB_PREFIX, under the target names the desktop build gets from pkg-config, so platform/
# links the same names on both.

set(PLK_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the browser builds of the libraries")
if(NOT IS_DIRECTORY "${PLK_WEB_PREFIX}/lib")
  message(FATAL_ERROR "No browser libraries in '${PLK_WEB_PREFIX}': build with bash scripts/web.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PLK_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${PLK_WEB_PREFIX}")

# plk_web_target(TARGET INCLUDE_DIRS LIBS...): an imported target of static libraries of the prefix,
# dependents before their dependencies.
function(plk_web_target target includes)
  set(files)
  foreach(lib IN LISTS ARGN)
    find_library(PLK_WEB_LIB_${lib} NAMES ${lib} PATHS "${PLK_WEB_PREFIX}/lib" NO_DEFAULT_PATH
      NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND files "${PLK_WEB_LIB_${lib}}")
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

plk_web_target(PkgConfig::SDL2 "${PLK_WEB_PREFIX}/include/SDL2;${PLK_WEB_PREFIX}/include"
  SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
plk_web_target(PkgConfig::BULLET "${PLK_WEB_PREFIX}/include/bullet"
  BulletDynamics BulletCollision LinearMath)

# WebGL 2 is OpenGL ES 3.0; emscripten's EGL stands in for the desktop's. Nothing here draws with
# a WebGL extension, so none is asked for at the context's creation (some twenty calls, a few
# waiting on the GPU process, before the first frame); nor does the glue keep errors of its own on
# every call.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_TRACK_ERRORS=0 -sGL_POOL_TEMP_BUFFERS=0)

# SDL2_mixer is among the SDL libraries above.
add_library(PkgConfig::MIXER INTERFACE IMPORTED GLOBAL)

# No notification daemon in a page: notifications are kept and recorded, never shown.
add_library(PkgConfig::NOTIFY INTERFACE IMPORTED GLOBAL)

# The standard headers this toolchain's libc++ lacks, over what it has. Its clang then finds the
# coroutine machinery in std::experimental, which it accepts with a warning about a later LLVM.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
