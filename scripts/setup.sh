#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs (only the missing ones) and configures and
# builds it. Used by play.sh and test.sh; safe to run again.
#   scripts/setup.sh [--sanitize|--tsan|--deps-only]    build/ (RelWithDebInfo), build-asan/ (ASan +
#                                                UBSan), build-tsan/ (ThreadSanitizer), or only the packages
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev mesa-utils libgl1-mesa-dri libegl-mesa0
  libbullet-dev librecast-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev
  nlohmann-json3-dev libsodium-dev libstb-dev libfmt-dev libssl-dev libsecret-1-dev
  dbus-daemon gnome-keyring curl
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-droid-fallback locales
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  as_root apt-get update -q >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# Number-format tests run under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup: could not generate de_DE.UTF-8 (its test will skip)"
fi

[ "${1:-}" = "--deps-only" ] && exit 0

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DISLES_SANITIZE=ON -DISLES_BENCH=OFF)
elif [ "${1:-}" = "--tsan" ]; then
  build=build-tsan
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DISLES_TSAN=ON -DISLES_BENCH=OFF)
fi
cmake -S . -B "$build" -G Ninja "${flags[@]}" >&2
cmake --build "$build" -j "$(nproc)" >&2
echo "$build"
