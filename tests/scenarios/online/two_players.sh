#!/bin/sh
# Two game instances on one machine share one isles-backend on a free loopback port, each with its
# own data folder and online.conf: the first registers, signs in and publishes two maps, the second
# plays as a guest, finds both in the online list, runs and likes one and opens the scoreboard.
# With a secret service the first then starts again, is signed in by itself and signs out. Last
# the backend itself is asked what it holds, and no file of either game holds the first player's
# password.
# Usage: two_players.sh ISLES ISLES_BACKEND WORKDIR
# Under scripts/with-secret-service.sh the saved password goes to that private secret service;
# otherwise the games get no session bus, so that a desktop's own keyring never sees the accounts.
set -eu
isles=$(realpath "$1") backend=$(realpath "$2") work=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
password=island-hopper-42
rm -rf "$work"
mkdir -p "$work"
cd "$work"

"$backend" --port 0 --db "$work/backend.sqlite" --hash-cost min > backend.log 2>&1 &
backend_pid=$!
trap 'kill $backend_pid 2>/dev/null || true' EXIT
url=
for _ in $(seq 50); do
    url=$(sed -n 's/^isles-backend serving at \(http:[^ ]*\) .*/\1/p' backend.log)
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { echo "isles-backend did not start:" >&2; cat backend.log >&2; exit 1; }

play() {  # play PLAYER SCRIPT
    mkdir -p "$work/config-$1/isles"
    cat > "$work/config-$1/isles/online.conf" <<CONF
auth_url = $url/identitytoolkit.googleapis.com
token_url = $url/securetoken.googleapis.com
database_url = $url
map_server_url = $url/
api_key = isles-local
CONF
    bus=unix:path=$work/no-session-bus
    [ "${ISLES_SECRET_SERVICE:-}" = required ] && bus=$DBUS_SESSION_BUS_ADDRESS
    if ! env DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CONFIG_HOME="$work/config-$1" \
        "$isles" --headless --seed 1 --script "$here/$2" --data-dir "$work/data-$1" >> "$1.log" 2>&1; then
        echo "$1's game failed ($2):" >&2
        grep -v '^Water Mesh\|^Sea was generated' "$1.log" | tail -n 30 >&2
        exit 1
    fi
}
play ann publish_map.scenario
play bob rate_map.scenario
if [ "${ISLES_SECRET_SERVICE:-}" = required ]; then
    play ann sign_in_again.scenario
fi

for picture in register sign-in publish rate maps scoreboard; do
    [ -s "online-$picture.png" ] || { echo "online-$picture.png was not drawn" >&2; exit 1; }
done

# What the backend holds, read as Ann through its database API.
token=$(curl -sf "$url/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=isles-local" \
    -H 'Content-Type: application/json' \
    -d "{\"email\":\"ann@example.com\",\"password\":\"$password\",\"returnSecureToken\":true}" |
    sed -n 's/.*"idToken" *: *"\([^"]*\)".*/\1/p')
[ -n "$token" ] || { echo "Ann cannot sign in to the backend" >&2; exit 1; }
curl -sf "$url/users.json?auth=$token" > users.json
check() {  # check WHAT PATTERN
    grep -q -- "$2" users.json || { echo "the backend lacks $1 ($2): $(cat users.json)" >&2; exit 1; }
}
check "the published map in Ann's first slot" '"MapData":"Lagoon\\nAnn\\n3\\n'
check "the guest's like of Ann's map" '"Likes":"LagoonAnn:1,"'
check "Ann's kills" '"kills":3'
check "the guest's kills" '"kills":5'

if grep -rl -- "$password" "$work/data-ann" "$work/data-bob" "$work/config-ann" "$work/config-bob" ann.log bob.log; then
    echo "the password is stored or logged in the files above" >&2
    exit 1
fi
