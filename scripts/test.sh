#!/usr/bin/env bash
# Sets everything up and runs the whole test suite. --sanitize runs it under ASan + UBSan,
# --tsan under ThreadSanitizer (a reported race fails the test that hit it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/setup.sh "$@" | tail -n 1)
export SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd "$build"
ctest -j "$(nproc)" --timeout 300 --output-on-failure
