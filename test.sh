#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./.ci/install-deps
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset asan
cmake --build --preset asan
# Every core, and at least eight jobs: many tests wait on real time (a local
# server, a held store) rather than on the CPU.
jobs=$(nproc)
((jobs < 8)) && jobs=8
ctest --preset asan -j "$jobs"
# The web build, played as a phone in headless Chromium.
tools/web/test.sh
