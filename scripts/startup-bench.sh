#!/usr/bin/env bash
# Start-up figures of the game in the offscreen window, read from its own log lines: launch to
# the loading scene's first frame, and to the islands' first frame less the loading screen's
# 3 s hold. One warm-up run fills the navmesh cache; then RUNS runs (default 3), one line each.
# Usage: scripts/startup-bench.sh ISLES_BINARY [RUNS]
set -euo pipefail
bin=$1
runs=${2:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

# run: one start of the game to its first frames on the islands; prints "loading game" in ms.
run() {
  rm -f "$data/isles.log"
  "$bin" --frames 600 --data-dir "$data" >/dev/null 2>&1 &
  local pid=$! loading="" game=""
  for _ in $(seq 600); do
    sleep 0.05
    # The log may not exist yet.
    game=$(sed -n "s/^Start-up: first frame of scene 'game' drawn \([0-9]*\) ms.*/\1/p" "$data/isles.log" 2>/dev/null | head -1 || true)
    [ -n "$game" ] && break
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  loading=$(sed -n "s/^Start-up: first frame of scene 'loading' drawn \([0-9]*\) ms.*/\1/p" "$data/isles.log" 2>/dev/null | head -1 || true)
  echo "${loading:-n/a} ${game:-n/a}"
}

run >/dev/null
for i in $(seq "$runs"); do
  read -r loading game < <(run)
  after=$(awk -v g="$game" -v l="$loading" 'BEGIN { if (g + 0 > 0 && l + 0 > 0) printf "%d", g - l - 3000; else print "n/a" }')
  built=$(sed -n 's/^World built in \([0-9]*\) ms.*/\1/p' "$data/isles.log" 2>/dev/null | head -1 || true)
  echo "start-up run $i: loading scene's first frame ${loading} ms after launch (target < 300);" \
    "islands' first frame ${after} ms after the 3 s hold (target < 500; world build ${built:-n/a} ms)"
done
