#!/usr/bin/env bash
# Runs the sign-in client tests against the hosted service's official local auth emulator
# (npm firebase-tools, offline, demo project). Not part of the default suite: it needs Node and Java.
#   scripts/contract-tests.sh            # build folder: build-contract beside the checkout
#   BUILD_DIR=/path/to/build scripts/contract-tests.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/../build-contract}
TOOLS_DIR=${ISLES_CONTRACT_TOOLS:-${XDG_CACHE_HOME:-$HOME/.cache}/isles-contract}
PORT=${ISLES_EMULATOR_PORT:-9099}
FIREBASE="$TOOLS_DIR/node_modules/.bin/firebase"

if [[ ! -x "$FIREBASE" ]]; then
  echo "Installing firebase-tools into $TOOLS_DIR"
  mkdir -p "$TOOLS_DIR"
  npm install --prefix "$TOOLS_DIR" --no-audit --no-fund firebase-tools >"$TOOLS_DIR/npm.log" 2>&1 \
    || { echo "npm install failed; see $TOOLS_DIR/npm.log" >&2; exit 1; }
fi

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target test_online

WORK=$(mktemp -d)
cat >"$WORK/firebase.json" <<JSON
{ "emulators": { "auth": { "host": "127.0.0.1", "port": $PORT }, "ui": { "enabled": false } } }
JSON
(
  cd "$WORK"
  export NO_UPDATE_NOTIFIER=1 FIREBASE_CLI_EXPERIMENTS= CI=true
  exec "$FIREBASE" emulators:start --only auth --project demo-isles
) >"$WORK/emulator.log" 2>&1 &
EMULATOR_PID=$!
cleanup() {
  kill "$EMULATOR_PID" 2>/dev/null || true
  wait "$EMULATOR_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

for _ in $(seq 1 120); do
  if curl -fs "http://127.0.0.1:$PORT/" >/dev/null 2>&1; then break; fi
  if ! kill -0 "$EMULATOR_PID" 2>/dev/null; then
    echo "The auth emulator exited:" >&2
    cat "$WORK/emulator.log" >&2
    exit 1
  fi
  sleep 0.5
done
curl -fs "http://127.0.0.1:$PORT/" >/dev/null || { echo "The auth emulator did not start" >&2; cat "$WORK/emulator.log" >&2; exit 1; }

ISLES_AUTH_EMULATOR="127.0.0.1:$PORT" "$BUILD_DIR/bin/test_online" --gtest_filter='AuthServiceTest.*:AuthErrorsTest.*'
