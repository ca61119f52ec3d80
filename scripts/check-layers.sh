#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, lowest first;
# each may include its own headers and those of the layers before it.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(platform base records link content image ui app)

rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

# The layer of a path under src/: its first folder, but src/ui/image is a layer of its own.
layer_of() {
    case "$1" in
    src/ui/image/*) echo image ;;
    src/*/*) local rest=${1#src/}; echo "${rest%%/*}" ;;
    esac
}

status=0
while IFS= read -r file; do
    own=$(layer_of "$file")
    own_rank=$(rank "$own")
    if [ "$own_rank" -lt 0 ]; then
        echo "$file: folder src/$own is not a layer (scripts/check-layers.sh lists them)"
        status=1
        continue
    fi
    while IFS=: read -r line header; do
        target=$(layer_of "src/$header")
        [ -z "$target" ] && continue
        target_rank=$(rank "$target")
        if [ "$target_rank" -gt "$own_rank" ]; then
            echo "$file:$line: layer $own includes $header of layer $target above it"
            status=1
        fi
    done < <(grep -noE '^#include "[a-z]+/[^"]+"' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)"/\1:\2/')
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

[ "$status" -eq 0 ] && echo "Layers: no include points up."
exit "$status"
