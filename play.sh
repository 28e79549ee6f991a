#!/usr/bin/env bash
# Builds the game (release) and runs it. Arguments go to the game:
#   ./play.sh --table 500      ./play.sh -- --headless --autoplay --games 3
# The web build for a phone's browser, built into build/web/ and served:
#   ./play.sh --web [--port N] [--host ADDR]   (default 127.0.0.1:8080)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

if [[ ${1:-} == --web ]]; then
  shift
  host=127.0.0.1 port=8080
  while (($#)); do
    case $1 in
      --port) [[ $# -ge 2 && $2 =~ ^[0-9]+$ && $2 -ge 1 && $2 -le 65535 ]] ||
                { echo "play.sh: --port takes a port number (1-65535)" >&2; exit 2; }
              port=$2; shift 2 ;;
      --host) [[ $# -ge 2 && -n $2 ]] || { echo "play.sh: --host takes an address" >&2; exit 2; }
              host=$2; shift 2 ;;
      *) echo "play.sh: unknown option for --web: $1 (use --port N or --host ADDR)" >&2; exit 2 ;;
    esac
  done
  tools/web/build.sh
  exec python3 tools/web/serve.py build/web --host "$host" --port "$port"
fi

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
