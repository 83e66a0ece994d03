#!/usr/bin/env bash
# Runs a command with a real desktop secret service on a private session bus (no desktop needed).
#   scripts/with-secret-service.sh COMMAND [ARGS...]
set -euo pipefail
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  echo "with-secret-service: dbus-daemon and gnome-keyring are needed (scripts/setup.sh installs them)" >&2
  exit 1
fi
export ISLES_SECRET_SERVICE=required
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- sh -c 'echo test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' sh "$@"
