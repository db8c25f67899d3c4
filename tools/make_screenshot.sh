#!/usr/bin/env bash
# Makes the README's screenshot from the real program: starts the calculator
# on a private X server, opens the About box with Alt+A, places the two
# windows side by side and takes a picture of them. With a window manager
# (icewm, when installed) the windows show their captions and icons.
#
# Usage: tools/make_screenshot.sh [PROGRAM] [OUT.png]
#   PROGRAM  the calculator, default build/release/bin/larkspire-calculator
#            (the tree ./run.sh builds; built here when it is missing)
#   OUT.png  default build/screenshots/windows.png; the README shows
#            resources/screenshots/windows.png, made by this script
# Environment: SCALE, the QT_SCALE_FACTOR to show the windows at (default 1);
# DPI, the logical DPI to show them at with Qt's scaling off, as a desktop
# that asks for larger fonts does (QT_FONT_DPI; default 96). The virtual
# screen is made twice as large when either is not its default.
# Needs Xvfb, xdotool, xwininfo and ImageMagick (cmake/deps.sh screenshot
# installs them). Fails with a message and exit status 1 when a tool is
# missing, a window does not show, or the picture comes out blank.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/private_xvfb.sh

die() { echo "make_screenshot.sh: $*" >&2; exit 1; }

bash cmake/deps.sh screenshot
for tool in Xvfb xdotool xwininfo import convert identify; do
    command -v "$tool" >/dev/null || die "$tool is missing (cmake/deps.sh screenshot installs it)"
done

program=${1:-}
out=${2:-build/screenshots/windows.png}
scale=${SCALE:-1}
dpi=${DPI:-96}
if [ "$scale" = 1 ] && [ "$dpi" = 96 ]; then screen=1024x768; else screen=2048x1536; fi
dpi_settings=()
if [ "$dpi" != 96 ]; then dpi_settings=(QT_ENABLE_HIGHDPI_SCALING=0 "QT_FONT_DPI=$dpi"); fi
if [ -z "$program" ]; then
    program=build/release/bin/larkspire-calculator
    if [ ! -x "$program" ]; then
        cmake --preset release >/dev/null
        cmake --build --preset release --parallel "$(nproc)" >/dev/null
    fi
fi
[ -x "$program" ] || die "no program at $program"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb "$work" "${screen}x24" || die "Xvfb did not start"
pids+=("$xvfb_pid")
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

managed=0
if command -v icewm >/dev/null; then
    icewm >/dev/null 2>&1 &
    pids+=("$!")
    managed=1
    sleep 1
fi

env "${dpi_settings[@]}" QT_SCALE_FACTOR="$scale" "$program" &
pids+=("$!")
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quenmoor Calculator$' | head -n1 || true)
[ -n "$main" ] || die "the calculator window did not show"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key alt+a
about=$(timeout 20 xdotool search --sync --onlyvisible --name '^About Mirefield Software$' | head -n1 || true)
[ -n "$about" ] || die "the About box did not show after Alt+A"

# Client-area geometry of a window: X Y WIDTH HEIGHT.
geometry() {
    local info
    info=$(xwininfo -id "$1") || die "xwininfo could not read window $1"
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }' <<<"$info"
}

if [ $managed -eq 1 ]; then
    # Side by side, tops aligned, then one picture of the screen cut to both
    # frames (the margin leaves room for the title bars and borders).
    xdotool windowmove --sync "$main" 40 60
    main_geometry=$(geometry "$main")
    read -r mx my mw mh <<<"$main_geometry"
    xdotool windowmove --sync "$about" $((mx + mw + 40)) 60
    sleep 1 # the clock shows the time, the windows settle
    about_geometry=$(geometry "$about")
    read -r ax ay aw ah <<<"$about_geometry"
    margin=30
    left=$((mx - 16)) top=$((my < ay ? my : ay))
    top=$((top - margin))
    right=$((ax + aw + 16))
    bottom=$(( (my + mh > ay + ah ? my + mh : ay + ah) + 16 ))
    import -window root "$work/screen.png"
    mkdir -p "$(dirname "$out")"
    convert "$work/screen.png" -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage -strip "$out"
else
    # No window manager: the two client areas on a plain background.
    sleep 1
    import -window "$main" "$work/main.png"
    import -window "$about" "$work/about.png"
    mkdir -p "$(dirname "$out")"
    convert -background '#d8d8d8' "$work/main.png" -size 16x1 xc:'#d8d8d8' "$work/about.png" \
        -gravity north +append -bordercolor '#d8d8d8' -border 12 -strip "$out"
fi

# Both windows, side by side, hold far more than a handful of colours and
# are wider than the two client areas; a blank or cut picture is not.
picture=$(identify -format '%w %h %k' "$out") || die "cannot read $out"
read -r width height colours <<<"$picture"
[ "$colours" -ge 16 ] || die "the picture $out is blank ($colours colours)"
if [ "$width" -lt 800 ] || [ "$height" -lt 250 ]; then
    die "the picture $out is too small (${width} x ${height}) to hold both windows"
fi
echo "Wrote $out (${width} x ${height})"
