#!/usr/bin/env bash
# Takes a screenshot of the real calculator window on a virtual X screen.
# Usage: tests/screenshot.sh [OUT.png]     (default: build/screenshot.png)
# Environment: BUILD (default build/release), SCALE (QT_SCALE_FACTOR, default 1),
# SCREEN (size of the virtual screen, default 1024x768; 2048x1536 at SCALE=2).
# Builds the program first. Uses a window manager (icewm) when installed, so
# that the caption, icon and taskbar entry show too.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/screenshot.png}
build=${BUILD:-build/release}
scale=${SCALE:-1}
if [ "$scale" = 1 ]; then screen=${SCREEN:-1024x768}; else screen=${SCREEN:-2048x1536}; fi

bash cmake/deps.sh screenshot
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel 6 >/dev/null
program="$build/app/larkspire-calculator"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec {fd}< <(Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp 2>/dev/null & echo "pid $!")
read -r -u "$fd" line; pids+=("${line#pid }")
read -r -u "$fd" display
export DISPLAY=":$display"

if command -v icewm >/dev/null; then
    icewm >/dev/null 2>&1 & pids+=("$!")
    sleep 1
fi

QT_SCALE_FACTOR="$scale" "$program" & pids+=("$!")
xdotool search --sync --onlyvisible --name "Quenmoor Calculator" >/dev/null
sleep 1
mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "Screenshot written to $out"
