#!/usr/bin/env bash
# Sets everything up and starts the game. Extra arguments go to the game (see isles --help).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/setup.sh | tail -n 1)
exec "$build/bin/isles" "$@"
