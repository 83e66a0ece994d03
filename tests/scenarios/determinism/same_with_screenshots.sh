#!/bin/sh
# Runs a scenario as it is and with its screenshot lines removed, then compares the end states:
# taking a picture must not change what happens after it.
# Usage: same_with_screenshots.sh ISLES SCENARIO WORKDIR
set -eu
isles=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work/with" "$work/without"
sed '/^screenshot /d' "$script" > "$work/without.scenario"
cp "$script" "$work/with.scenario"
for run in with without; do
    (cd "$work/$run" && "$isles" --headless --seed 1 --data-dir "$work/$run/data" \
        --script "$work/$run.scenario" --dump "$work/$run/state.json")
done
ls "$work/with"/*.png > /dev/null
if ! cmp -s "$work/with/state.json" "$work/without/state.json"; then
    echo "the end state differs with screenshots: $work/with/state.json vs $work/without/state.json" >&2
    exit 1
fi
