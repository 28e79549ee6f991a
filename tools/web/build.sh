#!/usr/bin/env bash
# Builds the web build into build/web/ (index.html and everything it loads):
# the toolchain and libraries (tools/web/toolchain.sh), the art drawn by the
# desktop build, then the game compiled with emscripten.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

./.ci/install-deps
COINCHE_WEB_PREFIX=$(tools/web/toolchain.sh --prefix)
export COINCHE_WEB_PREFIX NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
((jobs > 8)) && jobs=8
jobs=${COINCHE_BUILD_JOBS:-$jobs}  # a shared machine asks for fewer
# The art and sounds are drawn by the desktop's generator.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target coinche_assets >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
