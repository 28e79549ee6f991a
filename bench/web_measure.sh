#!/usr/bin/env bash
# Builds the web build, serves it on a free loopback port and measures it in
# headless Chromium (bench/web_measure.cjs), then times the same headless game
# natively for comparison.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/web/build.sh >/dev/null
cmake --build --preset release -j4 --target coinche >/dev/null
cache=${COINCHE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/coinche-web}
work=$(mktemp -d)
COINCHE_SERVE_QUIET=1 python3 tools/web/serve.py build/web --port 0 >"$work/serve.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q "served at" "$work/serve.out" && break; sleep 0.1; done
url=$(sed -n 's/.*served at \(http[^ ]*\).*/\1/p' "$work/serve.out")
NODE_PATH=$cache/node/node_modules node bench/web_measure.cjs "$url" build/web
start=$(date +%s%N)
SDL_VIDEODRIVER=dummy build/release/coinche --headless --autoplay --seed 7 --table 500 --games 1 --data-dir "$work/d" >/dev/null
echo "headless game (seed 7) natively: $(( ($(date +%s%N) - start) / 1000000 )) ms"
