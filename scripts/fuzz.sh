#!/usr/bin/env bash
# Runs the map-reader and ghost-reader fuzzers for a bounded time each (default 60 s): scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --deps-only
dpkg-query -W -f='${Status}' clang libclang-rt-14-dev 2>/dev/null | grep -c "install ok installed" | grep -q 2 ||
  { [ "$(id -u)" -eq 0 ] && apt-get install -y -q clang libclang-rt-14-dev || sudo apt-get install -y -q clang libclang-rt-14-dev; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DISLES_FUZZ=ON -DISLES_TESTS=OFF -DISLES_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_mapfile fuzz_ghostfile
for reader in mapfile ghostfile; do
  corpus=$(mktemp -d)
  cp fuzz/corpus/$reader/* "$corpus"/
  build-fuzz/bin/fuzz_$reader -max_total_time="${1:-60}" -max_len=4096 "$corpus"
done
