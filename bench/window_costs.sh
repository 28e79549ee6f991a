#!/bin/bash
# What a window costs beside the bare SDL program, in one side-by-side run on
# an X display (Xvfb 1280x720x24 will do): CPU per second of wall time of the
# daily wheel waiting for its spin and of a window under autoplay, and the
# resident memory 5 s after start on the dashboard and at a table; then the
# floor program's CPU at 60 frames a second and its memory.
# usage: DISPLAY=:N bench/window_costs.sh [PROGRAM...]   (default build/release/coinche)
# CPU is read from /proc/PID/stat (user + system) over SECONDS_MEASURED
# seconds (default 20). With RUNS=N (default 1) the whole side-by-side runs N
# times and a last block gives each figure's median and its ratio to the floor.
set -u
if [ "${RUNS:-1}" -gt 1 ]; then
  all=$(mktemp)
  for ((run = 1; run <= RUNS; ++run)); do
    echo "# run $run of $RUNS"
    RUNS=1 "$0" "$@" | tee -a "$all"
  done
  echo "# medians of $RUNS runs"
  awk 'function sorted(a, n,   i, j, t) {for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) {t = a[j]; a[j] = a[j - 1]; a[j - 1] = t}}
       {key = $1 " " $2; v[key] = v[key] " " $3; unit[key] = $4}
       END {for (k in v) {n = split(v[k], a, " "); for (i = 1; i <= n; ++i) a[i] += 0; sorted(a, n);
            m = n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2;
            med[k] = m; print k, m, unit[k]}
            for (k in med) {split(k, p, " ");
              if (p[2] ~ /^rss-/) print k, "x floor", sprintf("%.2f", med[k] / med["floor rss"]);
              else if (p[2] == "autoplay-window") print k, "x floor", sprintf("%.2f", med[k] / med["floor 60fps"])}}' \
    "$all" | sort
  rm -f "$all"
  exit 0
fi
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
