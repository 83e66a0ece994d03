#!/usr/bin/env bash
# Sets everything up and runs the whole test suite. --sanitize runs it under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/setup.sh "$@" | tail -n 1)
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd "$build"
ctest -j "$(nproc)" --timeout 300 --output-on-failure
