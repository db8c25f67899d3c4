#!/usr/bin/env bash
# Builds the benchmarks in their own tree and prints one table of figures
# against their goals: the engine's cost per key; the window's cost per key
# at entry lengths up to 100,000 and its memory over 10,000 About box
# openings, offscreen; the About box's memory over open-and-close cycles
# through an X server, with a window manager and without; start-up and peak
# memory of the calculator beside the floor (a bare Qt window with the same
# controls) and the floor drawn in the calculator's designed faces, on all
# cores, on one core and in a GNOME-like session with Qt's GTK theme, with
# the instructions each executes to its first frame; the About box at rest.
#
# Usage: bench/run.sh [RUNS [ROUNDS]]
#   RUNS start-ups of each program in a round (at least 9, default 15),
#   ROUNDS rounds in each session (at least 3, default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/private_xvfb.sh

runs=${1:-15}
rounds=${2:-3}
if [ "$runs" -lt 9 ] || [ "$rounds" -lt 3 ]; then
    echo "bench/run.sh: at least 9 runs of each program and 3 rounds" >&2
    exit 2
fi
# About box open-and-close cycles through the X server.
cycles=250

bash cmake/deps.sh bench

build=build/bench
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DCALCULATOR_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$jobs" >/dev/null

calculator=$build/bin/larkspire-calculator
floor=$build/bench/floor_window
faces=$build/bench/floor_faces_window
probe=$build/bench/firstframe
window_bench=$build/bench/window_bench
work=$(mktemp -d)
xvfb_pid=
bus_pid=
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/^$1=//p" "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "nan" }'; }
verdict() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v == "nan" || v == "") ? "n/a" : (v + 0 <= goal + 0) ? "met" : "MISSED" }'; }

# --- The engine --------------------------------------------------------
"$build/bench/engine_bench" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    --benchmark_out="$work/engine.json" --benchmark_out_format=json >/dev/null 2>&1
engine_ns() {
    # The median real (or manual) time of one benchmark over its
    # repetitions, in ns, from the JSON report.
    awk -v name="\"$1_median\"," '$1 == "\"name\":" && $2 == name { found = 1 }
        found && $1 == "\"real_time\":" { sub(",", "", $2); printf "%.1f", $2; exit }' "$work/engine.json"
}
mixed_ns=$(engine_ns BM_MixedKeys)

# --- The window's cost per key and the About box's memory, offscreen -----
lengths="10 1000 10000 100000"
if [ -x "$window_bench" ]; then
    QT_QPA_PLATFORM=offscreen "$window_bench" keys $lengths >"$work/keys.txt" 2>/dev/null || true
    QT_QPA_PLATFORM=offscreen "$window_bench" about 10000 >"$work/about_memory.txt" 2>/dev/null || true
else
    : >"$work/keys.txt"
    : >"$work/about_memory.txt"
fi

# --- The windows, on a private X server ----------------------------------
# A black root window makes a mapped but unpainted window a single colour.
start_private_xvfb "$work" 1024x768x24 -br || exit 1
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP DESKTOP_SESSION
# A session bus of the bench's own, as every desktop has one. Without one,
# the accessibility bridge of every Qt program has the D-Bus library fork a
# child that looks for dbus-launch along PATH, a few ms at a varying moment
# of the start; with it, both programs connect, find no screen reader, and
# go on.
dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid=1 >"$work/bus.pid"
bus_pid=$(head -n1 "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

have_calculator=0
[ -x "$calculator" ] && have_calculator=1
programs=(floor faces)
[ $have_calculator -eq 1 ] && programs+=(calculator)
declare -A program=([floor]=$floor [faces]=$faces [calculator]=$calculator)

# Start-up sessions, each run the same way for every program:
#   all   all cores, no desktop session;
#   one   the program on one core (taskset -c 0);
#   gnome a GNOME-like session (XDG_CURRENT_DESKTOP=GNOME), in which Qt
#         loads its GTK theme.
sessions=(all one gnome)
declare -A session_command=([all]="env" [one]="taskset -c 0" [gnome]="env XDG_CURRENT_DESKTOP=GNOME")

# One start of each program in each session, not counted, so that all find
# the font cache and the GTK theme's files warm.
for session in "${sessions[@]}"; do
    for name in "${programs[@]}"; do
        # shellcheck disable=SC2086 # the session's command is words
        "$probe" -- ${session_command[$session]} "${program[$name]}" >/dev/null 2>&1 || true
    done
done

# In each session, ROUNDS rounds of RUNS starts, interleaved start by start:
# the floor, the floor in the designed faces, then the calculator. Each
# stays up for an idle half second after its first frame (its peak memory
# is read then), so that every start follows the same quiet moment rather
# than another program's exit.
for session in "${sessions[@]}"; do
    for round in $(seq "$rounds"); do
        for name in "${programs[@]}"; do : >"$work/$session.$round.$name"; done
        for _ in $(seq "$runs"); do
            for name in "${programs[@]}"; do
                # shellcheck disable=SC2086
                "$probe" --idle 500 -- ${session_command[$session]} "${program[$name]}" \
                    >>"$work/$session.$round.$name" 2>/dev/null || true
            done
        done
    done
done

values() { field "$1" "$2" | median; }
# The lowest and highest of a list of numbers, as "low-high".
span() { sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { if (NR) printf "%s-%s", low, high; else print "nan" }'; }
# "median (low-high)" of a list of numbers.
summary() { local list; list=$(cat); printf '%s (%s)' "$(median <<<"$list")" "$(span <<<"$list")"; }
# The ratio of two programs' medians of a figure, one line per round.
round_ratios() {
    local session=$1 figure=$2 top=$3 bottom=$4 round
    for round in $(seq "$rounds"); do
        ratio "$(values "$figure" "$work/$session.$round.$top")" \
            "$(values "$figure" "$work/$session.$round.$bottom")"
        echo
    done
}
# A program's median of a figure over all starts of a session.
session_value() { cat "$work/$1".*."$3" | sed -n "s/^$2=//p" | median; }

# The instructions each program executes from its exec to its first frame,
# all threads, counted by valgrind's callgrind: the same from run to run
# within a few hundredths of a per cent, where times move by a fifth on a
# busy machine. The program is ended with SIGTERM as soon as its first
# frame shows, so the count stops there. Three interleaved rounds, all
# cores, no desktop session.
instructions() {
    rm -f "$work"/callgrind.*
    "$probe" --timeout 120000 -- valgrind --tool=callgrind \
        --callgrind-out-file="$work/callgrind.%p" "$1" >/dev/null 2>&1 || return 0
    # One file a process: a child forked without exec writes one too; the
    # program's own is the one with the largest count.
    cat "$work"/callgrind.* 2>/dev/null | sed -n 's/^summary: //p' | sort -g | tail -n1
}
for name in "${programs[@]}"; do : >"$work/$name.ir"; done
if command -v valgrind >/dev/null; then
    for _ in 1 2 3; do
        for name in "${programs[@]}"; do
            instructions "${program[$name]}" >>"$work/$name.ir"
        done
    done
fi
# Millions of instructions, median (range).
ir_figure() { awk '{ printf "%.2f\n", $1 / 1e6 }' "$work/$1.ir" | summary; }
ir_median() { awk '{ print $1 }' "$work/$1.ir" | median; }

# --- The About box's memory through the X server ---------------------------
# CYCLES + 1 openings and closings (Alt+A, then Alt+X in the box); the
# growth of the resident memory from the first closing to the last. With no
# window manager, then with icewm.
about_cycles() {
    "$probe" --timeout 30000 --cycles "$cycles" -- "$calculator" 2>/dev/null |
        sed -n 's/^cycles_rss_growth_kb=//p'
}
cycles_bare=nan cycles_icewm=nan
if [ $have_calculator -eq 1 ]; then
    cycles_bare=$(about_cycles)
    if command -v icewm >/dev/null; then
        HOME=$work icewm >/dev/null 2>&1 &
        wm_pid=$!
        # icewm owns the screen once it has put up its task bar.
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.1
        done
        cycles_icewm=$(about_cycles)
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null || true
        wm_pid=
    fi
fi
cycles_bare=${cycles_bare:-nan}
cycles_icewm=${cycles_icewm:-nan}

# --- The About box at rest -----------------------------------------------
# lblClock lies at 135, 2790 twips, 4455 x 255 twips in the About box: at
# 15 twips a pixel, 9, 186, 297 x 17 pixels of its client area.
about_cpu=nan about_cpu_fine=nan repaints=nan changes=nan
if [ $have_calculator -eq 1 ] &&
    "$probe" --about 10 --region 9,186,297,17 -- "$calculator" >"$work/about.txt" 2>"$work/about.err"; then
    about_cpu=$(field about_cpu_percent_stat "$work/about.txt")
    about_cpu_fine=$(field about_cpu_percent_sched "$work/about.txt")
    repaints=$(field clock_repaints_per_second "$work/about.txt")
    changes=$(field clock_changes_per_second "$work/about.txt")
fi
repaint_margin=$(awk -v r="$repaints" -v c="$changes" 'BEGIN { if (r == "nan") print "nan"; else printf "%.3f", r - c }')

# --- The table --------------------------------------------------------------
echo
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Start-up: $rounds rounds of $runs starts of each program in each session; ratios are the median of the rounds' ratios of medians (lowest-highest round)"
echo
row() { printf '| %-48s | %23s | %-10s | %-6s |\n' "$@"; }
row "Figure" "Measured" "Goal" "Result"
row "$(printf -- "-%.0s" $(seq 48))" "-----------------------" "----------" "------"
row "Engine: mixed key sequence, ns per key" "$mixed_ns" "< 200" "$(verdict "$mixed_ns" 200)"
for length in 1 100 10000; do
    row "Engine: digit at entry length $length, ns" "$(engine_ns "BM_DigitAtLength/$length/iterations:200000/manual_time")" "flat" ""
done
for length in 1 100 10000; do
    row "Engine: digit after the point, length $length, ns" "$(engine_ns "BM_DigitAtLengthAfterPoint/$length/iterations:200000/manual_time")" "flat" ""
done
for length in $lengths; do
    row "Window: digit key at entry length $length, us" "$(field "key_us_$length" "$work/keys.txt")" "flat" ""
done
# From 1,000 digits on the readout is cut and shows an ellipsis, so the
# painting is the same work; at 10 digits it shows the whole entry.
key_flatness=$(ratio "$(field key_us_100000 "$work/keys.txt")" "$(field key_us_1000 "$work/keys.txt")")
row "  key at 100,000 / key at 1,000" "$key_flatness" "<= 1.5" "$(verdict "$key_flatness" 1.5)"
row "  key at 100,000 / key at 10" "$(ratio "$(field key_us_100000 "$work/keys.txt")" "$(field key_us_10 "$work/keys.txt")")" "" ""
for length in $lengths; do
    row "Window: readout tooltip at length $length, us" "$(field "tooltip_us_$length" "$work/keys.txt")" "flat" ""
done
tip_chars=$(field tooltip_chars_100000 "$work/keys.txt")
row "  tooltip characters at length 100,000" "${tip_chars:-nan}" "<= 81" "$(verdict "${tip_chars:-nan}" 81)"
row "About box offscreen: KiB after 100 openings" "$(field about_rss_kib_100 "$work/about_memory.txt")" "" ""
row "  after 10,000 openings" "$(field about_rss_kib_last "$work/about_memory.txt")" "" ""
about_growth=$(field about_rss_growth_kib "$work/about_memory.txt")
row "  growth from 100 to 10,000 openings, KiB" "${about_growth:-nan}" "< 1024" "$(verdict "${about_growth:-nan}" 1023)"
row "About box on X: growth over $cycles cycles, KiB" "" "" ""
row "  no window manager" "$cycles_bare" "< 1024" "$(verdict "$cycles_bare" 1023)"
row "  icewm" "$cycles_icewm" "< 1024" "$(verdict "$cycles_icewm" 1023)"
declare -A session_title=([all]="all cores" [one]="one core (taskset -c 0)" [gnome]="GNOME-like session, GTK theme")
for session in "${sessions[@]}"; do
    row "Start-up, ${session_title[$session]}" "" "" ""
    row "  floor / faces / calculator, median ms" \
        "$(session_value "$session" startup_ms floor) / $(session_value "$session" startup_ms faces) / $(session_value "$session" startup_ms calculator)" "" ""
    [ $have_calculator -eq 1 ] || continue
    faces_ratios=$(round_ratios "$session" startup_ms calculator faces)
    row "  calculator / floor in the same faces" "$(summary <<<"$faces_ratios")" "<= 1.03" \
        "$(verdict "$(median <<<"$faces_ratios")" 1.03)"
    row "  calculator / bare floor" "$(round_ratios "$session" startup_ms calculator floor | summary)" "" ""
    row "  floor in the same faces / bare floor" "$(round_ratios "$session" startup_ms faces floor | summary)" "" ""
    row "  peak memory, floor / calculator, KiB" \
        "$(session_value "$session" vmhwm_kb floor) / $(session_value "$session" vmhwm_kb calculator)" "" ""
    memory_ratios=$(round_ratios "$session" vmhwm_kb calculator floor)
    row "  peak memory, calculator / bare floor" "$(summary <<<"$memory_ratios")" "<= 1.03" \
        "$(verdict "$(median <<<"$memory_ratios")" 1.03)"
    row "  peak memory, calculator / floor in faces" "$(round_ratios "$session" vmhwm_kb calculator faces | summary)" "" ""
    # Time ready to run but waiting for a CPU: how busy the machine was.
    row "  waiting for a CPU, calculator, median ms" "$(session_value "$session" startup_runqueue_ms calculator)" "" ""
done
row "Instructions to the first frame, M (range)" "" "" ""
row "  floor" "$(ir_figure floor)" "" ""
row "  floor in the designed faces" "$(ir_figure faces)" "" ""
if [ $have_calculator -eq 1 ]; then
    row "  calculator" "$(ir_figure calculator)" "" ""
    row "  calculator / floor in the same faces" "$(ratio "$(ir_median calculator)" "$(ir_median faces)")" "" ""
    row "  calculator / bare floor" "$(ratio "$(ir_median calculator)" "$(ir_median floor)")" "" ""
fi
# The scheduler's nanosecond accounting decides; utime + stime counts whole
# 10 ms clock ticks, so over 10 s it can only read 0.1, 0.2, 0.3, ... %.
row "About box at rest: CPU over 10 s, % of a core" "$about_cpu_fine" "< 0.3" "$(verdict "$about_cpu_fine" 0.299)"
row "  (same, from utime + stime in 10 ms ticks)" "$about_cpu" "" ""
row "About box: lblClock repaints per second" "$repaints" "<= changes" "$(verdict "$repaint_margin" 0)"
# The clock shows seconds, so its text changes once a second; no change at
# all would mean the watched region missed the clock.
clock_seen=$(awk -v c="$changes" 'BEGIN { if (c == "nan") print "nan"; else print (c >= 0.8 && c <= 1.2) ? 0 : 1 }')
row "About box: visible changes of lblClock per s" "$changes" "about 1" "$(verdict "$clock_seen" 0)"
if [ $have_calculator -eq 0 ]; then
    echo
    echo "The calculator program is not part of this build; only the floor and the engine were measured."
fi
