#!/bin/bash
# What a window costs beside the bare SDL program, in one side-by-side run on
# an X display (Xvfb 1280x720x24 will do): CPU per second of wall time of the
# daily wheel waiting for its spin and of a window under autoplay, and the
# resident memory 5 s after start on the dashboard and at a table; then the
# floor program's CPU at 60 frames a second and its memory.
# usage: DISPLAY=:N bench/window_costs.sh [PROGRAM...]   (default build/release/coinche)
# CPU is read from /proc/PID/stat (user + system) over SECONDS (default 20).
set -u
secs=${SECONDS_MEASURED:-20}
progs=("$@")
[ ${#progs[@]} -eq 0 ] && progs=(build/release/coinche)
floor=${FLOOR:-build/release/bench/bench_floor_window}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset SDL_VIDEODRIVER
tick=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU milliseconds a second of process $1 over $secs seconds, after $2 seconds.
rate() {
  sleep "$2"
  local a b t0 t1
  a=$(cpu "$1"); t0=$(date +%s.%N); sleep "$secs"; b=$(cpu "$1"); t1=$(date +%s.%N)
  echo "($b - $a) * 1000 / $tick / ($t1 - $t0)" | bc -l | xargs printf '%.2f'
}
rss() { sleep 5; awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
stop() { kill "$1"; wait "$1" 2>/dev/null; }

for p in "${progs[@]}"; do
  d="$dir/$(date +%s%N)"
  # The wheel shows on a calendar day's first start after the day of install.
  "$p" --headless --quit-after 2 --data-dir "$d/wheel" --now "12/19/2026 20:00:00" --seed 1 >/dev/null 2>&1
  "$p" --renderer software --data-dir "$d/wheel" --now "12/20/2026 10:00:00" --seed 1 >/dev/null 2>&1 &
  pid=$!; echo "$p wheel-waiting $(rate $pid 6) ms/s"; stop $pid
  "$p" --renderer software --autoplay --games 100 --seed 7 --data-dir "$d/auto" >/dev/null 2>&1 &
  pid=$!; echo "$p autoplay-window $(rate $pid 6) ms/s"; stop $pid
  "$p" --renderer auto --data-dir "$d/dash" >/dev/null 2>&1 &
  pid=$!; echo "$p rss-dashboard $(rss $pid) kB"; stop $pid
  "$p" --renderer auto --table 500 --data-dir "$d/table" >/dev/null 2>&1 &
  pid=$!; echo "$p rss-table $(rss $pid) kB"; stop $pid
done
"$floor" --seconds $((secs + 12)) --fps 60 >/dev/null 2>&1 &
pid=$!
echo "floor rss $(rss $pid) kB"
echo "floor 60fps $(rate $pid 1) ms/s"
stop $pid
