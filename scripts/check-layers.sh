#!/usr/bin/env bash
# Checks that every game folder includes only itself, engine/ and the folders below it in the
# order docs/architecture.md lists. Prints each include that points up; exit 1 if any does.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t order < <(sed -n 's/^[0-9]*\. `\([a-z]*\)`.*/\1/p' docs/architecture.md)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

status=0
for dir in */; do
  dir=${dir%/}
  case $dir in tests|bench|fuzz|docs|scripts|cmake|build*) continue ;; esac
  [ -n "$(find "$dir" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ] || continue
  if [ -z "${rank[$dir]:-}" ]; then
    echo "check-layers: $dir/ is not in the order of docs/architecture.md"
    status=1
    continue
  fi
  while IFS=: read -r file line target; do
    top=${target%%/*}
    [ "$top" = "$dir" ] && continue
    if [ -z "${rank[$top]:-}" ]; then
      echo "$file:$line: includes $target from $top/, which is not in the order"
      status=1
    elif [ "${rank[$top]}" -gt "${rank[$dir]}" ]; then
      echo "$file:$line: includes $target: $top/ sits above $dir/"
      status=1
    fi
  done < <(grep -rnoE '^#include "[a-z]+/[^"]+"' --include='*.h' --include='*.cpp' "$dir" |
           sed -E 's/^([^:]+):([0-9]+):#include "([^"]+)"/\1:\2:\3/')
done
[ $status -eq 0 ] && echo "check-layers: ${#order[@]} folders, every include points down"
exit $status
