#!/usr/bin/env bash
# Installs what the web build needs and builds its libraries once, into a cache
# outside the work tree: Debian's emscripten and Chromium, puppeteer-core from npm,
# and SDL2, SDL2_image, SDL2_ttf, FreeType and SQLite compiled to WebAssembly from
# Debian's own source packages (emscripten's ports download from the internet).
# The sources come through a private apt configuration, so the system's sources
# list is never touched. A second run finds everything built and takes a second.
#
#   tools/web/toolchain.sh            installs and builds what is missing
#   tools/web/toolchain.sh --prefix   ... then prints the libraries' install prefix
#
# COINCHE_WEB_CACHE overrides the cache folder
# (default ${XDG_CACHE_HOME:-~/.cache}/coinche-web).
set -euo pipefail

cache=${COINCHE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/coinche-web}
log() { echo "web toolchain: $*" >&2; }

# --- Debian packages -------------------------------------------------------
packages=(emscripten chromium dpkg-dev tcl nodejs npm)
missing=()
for p in "${packages[@]}"; do
  # Node.js may come from another repository that ships npm inside its nodejs.
  if [[ $p == npm ]] && command -v npm >/dev/null; then continue; fi
  if [[ $p == nodejs ]] && command -v node >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  apt_install=(apt-get -o DPkg::Lock::Timeout=120 install -y --no-install-recommends)
  if [[ $(id -u) -ne 0 ]]; then
    log "the web build needs: ${missing[*]}; install them with: sudo ${apt_install[*]} ${missing[*]}"
    exit 1
  fi
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! "${apt_install[@]}" "${missing[@]}" >&2; then
    apt-get -o DPkg::Lock::Timeout=120 update >&2
    "${apt_install[@]}" "${missing[@]}" >&2
  fi
fi

# Emscripten's own tools run on the system's node modules.
export NODE_PATH=/usr/share/nodejs
emver=$(dpkg-query -W -f='${Version}' emscripten)
prefix=$cache/prefix-${emver//[^A-Za-z0-9.]/_}
mkdir -p "$cache" "$prefix"

# --- node packages for the browser test ------------------------------------
if [[ ! -f $cache/node/node_modules/puppeteer-core/package.json ]]; then
  log "installing puppeteer-core into $cache/node"
  mkdir -p "$cache/node"
  # The browser is Debian's: puppeteer-core never downloads one.
  (cd "$cache/node" && [[ -f package.json ]] || echo '{"name":"coinche-web-test","private":true}' >package.json
   cd "$cache/node" && npm install --no-audit --no-fund --loglevel=error puppeteer-core@22 >&2)
fi

# --- Debian source packages through a private apt configuration --------------
aptdir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
          -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=root")
fetch_sources() {
  if [[ ! -d $aptdir/lists/partial ]] || ! ls "$aptdir/lists/"*Sources* >/dev/null 2>&1; then
    log "reading Debian's source package lists (private apt configuration in $aptdir)"
    mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
    : >"$aptdir/sources.list"
    # The same archives the system uses, as deb-src entries.
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f $f ]] || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$aptdir/sources.list.d/$(basename "$f")"
    done
    if [[ -f /etc/apt/sources.list ]]; then
      sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >>"$aptdir/sources.list"
    fi
    apt-get "${apt_opts[@]}" update >&2
  fi
}

# Unpacks Debian's source package $1 into $cache/src and prints its folder.
source_dir() {
  local pkg=$1 dir
  dir=$(ls -d "$cache/src/$pkg"/*/ 2>/dev/null | head -1 || true)
  if [[ -z $dir ]]; then
    fetch_sources
    mkdir -p "$cache/src/$pkg"
    log "fetching the source package $pkg"
    (cd "$cache/src/$pkg" && apt-get "${apt_opts[@]}" source --only-source "$pkg" >&2)
    dir=$(ls -d "$cache/src/$pkg"/*/ | head -1)
  fi
  echo "${dir%/}"
}

jobs=$(nproc)
((jobs > 8)) && jobs=8

# Builds the CMake project in $2 (source package $1) into the prefix, once.
build_cmake() {
  local name=$1 src=$2
  shift 2
  local stamp=$prefix/.built-$name
  [[ -f $stamp ]] && return 0
  log "building $name for WebAssembly"
  local bdir=$cache/build/$name
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$bdir" -j "$jobs" >&2
  cmake --install "$bdir" >&2
  touch "$stamp"
}

build_cmake sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_cmake freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_cmake sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build_cmake sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# SQLite: the amalgamation made from Debian's source, compiled as one library.
if [[ ! -f $prefix/.built-sqlite3 ]]; then
  src=$(source_dir sqlite3)
  log "building sqlite3 for WebAssembly"
  if [[ ! -f $src/sqlite3.c ]]; then
    (cd "$src" && { [[ -f Makefile ]] || ./configure >&2; } && make sqlite3.c >&2)
  fi
  mkdir -p "$prefix/include" "$prefix/lib"
  # No threads and no extension loading in the browser; the store syncs itself.
  emcc -O2 -c "$src/sqlite3.c" -o "$cache/build/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 >&2
  emar rcs "$prefix/lib/libsqlite3.a" "$cache/build/sqlite3.o"
  cp "$src/sqlite3.h" "$prefix/include/"
  touch "$prefix/.built-sqlite3"
fi

# nlohmann-json through a folder holding only it: -I/usr/include would bring the
# host's C library headers into the wasm build.
if [[ ! -d $prefix/json/nlohmann ]]; then
  mkdir -p "$prefix/json"
  cp -r /usr/include/nlohmann "$prefix/json/"
fi

if [[ ${1:-} == --prefix ]]; then echo "$prefix"; fi
