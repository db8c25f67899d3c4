#!/usr/bin/env bash
# The calculator started where no display can be opened: no X or Wayland
# display named, a display that no server answers, a platform Qt does not
# have. Each ends with exit status 1 and exactly one line on standard
# error naming DISPLAY and WAYLAND_DISPLAY, and the platform QT_QPA_PLATFORM
# names (escaped): no abort, and no core file in the working folder, where
# core dumps are allowed here. On a display that takes the connection and
# never answers, the program ends at its bound, with status 1 and the line
# that says so.
#
# Usage: tests/display/no_display_test.sh PROGRAM
set -euo pipefail

program=$(realpath "${1:?usage: $0 PROGRAM}")
scratch=$(mktemp -d)
silent_pid=
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}" "$silent_pid"; do
        [ -z "$pid" ] || { kill "$pid" && wait "$pid"; } 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "no display test: FAIL: $*" >&2; exit 1; }

# Core files where the system writes them to the working folder.
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"

# An X display number and a Wayland socket name that nothing listens on:
# no socket of that name in the file system or in the abstract namespace.
number=4242
while [ -e "/tmp/.X11-unix/X$number" ] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; do
    number=$((number + 1))
done
dead_wayland=no-display-test-$$

# A TCP display (port 6000 plus its number) that takes the connection and
# never answers.
python3 -c '
import socket, sys
for number in range(150, 250):
    server = socket.socket()
    try:
        server.bind(("127.0.0.1", 6000 + number))
    except OSError:
        continue
    server.listen(8)
    print(number, flush=True)
    taken = []
    while True:
        taken.append(server.accept()[0])
sys.exit("no free display number")
' >"$scratch/silent" 2>&1 &
silent_pid=$!
for _ in $(seq 100); do [ -s "$scratch/silent" ] && break; sleep 0.05; done
[[ $(cat "$scratch/silent") =~ ^[0-9]+$ ]] || fail "the silent display did not start: $(cat "$scratch/silent")"

said="larkspire-calculator: no display could be opened. Set DISPLAY to a running X display or WAYLAND_DISPLAY to a running Wayland display."
platform_said() { echo "$said QT_QPA_PLATFORM is set, and names the window system \"$1\", which could not be started."; }
escape=$(printf '\033')

# name | environment (besides HOME and XDG_RUNTIME_DIR) | the line
cases=(
    "no display named||$said"
    "a dead X display|DISPLAY=:$number|$said"
    "a dead Wayland display|WAYLAND_DISPLAY=$dead_wayland|$said"
    "dead X and Wayland displays|DISPLAY=:$number WAYLAND_DISPLAY=$dead_wayland|$said"
    "X asked for, none named|QT_QPA_PLATFORM=xcb|$(platform_said xcb)"
    "Wayland asked for, a dead one named|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$dead_wayland|$(platform_said wayland)"
    "a platform Qt does not have|QT_QPA_PLATFORM=junk|$(platform_said junk)"
    "a platform named with a control byte|QT_QPA_PLATFORM=junk${escape}[31m|$(platform_said 'junk\x1B[31m')"
    "a display that never answers|DISPLAY=127.0.0.1:$(cat "$scratch/silent")|larkspire-calculator: the window could not be shown within 60 s: the display did not answer, or too many processes were running to start the program."
)
sanitizers=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!name:-}" ] && sanitizers+=("$name=${!name}")
done
# The display that never answers waits out the program's bound of 60 s, so
# all cases run side by side: each in the background, with its own home,
# runtime and working folder and its own standard streams, and each is
# checked once it has ended.
for i in "${!cases[@]}"; do
    IFS='|' read -r name variables line <<<"${cases[i]}"
    read -r -a assignments <<<"$variables"
    mkdir -m 700 "$scratch/$i" "$scratch/$i/runtime" "$scratch/$i/work"
    (cd "$scratch/$i/work" && exec timeout 120 env -i HOME="$scratch/$i" XDG_RUNTIME_DIR="$scratch/$i/runtime" \
        "${sanitizers[@]}" "${assignments[@]}" "$program") >"$scratch/$i/stdout" 2>"$scratch/$i/stderr" &
    pids[i]=$!
done
for i in "${!cases[@]}"; do
    IFS='|' read -r name variables line <<<"${cases[i]}"
    status=0
    wait "${pids[i]}" || status=$?
    pids[i]=
    [ "$status" -eq 1 ] || { cat "$scratch/$i/stderr" >&2; fail "$name: exit status $status, not 1"; }
    [ "$(cat "$scratch/$i/stderr")" = "$line" ] && [ "$(wc -l <"$scratch/$i/stderr")" -eq 1 ] || {
        cat "$scratch/$i/stderr" >&2; fail "$name: standard error is not the one line"; }
    [ -z "$(ls -A "$scratch/$i/work")" ] || fail "$name: left $(ls -A "$scratch/$i/work") in the working folder"
    echo "no display test: ok: $name: status 1, \"$line\""
done
