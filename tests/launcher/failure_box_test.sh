#!/usr/bin/env bash
# start.exe's message box, on a real display: with an xdg-open that fails,
# start.exe shows a modal box titled "Link not opened" on a private Xvfb
# server; Return closes it, and start.exe then ends with xdg-open's status.
# With an xdg-open that succeeds, no window appears.
#
# Usage: tests/launcher/failure_box_test.sh START_EXE
set -euo pipefail

start_exe=${1:?usage: $0 START_EXE}
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "failure box test: FAIL: $*" >&2; exit 1; }

Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp >"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$scratch/display")"
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Under the sanitizers (test.sh's second stage) start.exe runs Qt's xcb
# platform here, which the window tests never do. Two findings there lie in
# the system's X and D-Bus libraries, not in our code, and are set aside for
# this test alone: libxkbcommon-x11 calls strndup with a length beyond its
# buffer (seen only with strict string checks), and libdbus keeps a buffer
# to the end.
printf 'leak:libdbus-1.so\n' >"$scratch/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$scratch/lsan.supp"

mkdir "$scratch/fails" "$scratch/opens"
printf '#!/bin/sh\nexit 4\n' >"$scratch/fails/xdg-open"
printf '#!/bin/sh\nexit 0\n' >"$scratch/opens/xdg-open"
chmod 755 "$scratch/fails/xdg-open" "$scratch/opens/xdg-open"

# xdg-open fails: the box appears, belongs to start.exe and is modal.
PATH=$scratch/fails "$start_exe" 'http://www.mirefield.example/' 2>"$scratch/stderr" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Link not opened$' 2>/dev/null |
    head -n1) || true
[ -n "$window" ] || { kill "$pid" 2>/dev/null; cat "$scratch/stderr" >&2; fail "no message box appeared"; }
[ "$(xdotool getwindowpid "$window")" = "$pid" ] || fail "the box does not belong to start.exe"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the box is not modal"
echo "failure box test: ok: a modal box titled 'Link not opened'"
kill -0 "$pid" 2>/dev/null || fail "start.exe ended while its box was shown"
xdotool windowfocus --sync "$window" key Return
status=0
timeout 10 tail --pid="$pid" -f /dev/null || fail "Return did not close the box"
wait "$pid" || status=$?
[ "$status" -eq 4 ] || fail "start.exe ended with status $status, not xdg-open's 4"
echo "failure box test: ok: Return closes it; start.exe ends with status 4"

# xdg-open succeeds: start.exe ends at once, with no window.
timeout 10 env PATH="$scratch/opens" "$start_exe" 'http://www.mirefield.example/' ||
    fail "start.exe failed with an xdg-open that succeeds"
[ -z "$(xdotool search --name '^Link not opened$' 2>/dev/null)" ] || fail "a box appeared on success"
echo "failure box test: ok: no box when xdg-open succeeds"
