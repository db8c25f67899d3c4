#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# Usage: cmake/deps.sh run|package|test|bench|screenshot|other-release [--list]
# With --list it prints the task's packages, one a line, and installs nothing.
# Every name is one that Debian 12 and Debian 13 both have: no package tied
# to one release's compiler version.
set -euo pipefail

# Building and running the calculator; dpkg-buildflags (dpkg-dev) gives
# the release build Debian's hardening flags.
run_packages=(
    cmake ninja-build g++ pkg-config dpkg-dev
    qt6-base-dev libgl-dev
    fonts-liberation2 fonts-gamaliel fonts-dejavu-core
    libxcb1-dev xdg-utils
)
# Building the Debian package (cpack), on top of the run packages:
# dpkg-shlibdeps (dpkg-dev) fills its Depends, and needs file.
package_packages=(
    file
)
# Building and running every test, on top of the above.
test_packages=(
    googletest libgtest-dev libgmock-dev
    # The format stage lists our sources with git.
    git
    xvfb xauth
    # clang and its runtime libraries (libFuzzer, the sanitizers) at the
    # release's own clang version.
    clang libclang-rt-dev clang-tidy clang-format cppcheck
    # The package test: building the .deb with its Depends, checking its
    # desktop entry and metainfo, and starting the unpacked program and
    # the installed menu entry (gio launch); fc-match, for the font the
    # package's fonts give message boxes.
    dpkg-dev file desktop-file-utils appstream xdotool libglib2.0-bin fontconfig
    # Debian's package checker, run on the package by the package test.
    lintian
    # The screen-reader tests: the program driven over the accessibility
    # bus (AT-SPI) in a session bus of its own, on X and on Wayland.
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
    weston qt6-wayland
    # The real screen reader: Orca, speaking through speech-dispatcher
    # with the espeak-ng voice (its sound written to /dev/null, which needs
    # no sound card), keys typed with xdotool (above).
    orca speech-dispatcher espeak-ng
    # The window-manager tests: the program under xfwm4 (with its settings
    # daemon), openbox and icewm on a private X server, driven and read with
    # xdotool, wmctrl, xprop and xwininfo (gdbus, above, asks the bus whether
    # the settings daemon is up); under weston's X11 backend; and under
    # sway, headless, as an ordinary user (setpriv, of util-linux, which
    # every Debian system has, when the tests run as root).
    xfwm4 xfconf openbox icewm wmctrl x11-utils sway
)
# The benchmarks (bench/run.sh), on top of the run packages.
bench_packages=(
    libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev
    xvfb
    # A session bus for the programs, as on a desktop, and the count of
    # instructions to the first frame.
    dbus-daemon valgrind
    # The desktop session: Qt's GTK theme, which Qt loads on GNOME-like
    # desktops, and a window manager for the About box's memory (xprop
    # tells when it is up).
    qt6-gtk-platformtheme icewm x11-utils
)
# Making a root of the other Debian release and running the tests in it
# (tests/other_release.sh).
other_release_packages=(
    mmdebstrap debian-archive-keyring
)
# Taking screenshots (tools/make_screenshot.sh).
screenshot_packages=(
    xvfb xauth xdotool imagemagick icewm x11-utils
)

case "${1:-}" in
    run) wanted=("${run_packages[@]}") ;;
    package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
    # The test build also compiles the benchmarks, for the analysers.
    test) wanted=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
    bench) wanted=("${run_packages[@]}" "${bench_packages[@]}") ;;
    screenshot) wanted=("${run_packages[@]}" "${screenshot_packages[@]}") ;;
    other-release) wanted=("${other_release_packages[@]}") ;;
    *) echo "usage: $0 run|package|test|bench|screenshot|other-release [--list]" >&2; exit 2 ;;
esac

if [ "${2:-}" = --list ]; then
    printf '%s\n' "${wanted[@]}" | sort -u
    exit 0
fi

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
