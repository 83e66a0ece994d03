#!/usr/bin/env bash
# Builds in Release and runs every benchmark (bench_* executables), printing their tables, then
# the performance figures the game is held to, read from those tables.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --deps-only
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DISLES_TESTS=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in build-release/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@" | tee "$out/$(basename "$b").txt"
done

# counter FILE ROW NAME: a counter (name=value) of the first row starting with ROW, with the SI
# prefix or time unit the table prints it with applied (1.2k -> 1200, 950ps -> 9.5e-10).
counter() {
  [ -f "$out/$1.txt" ] || return 0
  awk -v row="$2" -v name="$3" 'index($1, row) == 1 { for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) {
      v = substr($i, length(name) + 2); u = v; sub(/^[-+0-9.eE]+/, "", u); sub(/s$/, "", u)
      f = 1; if (u == "k") f = 1e3; else if (u == "M") f = 1e6; else if (u == "G") f = 1e9; else if (u == "m") f = 1e-3
      else if (u == "u") f = 1e-6; else if (u == "n") f = 1e-9; else if (u == "p") f = 1e-12
      printf "%.6g\n", (v + 0) * f; exit } }' "$out/$1.txt"
}
# nanos VALUE: seconds to nanoseconds.
nanos() { awk -v v="$1" 'BEGIN { if (v != "") printf "%.3g", v * 1e9 }'; }
# cpu FILE ROW: the CPU time column of that row, in its unit.
cpu() {
  [ -f "$out/$1.txt" ] || return 0
  awk -v row="$2" 'index($1, row) == 1 { print $4; exit }' "$out/$1.txt"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "" && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo "== figures"
f1=$(counter bench_game BM_GameFrame/1/ median_ms); p1=$(counter bench_game BM_GameFrame/1/ p99_ms)
f16=$(counter bench_game BM_GameFrame/16/ median_ms)
echo "game frame 1x: median ${f1:-n/a} ms (target <= 2), p99 ${p1:-n/a} ms (target <= 4)"
echo "game frame 16x: median ${f16:-n/a} ms, $(ratio "$f16" "$f1")x the 1x median (target <= 1.15)"
ff1=$(cpu bench_game BM_FirstFrame/1/); ff16=$(cpu bench_game BM_FirstFrame/16/)
echo "first frame: 1x ${ff1:-n/a} ms (target < 50), 16x ${ff16:-n/a} ms, $(ratio "$ff16" "$ff1")x (target <= 16)"
w1=$(cpu bench_world BM_BuildGameScene/1/); w16=$(cpu bench_world BM_BuildGameScene/16/)
echo "world build: 1x ${w1:-n/a} ms, 16x ${w16:-n/a} ms, $(ratio "$w16" "$w1")x (target <= 16)"
for n in 256 10000; do
  m=$(nanos "$(counter bench_scene "BM_ManagerManualUpdate/$n" ns_per_object)")
  d=$(nanos "$(counter bench_scene "BM_EngineUpdateDispatch/$n" ns_per_object)")
  v=$(nanos "$(counter bench_scene "BM_ManagerManualUpdateVirtual/$n" ns_per_object)")
  echo "manager loop, $n objects: ${m:-n/a} ns per object against ${d:-n/a} ns for engine dispatch, $(ratio "$d" "$m")x cheaper (target >= 3); through the interface ${v:-n/a} ns, $(ratio "$d" "$v")x"
done
fps=$(counter bench_render BM_GameSceneFrame fps); rm=$(counter bench_render BM_GameSceneFrame median_ms)
echo "game scene offscreen, software renderer: ${fps:-n/a} fps, median ${rm:-n/a} ms (target >= 60 fps)"
scripts/startup-bench.sh build-release/bin/isles 3
