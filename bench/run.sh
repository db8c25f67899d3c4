#!/usr/bin/env bash
# Builds the benchmarks in their own tree and prints one table of figures
# against their goals: the engine's cost per key, start-up and peak memory
# of the calculator beside the floor (a bare Qt window with the same
# controls), and the About box at rest.
#
# Usage: bench/run.sh [RUNS]   (RUNS start-ups of each program, at least 15)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-21}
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
probe=$build/bench/firstframe
work=$(mktemp -d)
xvfb_pid=
cleanup() {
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

# --- The windows, on a private X server with no window manager ----------
# A black root window makes a mapped but unpainted window a single colour.
Xvfb -displayfd 1 -br -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

have_calculator=0
[ -x "$calculator" ] && have_calculator=1

# One start of each, not counted, so that both find the font cache warm.
"$probe" -- "$floor" >/dev/null 2>&1 || true
[ $have_calculator -eq 1 ] && { "$probe" -- "$calculator" >/dev/null 2>&1 || true; }

# Interleaved, run by run: the floor, then the calculator.
: >"$work/floor.txt"
: >"$work/calculator.txt"
for _ in $(seq "$runs"); do
    "$probe" --idle 1000 -- "$floor" >>"$work/floor.txt" 2>/dev/null
    if [ $have_calculator -eq 1 ]; then
        "$probe" --idle 1000 -- "$calculator" >>"$work/calculator.txt" 2>/dev/null
    fi
done
values() { field "$1" "$2" | median; }
floor_ms=$(values startup_ms "$work/floor.txt")
floor_kb=$(values vmhwm_kb "$work/floor.txt")
floor_cpu=$(values startup_cpu_ms "$work/floor.txt")
calc_ms=nan calc_kb=nan calc_cpu=nan
if [ $have_calculator -eq 1 ]; then
    calc_ms=$(values startup_ms "$work/calculator.txt")
    calc_kb=$(values vmhwm_kb "$work/calculator.txt")
    calc_cpu=$(values startup_cpu_ms "$work/calculator.txt")
fi
startup_ratio=$(ratio "$calc_ms" "$floor_ms")
memory_ratio=$(ratio "$calc_kb" "$floor_kb")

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
row() { printf '| %-48s | %10s | %-10s | %-6s |\n' "$@"; }
row "Figure" "Measured" "Goal" "Result"
row "$(printf -- "-%.0s" $(seq 48))" "----------" "----------" "------"
row "Engine: mixed key sequence, ns per key" "$mixed_ns" "< 200" "$(verdict "$mixed_ns" 200)"
for length in 1 100 10000; do
    row "Engine: digit at entry length $length, ns" "$(engine_ns "BM_DigitAtLength/$length/iterations:200000/manual_time")" "flat" ""
done
for length in 1 100 10000; do
    row "Engine: digit after the point, length $length, ns" "$(engine_ns "BM_DigitAtLengthAfterPoint/$length/iterations:200000/manual_time")" "flat" ""
done
row "Start-up, floor, median ms" "$floor_ms" "" ""
row "Start-up, calculator, median ms" "$calc_ms" "" ""
row "Start-up ratio, calculator / floor" "$startup_ratio" "<= 1.10" "$(verdict "$startup_ratio" 1.10)"
row "  CPU time to the first frame, floor, median ms" "$floor_cpu" "" ""
row "  CPU time to the first frame, calculator, ms" "$calc_cpu" "" ""
row "Peak memory (VmHWM), floor, median KiB" "$floor_kb" "" ""
row "Peak memory (VmHWM), calculator, median KiB" "$calc_kb" "" ""
row "Peak memory ratio, calculator / floor" "$memory_ratio" "<= 1.10" "$(verdict "$memory_ratio" 1.10)"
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
