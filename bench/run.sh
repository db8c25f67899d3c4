#!/usr/bin/env bash
# Builds the benchmarks in their own tree and prints one table of figures
# against their goals: the engine's cost per key, the window's cost per key
# at entry lengths up to 100,000 and its memory over 10,000 About box
# openings, start-up and peak memory of the calculator beside the floor (a
# bare Qt window with the same controls, and the same window in the
# calculator's designed faces), with the instructions each executes to its
# first frame, and the About box at rest.
#
# Usage: bench/run.sh [RUNS]   (RUNS start-ups of each program, at least 15)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-31}
if [ "$runs" -lt 15 ]; then
    echo "bench/run.sh: at least 15 runs of each program" >&2
    exit 2
fi

bash cmake/deps.sh bench

build=build/bench
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DCALCULATOR_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$jobs" >/dev/null

calculator=$build/app/larkspire-calculator
floor=$build/bench/floor_window
faces=$build/bench/floor_faces_window
probe=$build/bench/firstframe
window_bench=$build/bench/window_bench
work=$(mktemp -d)
xvfb_pid=
bus_pid=
cleanup() {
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

# --- The windows, on a private X server with no window manager ----------
# A black root window makes a mapped but unpainted window a single colour.
Xvfb -displayfd 1 -br -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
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

# One start of each, not counted, so that all find the font cache warm.
"$probe" -- "$floor" >/dev/null 2>&1 || true
"$probe" -- "$faces" >/dev/null 2>&1 || true
[ $have_calculator -eq 1 ] && { "$probe" -- "$calculator" >/dev/null 2>&1 || true; }

# Interleaved, run by run: the floor, the floor in the designed faces, then
# the calculator. Each stays up for an idle second after its first frame
# (its peak memory is read then), so that every start follows the same
# quiet second: a start straight after another program's starts on a
# machine still busy with it, and on a virtual machine one after an idle
# second starts on cores that have gone to sleep.
: >"$work/floor.txt"
: >"$work/faces.txt"
: >"$work/calculator.txt"
for _ in $(seq "$runs"); do
    "$probe" --idle 1000 -- "$floor" >>"$work/floor.txt" 2>/dev/null
    "$probe" --idle 1000 -- "$faces" >>"$work/faces.txt" 2>/dev/null
    if [ $have_calculator -eq 1 ]; then
        "$probe" --idle 1000 -- "$calculator" >>"$work/calculator.txt" 2>/dev/null
    fi
done

# The instructions each program executes from its exec to its first frame,
# counted by valgrind's callgrind: the same from run to run within a few
# hundredths of a per cent, where times move by a fifth on a busy machine.
# The program is ended with SIGTERM as soon as its first frame shows, so
# the count stops there. Each thread is counted on its own: the line gives
# the count of all threads, then the main thread's, which builds and
# paints the window (the calculator's font thread works beside it, and has
# ended before the main thread needs the font configuration). Three
# interleaved rounds.
instructions() {
    local file name
    rm -f "$work"/callgrind.*
    "$probe" --timeout 120000 -- valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$work/callgrind.%p" "$1" >/dev/null 2>&1 || return 0
    # One file a thread, named callgrind.PID-NN (01 the main thread). A
    # child forked without exec writes files too; the program's own are
    # those of the process with the largest count.
    for file in "$work"/callgrind.*-*; do
        [ -e "$file" ] || continue
        name=${file##*/callgrind.}
        sed -n "s/^summary: /${name%-*} ${name##*-} /p" "$file"
    done | awk '{ all[$1] += $3; if ($2 == "01") main[$1] = $3 }
        END { for (p in all) if (all[p] > best) { best = all[p]; pick = p }
              if (best > 0) print all[pick], main[pick] }' || true
}
: >"$work/floor_ir.txt"
: >"$work/faces_ir.txt"
: >"$work/calculator_ir.txt"
if command -v valgrind >/dev/null; then
    for _ in 1 2 3; do
        instructions "$floor" >>"$work/floor_ir.txt"
        instructions "$faces" >>"$work/faces_ir.txt"
        if [ $have_calculator -eq 1 ]; then
            instructions "$calculator" >>"$work/calculator_ir.txt"
        fi
    done
fi
values() { field "$1" "$2" | median; }
# The lowest and highest of a figure over the runs, as "low-high".
spread() { field "$1" "$2" | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { if (NR) printf "%s-%s", low, high; else print "nan" }'; }
# The ratio of each calculator run to the floor run just before it: the
# median and the range of those ratios.
paired() {
    paste -d' ' <(field "$1" "$work/calculator.txt") <(field "$1" "$work/floor.txt") |
        awk '$2 > 0 { printf "%.3f\n", $1 / $2 }' >"$work/paired_$1.txt"
    printf '%s (%s)' "$(median <"$work/paired_$1.txt")" \
        "$(sort -g "$work/paired_$1.txt" | awk 'NR == 1 { low = $1 } { high = $1 } END { if (NR) printf "%s-%s", low, high; else print "nan" }')"
}
floor_ms=$(values startup_ms "$work/floor.txt")
floor_kb=$(values vmhwm_kb "$work/floor.txt")
floor_cpu=$(values startup_cpu_ms "$work/floor.txt")
faces_ms=$(values startup_ms "$work/faces.txt")
faces_ms_range=$(spread startup_ms "$work/faces.txt")
faces_cpu=$(values startup_cpu_ms "$work/faces.txt")
# Millions of instructions to the first frame: of all threads (column 1 of
# the counts) or of the main thread (column 2); ir_figure gives all
# threads' median and range.
mega() { awk -v c="${2:-1}" '{ printf "%.2f\n", $c / 1e6 }' "$1"; }
ir_figure() { printf '%s (%s)' "$(mega "$1" | median)" "$(mega "$1" | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { if (NR) printf "%s-%s", low, high; else print "nan" }')"; }
floor_ir=$(mega "$work/floor_ir.txt" | median)
faces_ir=$(mega "$work/faces_ir.txt" | median)
calc_ir=$(mega "$work/calculator_ir.txt" | median)
floor_main_ir=$(mega "$work/floor_ir.txt" 2 | median)
calc_main_ir=$(mega "$work/calculator_ir.txt" 2 | median)
calc_ms=nan calc_kb=nan calc_cpu=nan
if [ $have_calculator -eq 1 ]; then
    calc_ms=$(values startup_ms "$work/calculator.txt")
    calc_kb=$(values vmhwm_kb "$work/calculator.txt")
    calc_cpu=$(values startup_cpu_ms "$work/calculator.txt")
fi
startup_ratio=$(ratio "$calc_ms" "$floor_ms")
memory_ratio=$(ratio "$calc_kb" "$floor_kb")
floor_ms_range=$(spread startup_ms "$work/floor.txt")
floor_kb_range=$(spread vmhwm_kb "$work/floor.txt")
calc_ms_range=nan calc_kb_range=nan startup_paired=nan cpu_paired=nan memory_paired=nan
if [ $have_calculator -eq 1 ]; then
    calc_ms_range=$(spread startup_ms "$work/calculator.txt")
    calc_kb_range=$(spread vmhwm_kb "$work/calculator.txt")
    startup_paired=$(paired startup_ms)
    cpu_paired=$(paired startup_cpu_ms)
    memory_paired=$(paired vmhwm_kb)
fi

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
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1); $runs runs of each program"
echo
row() { printf '| %-48s | %21s | %-10s | %-6s |\n' "$@"; }
row "Figure" "Measured" "Goal" "Result"
row "$(printf -- "-%.0s" $(seq 48))" "---------------------" "----------" "------"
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
row "About box: resident KiB after 100 openings" "$(field about_rss_kib_100 "$work/about_memory.txt")" "" ""
row "About box: resident KiB after 10,000 openings" "$(field about_rss_kib_last "$work/about_memory.txt")" "" ""
about_growth=$(field about_rss_growth_kib "$work/about_memory.txt")
row "  growth from 100 to 10,000 openings, KiB" "${about_growth:-nan}" "< 1024" "$(verdict "${about_growth:-nan}" 1023)"
row "Start-up, floor, median ms (range)" "$floor_ms ($floor_ms_range)" "" ""
row "Start-up, floor in designed faces, ms (range)" "$faces_ms ($faces_ms_range)" "" ""
row "Start-up, calculator, median ms (range)" "$calc_ms ($calc_ms_range)" "" ""
row "Start-up ratio, calculator / floor" "$startup_ratio" "<= 1.03" "$(verdict "$startup_ratio" 1.03)"
row "  ratio run by run, median (range)" "$startup_paired" "" ""
row "  ratio, floor in designed faces / floor" "$(ratio "$faces_ms" "$floor_ms")" "" ""
# What the calculator costs beyond its designed look.
row "  ratio, calculator / floor in designed faces" "$(ratio "$calc_ms" "$faces_ms")" "" ""
# The CPU time of the threads alive at the first frame: a thread that has
# ended by then (the calculator's font thread) is not in it; the
# instruction count below counts every thread.
row "  CPU time to the first frame, floor, median ms" "$floor_cpu" "" ""
row "  CPU time, floor in designed faces, ms" "$faces_cpu" "" ""
row "  CPU time to the first frame, calculator, ms" "$calc_cpu" "" ""
row "  CPU time ratio run by run, median (range)" "$cpu_paired" "" ""
# Time ready to run but waiting for a CPU: how busy the machine was.
row "  waiting for a CPU, floor / calculator, ms" "$(values startup_runqueue_ms "$work/floor.txt") / $(values startup_runqueue_ms "$work/calculator.txt")" "" ""
row "Instructions to the first frame, floor, M" "$(ir_figure "$work/floor_ir.txt")" "" ""
row "  floor in designed faces, M (range)" "$(ir_figure "$work/faces_ir.txt")" "" ""
row "  calculator, M (range)" "$(ir_figure "$work/calculator_ir.txt")" "" ""
# The counts show the work and where it is; the goal is the start-up time
# above. All threads' work is the program's whole cost; the main thread's
# is the part on the way to the first frame, as long as the font thread
# has ended by the time the main thread waits for it.
row "  instructions, calculator / floor" "$(ratio "$calc_ir" "$floor_ir")" "" ""
row "  instructions, floor in designed faces / floor" "$(ratio "$faces_ir" "$floor_ir")" "" ""
row "  instructions, calculator / designed faces" "$(ratio "$calc_ir" "$faces_ir")" "" ""
row "  main thread, floor / calculator, M" "$floor_main_ir / $calc_main_ir" "" ""
row "  main thread's instructions, calculator / floor" "$(ratio "$calc_main_ir" "$floor_main_ir")" "" ""
row "Peak memory (VmHWM), floor, median KiB (range)" "$floor_kb ($floor_kb_range)" "" ""
row "Peak memory (VmHWM), calculator, KiB (range)" "$calc_kb ($calc_kb_range)" "" ""
row "Peak memory ratio, calculator / floor" "$memory_ratio" "<= 1.03" "$(verdict "$memory_ratio" 1.03)"
row "  memory ratio run by run, median (range)" "$memory_paired" "" ""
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
