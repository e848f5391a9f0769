#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) into build/web/ and serves it on localhost.
#
#   bash scripts/web.sh                  set up, build, serve on http://localhost:8080/plinkora.html
#   bash scripts/web.sh --build          set up and build only (the browser test uses this)
#   bash scripts/web.sh --host 0.0.0.0   serve on every address, so a phone on the LAN can play
#   PLK_WEB_PORT=9000 bash scripts/web.sh
#
# The server (web/serve.mjs) sends each file as its precompressed .br or .gz with its
# Content-Encoding. A phone's browser keeps IndexedDB, the clipboard and the service worker only for
# localhost or https, so over the LAN the game plays but is neither installable nor offline.
#
# The libraries come from Debian's source packages, each built once with emcmake into a cache folder
# ($PLK_WEB_CACHE, default ~/.cache/plinkora-web) that later runs reuse; Debian's emscripten cannot fetch
# its own ports offline.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=1
host=127.0.0.1
while [ $# -gt 0 ]; do
  case $1 in
    --build) serve=0 ;;
    --host)
      [ $# -ge 2 ] || { echo "web: --host needs an address" >&2; exit 2; }
      host=$2
      shift
      ;;
    *)
      echo "web: unknown option $1 (--build, --host ADDR)" >&2
      exit 2
      ;;
  esac
  shift
done

cache=${PLK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/plinkora-web}
prefix=$cache/prefix
jobs=$(nproc)

# Debian's emscripten runs its JavaScript tools with whatever node is first on PATH; Debian keeps their
# modules (acorn) where a node from elsewhere does not look.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

install_packages() {
  local packages=(emscripten nodejs node-acorn binaryen dpkg-dev tcl cmake ninja-build pkg-config
    python3 fonts-dejavu-core fonts-league-spartan fonttools chromium)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get source needs a deb-src line for the suite the machine runs.
ensure_deb_src() {
  if grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local suite sudo=""
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$suite" /usr/share/keyrings/debian-archive-keyring.gpg | $sudo tee /etc/apt/sources.list.d/plinkora-src.sources >/dev/null
  $sudo apt-get update -qq
}

# fetch SOURCE_PACKAGE: unpacks the Debian source once; prints its folder.
fetch() {
  local pkg=$1 dir
  mkdir -p "$cache/src"
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt-get source --download-only -qq "$pkg" >/dev/null 2>&1 &&
      dpkg-source --skip-debianization -x "$(ls -t "$pkg"_*.dsc | head -1)" >/dev/null 2>&1)
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
    [ -n "$dir" ] || { echo "web: the Debian source of $pkg could not be fetched" >&2; exit 1; }
  fi
  echo "$dir"
}

# build_cmake NAME SOURCE_PACKAGE [CMAKE ARGS...]: one emcmake build into the prefix, skipped once done.
build_cmake() {
  local name=$1 pkg=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return
  echo "web: building $name (once) ..."
  local src
  src=$(fetch "$pkg")
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log"; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log"; exit 1; }
  touch "$prefix/.built-$name"
}

# SQLite's source tree makes its one-file amalgamation with the host compiler; that file builds with emcc.
build_sqlite() {
  [ -f "$prefix/.built-sqlite-oz" ] && return
  echo "web: building sqlite (once) ..."
  local src out=$cache/build/sqlite
  src=$(fetch sqlite3)
  rm -rf "$out" && mkdir -p "$out" "$prefix/lib" "$prefix/include"
  (cd "$out" && "$src/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null) ||
    { echo "web: the sqlite amalgamation did not build"; exit 1; }
  # One thread, no shared-memory WAL index (the browser has no mmap of files): the store runs in
  # exclusive locking mode, where WAL keeps its index in the heap. Built for size: the page
  # compiles each function at its first call, and the stores' opening and first statements run
  # before the first frame; none of it is per frame. Without what the game never calls.
  emcc -Oz -c "$out/sqlite3.c" -o "$out/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_MAX_EXPR_DEPTH=0
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/"
  touch "$prefix/.built-sqlite-oz"
}

build_glm() {
  [ -f "$prefix/.built-glm" ] && return
  local src
  src=$(fetch glm)
  mkdir -p "$prefix/include" "$prefix/lib/cmake/glm"
  cp -r "$src/glm" "$prefix/include/"
  cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<'EOF'
# glm is headers only.
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
set(glm_FOUND TRUE)
EOF
  touch "$prefix/.built-glm"
}

dep_sdl2() { build_cmake sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF; }
# Built for size, as SQLite is: its work is the labels' rasterising, before the first frame.
dep_freetype() {
  build_cmake freetype-oz freetype "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
dep_bullet() {
  build_cmake bullet bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}
dep_ttf() { build_cmake sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF; }
dep_mixer() {
  build_cmake sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF
}
dep_image() {
  build_cmake sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}

# together STEP...: runs the steps at once (their configure checks are slow, one compiler start each).
together() {
  local pids=() failed=0
  for step in "$@"; do
    "$step" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || { echo "web: a library did not build (logs in $cache)"; exit 1; }
}

build_dependencies() {
  mkdir -p "$prefix"
  # Sources are unpacked one at a time (apt-get source shares its lists); the builds then overlap.
  for pkg in libsdl2 freetype bullet sqlite3 glm libsdl2-ttf libsdl2-mixer libsdl2-image; do
    fetch "$pkg" >/dev/null
  done
  together dep_sdl2 dep_freetype dep_bullet build_sqlite build_glm
  together dep_ttf dep_mixer dep_image
}

build_game() {
  cmake --preset web -DPLK_WEB_PREFIX="$prefix" >/dev/null
  cmake --build --preset web
}

serve_game() {
  exec node "$root/web/serve.mjs" "$root/build/web" --host "$host" --port "${PLK_WEB_PORT:-8080}"
}

# One build into the cache at a time: it is shared by every checkout on the machine, and two
# builds of one library into one prefix would overwrite each other's files.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
install_packages
ensure_deb_src
build_dependencies
flock -u 9
build_game
[ $serve -eq 1 ] && serve_game
exit 0
