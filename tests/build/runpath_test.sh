#!/usr/bin/env bash
# No program or library the build makes has an empty entry in its library
# search path (RUNPATH or RPATH): an empty entry means the working folder,
# from which a planted library would be loaded.
#
# Usage: tests/build/runpath_test.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR}
checked=0
failures=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    checked=$((checked + 1))
    # The lines look like: 0x... (RUNPATH)  Library runpath: [a:b]
    while IFS= read -r line; do
        path=${line#*: [}
        path=${path%]}
        if [ -z "$path" ] || [[ $path == :* || $path == *: || $path == *::* ]]; then
            echo "runpath test: FAIL: ${file#"$build"/} has an empty entry in [$path]" >&2
            failures=$((failures + 1))
        fi
    done < <(readelf -d "$file" | grep -E '\((RUNPATH|RPATH)\)' || true)
done < <(find "$build" -path '*/CMakeFiles' -prune -o -type f \( -perm -u+x -o -name '*.so*' \) -print0)

[ "$checked" -gt 0 ] || { echo "runpath test: no program found in $build" >&2; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "runpath test: ok: $checked programs and libraries, no empty search path entry"
