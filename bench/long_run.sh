#!/bin/bash
# One long headless run (1000 games by default) with its resident memory read
# at games 10, 100, 500 and 990: a run of any length must stay the same size.
# usage: bench/long_run.sh [PROGRAM] [GAMES]
set -u
bin=${1:-build/release/coinche}
games=${2:-1000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A balance no losing streak can empty, so the run plays every game.
python3 - "$dir" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1] + '/prefs.sqlite')
db.execute('CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT)')
db.execute("INSERT INTO kv VALUES('myProfile', 1, NULL, ?)",
           ('{"userId":0,"username":"Long","chip":1000000000,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false}',))
db.commit()
PY
start=$(date +%s.%N)
SDL_VIDEODRIVER=dummy "$bin" --data-dir "$dir" --headless --autoplay --games "$games" --table 500:500 --seed 77 \
  --game-log "$dir/games.jsonl" &
pid=$!
for n in 10 100 500 990; do
  [ "$n" -le "$games" ] || continue
  while c=$(grep -c '"game_end"' "$dir/games.jsonl" 2>/dev/null); [ "${c:-0}" -lt "$n" ]; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  printf 'game %4d: %s kB RSS, %.1f s\n' "$n" "$(awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null)" \
    "$(echo "$(date +%s.%N) - $start" | bc)"
done
wait "$pid"
code=$?
printf 'exit %d after %d games in %.1f s\n' "$code" "$(grep -c '"game_end"' "$dir/games.jsonl")" \
  "$(echo "$(date +%s.%N) - $start" | bc)"
