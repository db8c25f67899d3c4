#!/usr/bin/env bash
# The calculator started as a careless or a hostile start would start it, on
# a private Xvfb display; each time its window must appear and work (Escape
# presses Exit, and the program ends with status 0):
# - with its standard streams closed, and XDG_RUNTIME_DIR unset or open to
#   others, so that Qt warns on standard error: the warning must not land in
#   the display's connection. With XDG_RUNTIME_DIR unset, Qt makes its
#   runtime folder in TMPDIR, as the README says;
# - with no session bus and a PATH that leads to the start folder, where a
#   dbus-launch is planted that would leave a mark: it must not be run;
# - under a process limit of one, two and three, as an unprivileged user:
#   the window appears, or the program ends of itself with status 1 and its
#   one line.
#
# Usage: tests/display/start_up_test.sh PROGRAM LSAN_SUPPRESSIONS
set -euo pipefail
source "$(dirname "$0")/../../tools/private_xvfb.sh"

program=$(realpath "${1:?usage: $0 PROGRAM LSAN_SUPPRESSIONS}")
suppressions=$(realpath "${2:?usage: $0 PROGRAM LSAN_SUPPRESSIONS}")
# In /tmp, open to the unprivileged user, who runs a copy of the program.
scratch=$(mktemp -d -p /tmp)
chmod 755 "$scratch"
xvfb_pid=
limited_xvfb_pids=()
limited_pids=()
cleanup() {
    local pid
    for pid in "${limited_pids[@]}" "${limited_xvfb_pids[@]}" "$xvfb_pid"; do
        [ -z "$pid" ] || { kill "$pid" && wait "$pid"; } 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "start-up test: FAIL: $*" >&2; exit 1; }

mkdir -m 700 "$scratch/runtime" "$scratch/tmp"
export XDG_RUNTIME_DIR=$scratch/runtime TMPDIR=$scratch/tmp
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions"

# A process limit (which counts threads) binds no one as root, so root runs
# these as users of their own (user ids that no account has and no process
# runs as, so that no other process counts against the limit), from a copy
# of the program in a folder those users can read.
# LeakSanitizer's check at the end (the sanitizer build) stops the
# program's threads from a task of its own, which the limit forbids: it is
# left out here.
# Each limit may wait out the program's bound of 60 s, so the three run side
# by side, started here and checked after the other cases: each as a user
# id of its own, on a private display of its own (no window of one can take
# a key meant for another), with its own runtime folder and standard error.
limits=(1 2 3)
limited=$scratch/limited
mkdir -m 755 "$limited"
cp "$program" "$limited/program"
chmod 755 "$limited/program"
uids=()
if [ "$(id -u)" -eq 0 ]; then
    for uid in $(seq 64000 64100); do
        getent passwd "$uid" >/dev/null || [ -n "$(ps -o pid= -U "$uid")" ] || uids+=("$uid")
        [ "${#uids[@]}" -lt "${#limits[@]}" ] || break
    done
    [ "${#uids[@]}" -eq "${#limits[@]}" ] || fail "not enough unused user ids in 64000-64100"
fi
limited_displays=()
limited_from=()
# Starts case $1 (the program under process limit ${limits[$1]}) in the
# background, in $limited/$1 on its own display. setpriv, prlimit and env
# each run the next in their place: its pid is the program's own process,
# whose windows xdotool finds.
start_limited() {
    local i=$1 as_user=()
    mkdir -m 755 "$limited/$i"
    mkdir -m 700 "$limited/$i/runtime"
    if [ "${#uids[@]}" -gt 0 ]; then
        as_user=(setpriv --reuid="${uids[i]}" --regid="${uids[i]}" --clear-groups)
        chown "${uids[i]}" "$limited/$i/runtime"
    fi
    start_private_xvfb "$limited/$i" 800x600x24 || fail "Xvfb did not start"
    limited_xvfb_pids[i]=$xvfb_pid
    limited_displays[i]=$DISPLAY
    "${as_user[@]}" prlimit --nproc="${limits[i]}" env -u LSAN_OPTIONS \
        XDG_RUNTIME_DIR="$limited/$i/runtime" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$limited/program" 2>"$limited/$i/stderr" &
    limited_pids[i]=$!
    limited_from[i]=$SECONDS
}
for i in "${!limits[@]}"; do start_limited "$i"; done
# The display of the other cases, started last: start_private_xvfb sets
# DISPLAY and xvfb_pid.
start_private_xvfb "$scratch" 800x600x24 || fail "Xvfb did not start"

# Waits for a visible window of process $1, presses Escape in it, and
# expects the program to end with status 0. $2 says how it was started.
expect_window() {
    local pid=$1 how=$2 window= status=0
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1) || true
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || { kill "$pid" 2>/dev/null || true; fail "$how: no window appeared"; }
    xdotool windowfocus --sync "$window" key Escape
    timeout 20 tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "$how: Escape did not end the program"; }
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$how: the program ended with status $status"
    echo "start-up test: ok: $how: the window appears and Escape ends the program"
}

# how | what the shell in the start folder does before it runs the program
# ("$program" and the folders are the shell's arguments $0, $1 and $2).
streams_cases=(
    "standard streams closed, XDG_RUNTIME_DIR unset|exec 0<&- 1>&- 2>&-; exec env -u XDG_RUNTIME_DIR \"\$0\""
    "standard error closed, XDG_RUNTIME_DIR open to others|exec 2>&-; XDG_RUNTIME_DIR=\$1 exec \"\$0\""
)
mkdir -m 755 "$scratch/open-runtime"
for row in "${streams_cases[@]}"; do
    IFS='|' read -r how script <<<"$row"
    bash -c "$script" "$program" "$scratch/open-runtime" &
    expect_window $! "$how"
done
# Qt's runtime folder when XDG_RUNTIME_DIR is unset: Qt 6.4 makes
# runtime-USER in TMPDIR, the user's alone; Qt 6.8 makes none. Nothing else
# is written there.
made=$scratch/tmp/runtime-$(id -un)
found=$(ls -A "$scratch/tmp")
if [ -n "$found" ]; then
    [ "$found" = "runtime-$(id -un)" ] || fail "with XDG_RUNTIME_DIR unset, TMPDIR holds: $found"
    [ "$(stat -c %a "$made")" = 700 ] || fail "$made has mode $(stat -c %a "$made"), not 700"
    echo "start-up test: ok: with XDG_RUNTIME_DIR unset, Qt makes $made, mode 700, and nothing else"
else
    echo "start-up test: ok: with XDG_RUNTIME_DIR unset, nothing is written in TMPDIR"
fi

# A dbus-launch in the start folder, and one in its bin/, that would leave a
# mark. No session bus is reachable (no DBUS_SESSION_BUS_ADDRESS, no bus in
# the runtime folder); PATH leads to the start folder by an empty or a
# relative entry.
mkdir -p "$scratch/start/bin"
for planted in "$scratch/start/dbus-launch" "$scratch/start/bin/dbus-launch"; do
    printf '#!/bin/sh\ntouch "%s.ran"\nexit 1\n' "$planted" >"$planted"
    chmod 755 "$planted"
done
for path in /usr/bin:/bin: :/usr/bin:/bin /usr/bin::/bin .:/usr/bin:/bin bin:/usr/bin:/bin; do
    (cd "$scratch/start" && exec env PATH="$path" "$program") &
    expect_window $! "PATH \"$path\" and a planted dbus-launch"
    ran=$(ls "$scratch/start" "$scratch/start/bin" | grep '\.ran$' || true)
    [ -z "$ran" ] || fail "PATH \"$path\": the planted dbus-launch was run"
    echo "start-up test: ok: PATH \"$path\": the planted dbus-launch was not run"
done

said="larkspire-calculator: the window could not be shown within 60 s: the display did not answer, or too many processes were running to start the program."
for i in "${!limits[@]}"; do
    how="a process limit of ${limits[i]}"
    pid=${limited_pids[i]}
    export DISPLAY=${limited_displays[i]}
    window=
    deadline=$((limited_from[i] + 120))
    while kill -0 "$pid" 2>/dev/null; do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1) || true
        [ -n "$window" ] && break
        [ "$SECONDS" -lt "$deadline" ] || { kill "$pid"; fail "$how: the program still ran after 120 s, showing nothing"; }
        sleep 0.1
    done
    # A window that shows: Escape must end the program. Qt 6.8 may also map
    # its window where it could not start the thread that reads the display:
    # that window is never painted and takes no key, and the program's bound
    # must end it as where no window shows.
    if [ -n "$window" ]; then
        timeout 10 xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
    fi
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || { kill "$pid"; fail "$how: the program still ran after 120 s"; }
        sleep 0.1
    done
    status=0
    wait "$pid" || status=$?
    limited_pids[i]=
    if [ -n "$window" ] && [ "$status" -eq 0 ]; then
        echo "start-up test: ok: $how: the window appears and Escape ends the program"
        continue
    fi
    seen="no window"
    [ -z "$window" ] || seen="a window that took no key"
    [ "$status" -eq 1 ] || { cat "$limited/$i/stderr" >&2; fail "$how: $seen; status $status, not 1"; }
    [ "$(tail -n1 "$limited/$i/stderr")" = "$said" ] || {
        cat "$limited/$i/stderr" >&2; fail "$how: $seen; standard error does not end with the line"; }
    echo "start-up test: ok: $how: $seen; status 1 and the line"
done
