#!/usr/bin/env bash
# The cost of start.exe on the way through: how long it takes to hand an
# address to an xdg-open that does nothing and exits 0 (a stand-in, so no
# browser starts), next to that stand-in run directly and to the real
# xdg-open's own run with a browser that does nothing. start.exe links Qt
# Widgets for its failure box; this shows what that costs when nothing
# fails. Prints the median and range over ROUNDS rounds of 100 runs each.
#
# With --limits: start.exe under process limits of 1, 2 and 3 (and none),
# RUNS times each, with a stand-in xdg-open that fails (status 4) and with
# the real xdg-open, on a private Xvfb display, as nobody when run as root
# (a limit binds no one as root). For each case: the statuses seen, how
# often the box appeared (it is then closed with Return), the time until
# start.exe ended or showed its box (median and range), and start.exe's
# line on standard error.
#
# Usage: bench/launcher_startup.sh START_EXE [ROUNDS]   (ROUNDS at least 5)
#        bench/launcher_startup.sh --limits START_EXE [RUNS]
set -euo pipefail
source "$(dirname "$0")/../tools/private_xvfb.sh"

limits=false
if [ "${1:-}" = --limits ]; then
    limits=true
    shift
fi
start_exe=$(realpath "${1:?usage: $0 [--limits] START_EXE [ROUNDS]}")
rounds=${2:-$($limits && echo 10 || echo 9)}
work=$(mktemp -d -p /tmp)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Median and range of numbers, one a line: "median (min to max)".
summary() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s to %s)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

if $limits; then
    start_private_xvfb "$work" 800x600x24 || exit 1
    chmod 755 "$work"
    mkdir -m 755 "$work/fails"
    printf '#!/bin/sh\nexit 4\n' >"$work/fails/xdg-open"
    cp "$start_exe" "$work/start.exe"
    chmod 755 "$work/fails/xdg-open" "$work/start.exe"
    mkdir -m 700 "$work/home"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
        chown nobody "$work/home"
    fi
    for limit in 1 2 3 none; do
        for opener in stand-in real; do
            path=$work/fails
            [ "$opener" = real ] && path=/usr/bin:/bin
            nproc=()
            [ "$limit" = none ] || nproc=(prlimit --nproc="$limit")
            : >"$work/statuses" && : >"$work/times" && : >"$work/lines"
            boxes=0
            for _ in $(seq "$rounds"); do
                begin=$(date +%s%N)
                timeout 60 "${as_user[@]}" "${nproc[@]}" env -i PATH="$path" DISPLAY="$DISPLAY" \
                    HOME="$work/home" XDG_RUNTIME_DIR="$work/home" "$work/start.exe" \
                    http://www.mirefield.example/ 2>"$work/stderr" &
                pid=$!
                while kill -0 "$pid" 2>/dev/null; do
                    window=$(xdotool search --onlyvisible --name '^Link not opened$' 2>/dev/null |
                        head -n1) || true
                    if [ -n "$window" ]; then
                        boxes=$((boxes + 1))
                        break
                    fi
                    sleep 0.01
                done
                echo $((($(date +%s%N) - begin) / 1000000)) >>"$work/times"
                [ -n "$window" ] && xdotool windowfocus --sync "$window" key Return
                status=0
                wait "$pid" || status=$?
                echo "$status" >>"$work/statuses"
                grep '^start\.exe: ' "$work/stderr" >>"$work/lines" || echo "(no line)" >>"$work/lines"
                window=
            done
            echo "limit $limit, $opener xdg-open: status $(sort -n "$work/statuses" | uniq -c |
                awk '{ printf "%s%s x%s", (NR > 1 ? ", " : ""), $2, $1 }'); box $boxes of $rounds;" \
                "ms to end or box $(summary <"$work/times")"
            sort "$work/lines" | uniq -c | sed 's/^ */    /'
        done
    done
    exit 0
fi

[ "$rounds" -ge 5 ] || { echo "$0: at least 5 rounds" >&2; exit 2; }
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
