#!/usr/bin/env bash
# Builds in Release and runs every benchmark (bench_* executables), printing their tables.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --deps-only
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DISLES_TESTS=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
for b in build-release/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
