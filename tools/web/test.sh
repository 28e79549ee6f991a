#!/usr/bin/env bash
# The web build's test in headless Chromium (tests/web/phone_test.cjs): builds
# build/web/, serves it on a free loopback port, and plays it as a phone.
# Needs the desktop program (build/asan/coinche, or $COINCHE_DESKTOP) for the
# seeded log it compares with. Where Chromium cannot start it says so and
# skips, except in CI, where that is a failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

desktop=${COINCHE_DESKTOP:-build/asan/coinche}
tools/web/build.sh
cache=${COINCHE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/coinche-web}
work=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$desktop" --headless --autoplay --table 500 --games 1 --seed 7 \
  --data-dir "$work/data" --game-log "$work/desktop-seed7.jsonl" >/dev/null

COINCHE_SERVE_QUIET=1 python3 tools/web/serve.py build/web --port 0 >"$work/serve.out" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q "served at" "$work/serve.out" && break; sleep 0.1; done
url=$(sed -n 's/.*served at \(http[^ ]*\).*/\1/p' "$work/serve.out")
[[ -n $url ]] || { cat "$work/serve.out" >&2; exit 1; }

out=${COINCHE_WEB_TEST_OUT:-build/web-test}
rc=0
NODE_PATH=$cache/node/node_modules node tests/web/phone_test.cjs "$url" "$work/desktop-seed7.jsonl" "$out" || rc=$?
if ((rc == 77)); then
  if [[ ${CI:-} == true ]]; then
    echo "web test: Chromium cannot start, and CI must run this test" >&2
    exit 1
  fi
  echo "web test SKIPPED: Chromium cannot start on this machine"
  exit 0
fi
exit "$rc"
