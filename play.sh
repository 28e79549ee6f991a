#!/usr/bin/env bash
# Builds the game (release) and runs it. Arguments go to the game:
#   ./play.sh --table 500      ./play.sh -- --headless --autoplay --games 3
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./.ci/install-deps
cmake --preset release >/dev/null
cmake --build --preset release --target coinche

for bin in build/release/coinche build/release/src/app/coinche; do
  if [[ -x $bin ]]; then
    [[ ${1:-} == "--" ]] && shift
    exec "$bin" "$@"
  fi
done
echo "play.sh: the build finished but no coinche program was found under build/release" >&2
exit 1
