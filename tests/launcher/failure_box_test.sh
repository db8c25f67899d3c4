#!/usr/bin/env bash
# start.exe's message box, on a real display: with an xdg-open that fails,
# start.exe shows a modal box titled "Link not opened" on a private Xvfb
# server, carrying the calculator's icon (the 32 x 32 picture of ICON_XPM,
# pixel for pixel, in the window's _NET_WM_ICON, where the window manager
# takes it from); Return closes it, and start.exe then ends with xdg-open's
# status.
# The box waits for the user past start.exe's bound on the way to it.
# With an xdg-open that succeeds, no window appears, whatever start.exe
# inherited (SIGCHLD ignored). The box still appears with standard error a
# pipe whose reader has gone, with the standard streams closed, and on a
# slow display (a round trip of 200 ms, through a proxy). Where Qt would
# wait for ever before the box (a display that takes the connection and
# never answers, with SIGALRM blocked and ignored too; a thread it cannot
# start, at a process limit of one, two or three, as an unprivileged user),
# or after it (a display that stops answering once the box is painted),
# start.exe ends of itself, with its line on standard error and its
# failure's status, or shows its box. At those limits the real xdg-open
# cannot fork, and the reason says so.
#
# Usage: tests/launcher/failure_box_test.sh START_EXE ICON_XPM SLOW_DISPLAY LSAN_SUPPRESSIONS
set -euo pipefail
source "$(dirname "$0")/../../tools/private_xvfb.sh"

start_exe=${1:?usage: $0 START_EXE ICON_XPM}
icon_xpm=${2:?usage: $0 START_EXE ICON_XPM SLOW_DISPLAY LSAN_SUPPRESSIONS}
slow_display=${3:?usage: $0 START_EXE ICON_XPM SLOW_DISPLAY LSAN_SUPPRESSIONS}
suppressions=$(realpath "${4:?usage: $0 START_EXE ICON_XPM SLOW_DISPLAY LSAN_SUPPRESSIONS}")
scratch=$(mktemp -d)
# What the unprivileged user runs, in a folder of its own that the user can
# read: the build tree may be closed to it.
limited=$(mktemp -d -p /tmp)
xvfb_pid=
remote_pid=
silent_pid=
proxy_pid=
lasting_pid=
silent_case_pids=()
limited_pids=()
limited_xvfb_pids=()
cleanup() {
    local pid
    for pid in "$lasting_pid" "${silent_case_pids[@]}" "${limited_pids[@]}" "$proxy_pid" "$silent_pid" \
        "${limited_xvfb_pids[@]}" "$remote_pid" "$xvfb_pid"; do
        [ -z "$pid" ] || { kill "$pid" && wait "$pid"; } 2>/dev/null || true
    done
    rm -rf "$scratch" "$limited"
}
trap cleanup EXIT
fail() { echo "failure box test: FAIL: $*" >&2; exit 1; }

start_private_xvfb "$scratch" 800x600x24 || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Under the sanitizers (test.sh's second stage) start.exe runs Qt's xcb
# platform here, which the window tests never do; what LeakSanitizer finds
# there in the system's libraries is set aside in LSAN_SUPPRESSIONS, found
# by the function names of full stacks (fast_unwind_on_malloc=0).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:fast_unwind_on_malloc=0"

mkdir "$scratch/fails" "$scratch/opens"
printf '#!/bin/sh\nexit 4\n' >"$scratch/fails/xdg-open"
printf '#!/bin/sh\nexit 0\n' >"$scratch/opens/xdg-open"
chmod 755 "$scratch/fails/xdg-open" "$scratch/opens/xdg-open"

# A display that takes the connection and never answers: Qt waits for ever
# for the display's first reply. start.exe ends of itself, with xdg-open's
# status 4 and its line, whatever it inherited: also with SIGALRM, which
# its bound relies on, blocked and ignored. The display is a TCP one (port
# 6000 plus its number), which needs no socket file in the system's
# /tmp/.X11-unix. Each case waits out start.exe's bound of 60 s, so both run
# in the background, each with its own standard error, while the cases on
# the displays below run; they are checked after those.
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
# how | the Python statement run before start.exe is started
inherited_cases=(
    "a display that never answers|pass"
    "a display that never answers, SIGALRM blocked and ignored|signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGALRM]); signal.signal(signal.SIGALRM, signal.SIG_IGN)"
)
for i in "${!inherited_cases[@]}"; do
    IFS='|' read -r how statement <<<"${inherited_cases[i]}"
    timeout 90 python3 -c "import os, signal, sys
$statement
os.execv(sys.argv[1], sys.argv[1:])" "$(command -v env)" PATH="$scratch/fails" \
        DISPLAY="127.0.0.1:$(cat "$scratch/silent")" "$start_exe" 'http://www.mirefield.example/' \
        2>"$scratch/silent$i.stderr" &
    silent_case_pids[i]=$!
done

# A process limit (which counts threads): at one, xdg-open cannot be
# started; at two, Qt's thread that reads the display starts, and no other,
# and Qt would wait for ever on its thread for the session bus; at three,
# both may start, and the box appears. start.exe must end of itself, with
# its line and a non-zero status of its own, or show its box, which Return
# closes. A limit binds no one as root, so root runs the cases as users of
# their own: user ids that no account has and no process runs as, so that
# no other process counts against the limit.
# The real xdg-open at a limit of two: start.exe's start of it takes the
# last place, so its shell cannot fork and ends with status 2. The reason
# must not claim only that the address was not found. (Where other
# processes of the user already take the places, xdg-open itself cannot be
# started: status 127.)
# LeakSanitizer's check at the end (the sanitizer build) stops the
# program's threads from a task of its own, which the limit forbids: it is
# left out here.
# A case may wait out start.exe's bound of 60 s, so all of them run in the
# background, started here and checked after the other cases: each as a
# user id of its own, on a private display of its own (no box of one can
# take the key meant for another), with its own runtime folder and
# standard error.
chmod 755 "$limited"
cp "$start_exe" "$limited/start.exe"
cp "$scratch/fails/xdg-open" "$limited/xdg-open"
chmod 755 "$limited/start.exe" "$limited/xdg-open"
# limit | PATH | how
limited_cases=(
    "1|$limited|a process limit of 1"
    "2|$limited|a process limit of 2"
    "3|$limited|a process limit of 3"
    "2|/usr/bin:/bin|the real xdg-open at a process limit of 2"
)
uids=()
if [ "$(id -u)" -eq 0 ]; then
    for uid in $(seq 64000 64100); do
        getent passwd "$uid" >/dev/null || [ -n "$(ps -o pid= -U "$uid")" ] || uids+=("$uid")
        [ "${#uids[@]}" -lt "${#limited_cases[@]}" ] || break
    done
    [ "${#uids[@]}" -eq "${#limited_cases[@]}" ] || fail "not enough unused user ids in 64000-64100"
fi
limited_displays=()
limited_from=()
# Starts case $1 of limited_cases in the background, in $limited/$1, on a
# display of its own; its standard error goes to $limited/$1/stderr.
# setpriv, prlimit and env each run the next in their place: its pid is
# start.exe's own process.
start_limited() {
    local i=$1 limit path how as_user=() display=$DISPLAY server=$xvfb_pid
    IFS='|' read -r limit path how <<<"${limited_cases[i]}"
    mkdir -m 755 "$limited/$i"
    mkdir -m 700 "$limited/$i/runtime"
    if [ "${#uids[@]}" -gt 0 ]; then
        as_user=(setpriv --reuid="${uids[i]}" --regid="${uids[i]}" --clear-groups)
        chown "${uids[i]}" "$limited/$i/runtime"
    fi
    start_private_xvfb "$limited/$i" 800x600x24 || fail "$how: Xvfb did not start"
    limited_xvfb_pids[i]=$xvfb_pid
    limited_displays[i]=$DISPLAY
    DISPLAY=$display xvfb_pid=$server
    DISPLAY=${limited_displays[i]} "${as_user[@]}" prlimit --nproc="$limit" env -u LSAN_OPTIONS PATH="$path" \
        XDG_RUNTIME_DIR="$limited/$i/runtime" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$limited/start.exe" http://www.mirefield.example/ 2>"$limited/$i/stderr" &
    limited_pids[i]=$!
    limited_from[i]=$SECONDS
}
for i in "${!limited_cases[@]}"; do start_limited "$i"; done

# Whether window $1's _NET_WM_ICON holds the picture of ICON_XPM at its own
# size, pixel for pixel: _NET_WM_ICON is a list of pictures, each its width,
# its height and then its pixels as 32-bit ARGB numbers, row by row.
# Transparent pixels of the XPM (colour None) must be fully transparent;
# the others opaque and of the XPM's colour. Prints what differs.
has_calculator_icon() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$scratch/icon" 2>&1 || return 1
    python3 - "$icon_xpm" "$scratch/icon" <<'PYTHON'
import re
import sys

rows = re.findall(r'"([^"]*)"', open(sys.argv[1], encoding="ascii").read())
width, height, colours, per_pixel = map(int, rows[0].split())
palette = {}
for line in rows[1:1 + colours]:
    key, value = line[:per_pixel], line[per_pixel:].split()[-1]
    palette[key] = None if value == "None" else 0xFF000000 | int(value.lstrip("#"), 16)
expected = [palette[row[x:x + per_pixel]] for row in rows[1 + colours:1 + colours + height]
            for x in range(0, width * per_pixel, per_pixel)]

text = open(sys.argv[2], encoding="ascii").read()
if "=" not in text:
    sys.exit(f"the window has no _NET_WM_ICON ({text.strip()})")
numbers = [int(n) for n in text.split("=", 1)[1].replace(",", " ").split()]
sizes = []
while len(numbers) >= 2:
    w, h = numbers[0], numbers[1]
    pixels = numbers[2:2 + w * h]
    numbers = numbers[2 + w * h:]
    sizes.append(f"{w} x {h}")
    if (w, h) != (width, height):
        continue
    wrong = [i for i, (want, got) in enumerate(zip(expected, pixels))
             if (got >> 24 != 0 if want is None else got != want)]
    if not wrong:
        sys.exit(0)
    sys.exit(f"the {w} x {h} picture differs from the icon at {len(wrong)} pixels")
sys.exit(f"no {width} x {height} picture among the window's icons ({', '.join(sizes) or 'none'})")
PYTHON
}

# The visible box of process $1, if it has one.
box_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Link not opened$' 2>/dev/null | head -n1; }

# The start.exe of process $1 shows its box: modal, titled "Link not
# opened", with the calculator's icon; Return closes it, and start.exe ends
# with xdg-open's status 4. $2 says how start.exe was started; box_wait, if
# set, is how many seconds the box may take (20 unless set).
expect_box() {
    local pid=$1 how=$2 window status=0
    window=$(timeout "${box_wait:-20}" xdotool search --sync --all --onlyvisible --pid "$pid" \
        --name '^Link not opened$' 2>/dev/null | head -n1) || true
    [ -n "$window" ] || { kill "$pid" 2>/dev/null || true; cat "$scratch/stderr" >&2; fail "$how: no message box appeared"; }
    [ "$(xdotool getwindowpid "$window")" = "$pid" ] || fail "$how: the box does not belong to start.exe"
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "$how: the box is not modal"
    echo "failure box test: ok: $how: a modal box titled 'Link not opened'"
    has_calculator_icon "$window" || fail "$how: the box does not carry the calculator's icon"
    echo "failure box test: ok: $how: the box carries the calculator's icon"
    kill -0 "$pid" 2>/dev/null || fail "$how: start.exe ended while its box was shown"
    xdotool windowfocus --sync "$window" key Return
    timeout 10 tail --pid="$pid" -f /dev/null || fail "$how: Return did not close the box"
    wait "$pid" || status=$?
    [ "$status" -eq 4 ] || fail "$how: start.exe ended with status $status, not xdg-open's 4"
    echo "failure box test: ok: $how: Return closes it; start.exe ends with status 4"
}

# xdg-open fails: the box appears, belongs to start.exe and is modal.
PATH=$scratch/fails "$start_exe" 'http://www.mirefield.example/' 2>"$scratch/stderr" &
expect_box $! "xdg-open fails"

# A box that must wait for the user past start.exe's bound of 60 s on Qt's
# way to the box: left open while the cases below run, and closed at the
# end.
PATH=$scratch/fails "$start_exe" 'http://www.mirefield.example/' 2>/dev/null &
lasting_pid=$!
lasting_from=$SECONDS

# Standard input, output and error closed, and XDG_RUNTIME_DIR unset, so
# that Qt warns: its warning must not land in the display's connection.
: >"$scratch/stderr"
bash -c 'exec 0<&- 1>&- 2>&-; exec env -u XDG_RUNTIME_DIR PATH="$1" "$0" http://www.mirefield.example/' \
    "$start_exe" "$scratch/fails" &
expect_box $! "standard streams closed"

# Standard error is a pipe that no one reads any more: writing start.exe's
# line there raises SIGPIPE (at its default, whatever this shell was given),
# which must not end start.exe before its box. The pipe is a named one,
# opened for writing while this shell held it open for reading too, and
# then left with no reader.
mkfifo "$scratch/gone"
exec {both}<>"$scratch/gone"
exec {writer}>"$scratch/gone"
exec {both}<&-
env --default-signal=PIPE PATH="$scratch/fails" "$start_exe" 'http://www.mirefield.example/' \
    2>&"$writer" &
pid=$!
exec {writer}>&-
: >"$scratch/stderr"
expect_box "$pid" "standard error a pipe with no reader"

# xdg-open succeeds: start.exe ends at once, with no window; also when it
# inherits SIGCHLD ignored, with which the wait for xdg-open would lose it.
timeout 10 env PATH="$scratch/opens" "$start_exe" 'http://www.mirefield.example/' ||
    fail "start.exe failed with an xdg-open that succeeds"
timeout 10 python3 -c 'import os, signal, sys
signal.signal(signal.SIGCHLD, signal.SIG_IGN)
os.execv(sys.argv[1], sys.argv[1:])' "$(command -v env)" PATH="$scratch/opens" "$start_exe" \
    'http://www.mirefield.example/' || fail "start.exe failed with SIGCHLD ignored and an xdg-open that succeeds"
[ "$(xdotool search --name '^Link not opened$' 2>/dev/null)" = "$(box_of "$lasting_pid")" ] ||
    fail "a box appeared on success"
echo "failure box test: ok: no box when xdg-open succeeds, with SIGCHLD as inherited or ignored"

# A display on another machine, with a round trip of 200 ms: a private Xvfb
# without shared memory (which a display on another machine cannot share
# with start.exe), reached through a proxy that holds back every byte. Qt
# takes about 13 s to paint the box there (more under load); it must
# appear, and Return,
# typed on the display, closes it. Then the display stops answering once a
# box is painted: start.exe must not wait for it for ever.
mkdir "$scratch/screen"
Xvfb -displayfd 1 -noreset -screen 0 800x600x24 -nolisten tcp -extension MIT-SHM -fbdir "$scratch/screen" \
    >"$scratch/remote" 2>"$scratch/remote.log" &
remote_pid=$!
for _ in $(seq 100); do [ -s "$scratch/remote" ] && break; sleep 0.05; done
[ -s "$scratch/remote" ] || { cat "$scratch/remote.log" >&2; fail "the second Xvfb did not start"; }
remote=$(head -n1 "$scratch/remote")
# Starts the proxy with a round trip of $1 ms; leaves its display in slow.
start_proxy() {
    python3 "$slow_display" "/tmp/.X11-unix/X$remote" "$1" >"$scratch/slow" 2>"$scratch/slow.log" &
    proxy_pid=$!
    for _ in $(seq 100); do [ -s "$scratch/slow" ] && break; sleep 0.05; done
    [[ $(cat "$scratch/slow") =~ ^[0-9]+$ ]] || fail "the slow display did not start: $(cat "$scratch/slow.log")"
    slow=127.0.0.1:$(cat "$scratch/slow")
}
stop_proxy() { kill "$proxy_pid" 2>/dev/null || true; wait "$proxy_pid" 2>/dev/null || true; proxy_pid=; }
start_proxy 200
env PATH="$scratch/fails" DISPLAY="$slow" "$start_exe" 'http://www.mirefield.example/' 2>"$scratch/stderr" &
DISPLAY=:$remote box_wait=90 expect_box $! "a round trip of 200 ms"
stop_proxy

# Whether window $1 of the second Xvfb is painted: its area of the screen
# has more than one colour (an unpainted box is all black). Xvfb keeps its
# screen in a file of XWD format (-fbdir): a header (its size first, the
# line length 13th, the colour count 20th, each a 32-bit number), the
# colours (12 bytes each), then the pixels, 4 bytes each.
painted() {
    eval "$(DISPLAY=:$remote xdotool getwindowgeometry --shell "$1")"
    python3 - "$scratch/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
line, start = header[12], header[0] + header[19] * 12
left, top, width, height = map(int, sys.argv[2:])
colours = {data[start + y * line + x * 4:start + y * line + x * 4 + 4]
           for y in range(top, top + height) for x in range(left, left + width)}
sys.exit(0 if len(colours) > 1 else 1)
PYTHON
}
start_proxy 0
how="a display that stops answering after the box"
env PATH="$scratch/fails" DISPLAY="$slow" "$start_exe" 'http://www.mirefield.example/' 2>"$scratch/stderr" &
pid=$!
window=$(DISPLAY=:$remote timeout 60 xdotool search --sync --all --onlyvisible --pid "$pid" \
    --name '^Link not opened$' 2>/dev/null | head -n1) || true
[ -n "$window" ] || fail "$how: no box appeared"
for _ in $(seq 300); do painted "$window" && break; sleep 0.1; done
painted "$window" || fail "$how: the box was not painted"
kill -USR1 "$proxy_pid"
status=0
timeout 60 tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "$how: start.exe still ran 60 s later"; }
wait "$pid" || status=$?
[ "$status" -eq 4 ] || { cat "$scratch/stderr" >&2; fail "$how: status $status, not 4"; }
echo "failure box test: ok: $how: start.exe ends with status 4"
stop_proxy

# The display that never answers: each case's end, as started above.
for i in "${!inherited_cases[@]}"; do
    IFS='|' read -r how statement <<<"${inherited_cases[i]}"
    status=0
    wait "${silent_case_pids[i]}" || status=$?
    silent_case_pids[i]=
    [ "$status" -ne 124 ] || fail "$how: start.exe still ran after 90 s"
    [ "$status" -eq 4 ] || { cat "$scratch/silent$i.stderr" >&2; fail "$how: status $status, not 4"; }
    grep -q '^start\.exe: The address "http://www\.mirefield\.example/" could not be opened\. ' \
        <(head -n1 "$scratch/silent$i.stderr") || { cat "$scratch/silent$i.stderr" >&2; fail "$how: no line"; }
    echo "failure box test: ok: $how: start.exe ends with status 4 and its line"
done
kill "$silent_pid" 2>/dev/null || true
wait "$silent_pid" 2>/dev/null || true
silent_pid=

# Waits for start.exe of case $1 of limited_cases to end, closing its box
# with Return if one appears; fails unless it ended, within 90 s of its
# start, with a non-zero status below 128 and its line. Leaves the status
# in status.
expect_end() {
    local i=$1 limit path how window pid=${limited_pids[$1]} deadline=$((limited_from[$1] + 90))
    local -x DISPLAY=${limited_displays[$1]}
    IFS='|' read -r limit path how <<<"${limited_cases[i]}"
    status=0
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || { kill "$pid"; fail "$how: start.exe still ran after 90 s"; }
        window=$(box_of "$pid") || true
        if [ -n "$window" ]; then
            xdotool windowfocus --sync "$window" key Return
            echo "failure box test: ok: $how: the box appeared; Return closes it"
            break
        fi
        sleep 0.1
    done
    wait "$pid" || status=$?
    limited_pids[i]=
    { [ "$status" -ne 0 ] && [ "$status" -lt 128 ]; } || {
        cat "$limited/$i/stderr" >&2; fail "$how: start.exe ended with status $status"; }
    grep -q '^start\.exe: The address "http://www\.mirefield\.example/" could not be opened\. ' \
        "$limited/$i/stderr" || { cat "$limited/$i/stderr" >&2; fail "$how: no line on standard error"; }
}
for i in "${!limited_cases[@]}"; do
    IFS='|' read -r limit path how <<<"${limited_cases[i]}"
    expect_end "$i"
    if [ "$path" = "$limited" ]; then
        echo "failure box test: ok: $how: start.exe ends with status $status and its line"
        continue
    fi
    case $status in
    2) grep -q 'reported that the address was not found, or that it failed itself, for instance because it could not start a program (exit status 2)\.$' \
        "$limited/$i/stderr" || { cat "$limited/$i/stderr" >&2; fail "$how: the reason does not allow for a failed fork"; } ;;
    127) grep -q 'could not be started: Resource temporarily unavailable\.$' "$limited/$i/stderr" ||
        { cat "$limited/$i/stderr" >&2; fail "$how: status 127 without its reason"; } ;;
    *) cat "$limited/$i/stderr" >&2; fail "$how: status $status" ;;
    esac
    echo "failure box test: ok: $how: start.exe ends with status $status and a reason that fits"
done

# The box left open at the start is still there, past the bound: where the
# cases above took less than it, this waits for the rest of it.
while [ $((SECONDS - lasting_from)) -le 60 ]; do sleep 1; done
[ -n "$(box_of "$lasting_pid")" ] || fail "the box was gone $((SECONDS - lasting_from)) s after it appeared"
echo "failure box test: ok: the box is still there $((SECONDS - lasting_from)) s after it appeared"
status=0
xdotool windowfocus --sync "$(box_of "$lasting_pid")" key Return
timeout 10 tail --pid="$lasting_pid" -f /dev/null || fail "Return did not close the lasting box"
wait "$lasting_pid" || status=$?
lasting_pid=
[ "$status" -eq 4 ] || fail "the lasting box: start.exe ended with status $status, not 4"
