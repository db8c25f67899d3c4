#!/usr/bin/env bash
# The cost of start.exe on the way through: how long it takes to hand an
# address to an xdg-open that does nothing and exits 0 (a stand-in, so no
# browser starts), next to that stand-in run directly and to the real
# xdg-open's own run with a browser that does nothing. start.exe links Qt
# Widgets for its failure box; this shows what that costs when nothing
# fails. Prints the median and range over ROUNDS rounds of 100 runs each.
#
# Usage: bench/launcher_startup.sh START_EXE [ROUNDS]   (ROUNDS at least 5)
set -euo pipefail

start_exe=$(realpath "${1:?usage: $0 START_EXE [ROUNDS]}")
rounds=${2:-9}
[ "$rounds" -ge 5 ] || { echo "$0: at least 5 rounds" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$(command -v true)" "$work/xdg-open"

# Microseconds per run of the command, 100 runs, once per round; prints
# "median (min to max)".
measure() {
    local times=()
    for _ in $(seq "$rounds"); do
        local start end
        start=$(date +%s%N)
        for _ in $(seq 100); do "$@" >/dev/null 2>&1; done
        end=$(date +%s%N)
        times+=($(((end - start) / 100000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
        printf "%.2f ms (%.2f to %.2f)\n", v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000 }'
}

echo "start.exe to a stand-in xdg-open: $(measure env PATH="$work" "$start_exe" http://www.mirefield.example/)"
echo "the stand-in alone:               $(measure env PATH="$work" "$work/xdg-open" http://www.mirefield.example/)"
if command -v xdg-open >/dev/null; then
    home=$work/home
    mkdir -p "$home"
    echo "xdg-open, browser doing nothing:  $(measure env -i PATH=/usr/bin:/bin HOME="$home" BROWSER=true DISPLAY=:0 xdg-open http://www.mirefield.example/)"
fi
