#!/usr/bin/env bash
# The package test: builds the Debian package as the README does (the
# release preset, then cpack), checks its control fields, its menu entry and
# its metainfo, runs lintian on it (no errors, no warnings, no hardening
# tag), and builds it a second time from a copy of the sources in another
# folder, which must give the same package to the byte. It unpacks the
# package into a scratch folder and starts the unpacked program headless
# until its window is shown, ends it with Escape and checks that it exited
# cleanly. Then installs the build into a prefix, starts the program from
# the installed menu entry's Exec line, the way a desktop does, and removes
# the install as the README says. As root, last,
# installs the package with apt as the README says, starts the installed
# program, and removes it again.
#
# Usage: tests/package/package_test.sh
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tools/private_xvfb.sh"
app_id=example.mirefield.calculator
# The menu entry's name: the name the desktop knows the program's windows by.
desktop_id=larkspire-calculator
program=larkspire-calculator
caption='Quenmoor Calculator'

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "package test: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "package test: ok: $*"; }

# Configures and builds the release preset in the source folder $1, quietly
# (the log in $2); prints the build folder.
build_release() {
    local log=$2
    (cd "$1" && cmake --preset release && cmake --build --preset release --parallel "$(nproc)") >"$log" 2>&1 ||
        { cat "$log" >&2; echo "package test: the release build in $1 failed" >&2; exit 1; }
    sed -n 's/^-- Build files have been written to: //p' "$log"
}
# Builds the package of the build folder $1 into $2; prints its path.
make_package() {
    cpack --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 ||
        { cat "$2.log" >&2; echo "package test: cpack failed" >&2; exit 1; }
    local debs=("$2"/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package test: expected one .deb in $2" >&2; exit 1; }
    echo "${debs[0]}"
}

# --- Build the package --------------------------------------------------
# The time stamps in the package are those of the last commit (or the
# caller's SOURCE_DATE_EPOCH), as a Debian package build gives them.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
build=$(build_release "$source_dir" "$scratch/build.log")
# Under a umask that lets the group write, as many desktop accounts have:
# the package's folders and files must still get Debian's modes.
deb=$(umask 0002 && make_package "$build" "$scratch/cpack")

# --- Control fields -----------------------------------------------------
control() { dpkg-deb --field "$deb" "$1"; }
expected_name="$(control Package)_$(control Version)_$(control Architecture).deb"
[ "$(basename "$deb")" = "$expected_name" ] && pass "named $expected_name" ||
    fail "named $(basename "$deb"), not $expected_name"
[ "$(control Section)" = utils ] && pass "section utils" || fail "section is '$(control Section)'"
depends=$(control Depends)
echo "package test: Depends: $depends"
[ -n "$depends" ] || fail "Depends is empty (are dpkg-dev and file installed?)"
# Each wanted package as a whole name in the comma-separated list.
for wanted in 'libqt6widgets6[a-z0-9.+-]*' 'libqt6gui6[a-z0-9.+-]*' 'libqt6core6[a-z0-9.+-]*' \
    libc6 'libstdc\+\+6' xdg-utils fonts-liberation2 fonts-gamaliel fonts-dejavu-core; do
    if grep -Eq "(^|, )${wanted}( \(|,|$)" <<<"$depends"; then
        pass "Depends names ${wanted//\\/}"
    else
        fail "Depends does not name ${wanted//\\/}"
    fi
done
# Message boxes are drawn in the desktop's sans-serif: with only the fonts
# of the Depends (their folders, as the packages installed here list them,
# under the system's font rules), fontconfig must give a proportional font
# for it, not a monospaced one (spacing 100) or a dual-width one (90).
mapfile -t font_packages < <(grep -Eo '(^|, )fonts-[a-z0-9.+-]+' <<<"$depends" | sed 's/^, //')
mapfile -t font_dirs < <(for package in "${font_packages[@]}"; do dpkg-query -L "$package"; done |
    grep -E '\.(ttf|otf)$' | xargs -r -n1 dirname | sort -u)
{
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
    printf '<dir>%s</dir>\n' "${font_dirs[@]}"
    echo "<cachedir>$scratch/fontconfig-cache</cachedir>"
    echo '<include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>'
} >"$scratch/depends-fonts.conf"
sans=$(FONTCONFIG_FILE=$scratch/depends-fonts.conf fc-match -f '%{family[0]}|%{spacing}' sans-serif)
if [ ${#font_dirs[@]} -gt 0 ] && [ -n "${sans%%|*}" ] && { [ -z "${sans#*|}" ] || [ "${sans#*|}" = 0 ]; }; then
    pass "sans-serif with the Depends' fonts alone is ${sans%%|*}, proportional"
else
    fail "sans-serif with the Depends' fonts alone (${font_dirs[*]}) is '${sans%%|*}', spacing '${sans#*|}'"
fi

# --- Contents -----------------------------------------------------------
root=$scratch/unpacked
dpkg-deb -x "$deb" "$root"
for file in "usr/bin/$program" "usr/libexec/$program/start.exe"; do
    [ -x "$root/$file" ] && pass "/$file" || fail "/$file is missing or not executable"
done
# The packaged programs carry no library search path (RUNPATH or RPATH):
# they load the system's libraries only.
for file in "usr/bin/$program" "usr/libexec/$program/start.exe"; do
    search_path=$(readelf -d "$root/$file" | grep -E '\((RUNPATH|RPATH)\)' || true)
    [ -z "$search_path" ] && pass "/$file has no RUNPATH" || fail "/$file has $search_path"
done
[ ! -e "$root/usr/bin/start.exe" ] && pass "start.exe is not on PATH" || fail "start.exe is in /usr/bin"
for file in "usr/share/applications/$desktop_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/32x32/apps/$app_id.png" "usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [ -s "$root/$file" ] && pass "/$file" || fail "/$file is missing"
done
if desktop-file-validate "$root/usr/share/applications/$desktop_id.desktop"; then
    pass "desktop-file-validate"
else
    fail "desktop-file-validate"
fi
if appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"; then
    pass "appstreamcli validate"
else
    fail "appstreamcli validate"
fi
grep -qx "Exec=/usr/bin/$program" "$root/usr/share/applications/$desktop_id.desktop" &&
    pass "the packaged entry starts /usr/bin/$program" || fail "the packaged entry's Exec line"
grep -qx "StartupWMClass=$desktop_id" "$root/usr/share/applications/$desktop_id.desktop" &&
    pass "the entry's StartupWMClass is its own name" || fail "the entry's StartupWMClass"
grep -q "<launchable type=\"desktop-id\">$desktop_id.desktop</launchable>" \
    "$root/usr/share/metainfo/$app_id.metainfo.xml" &&
    pass "the metainfo names the menu entry" || fail "the metainfo's launchable"

# --- Debian's own checks ------------------------------------------------
# lintian: no error and no warning (tags that do not apply to a package
# outside Debian are overridden in the package itself, each with a reason).
# Built with Debian's hardening flags and stripped as Debian strips: even
# its pedantic tags name no missing hardening and no needless section.
if lintian --fail-on error,warning --pedantic --display-info "$deb" >"$scratch/lintian.log" 2>&1; then
    pass "lintian reports no error and no warning"
else
    cat "$scratch/lintian.log" >&2; fail "lintian"
fi
if grep -E ' (hardening-[a-z-]+|binary-has-unneeded-section) ' "$scratch/lintian.log" >&2; then
    fail "lintian --pedantic finds the programs built without hardening, or not stripped"
else
    pass "lintian --pedantic names no hardening or unneeded section"
fi
grep -q '^License: GPL-3+$' "$root/usr/share/doc/$program/copyright" &&
    grep -q '/usr/share/common-licenses/GPL-3' "$root/usr/share/doc/$program/copyright" &&
    pass "the copyright file grants GPL-3.0-or-later" || fail "the copyright file's licence"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$root/usr/share/metainfo/$app_id.metainfo.xml" &&
    pass "the metainfo names the licence" || fail "the metainfo's project_license"

# --- Reproducible -------------------------------------------------------
# The same sources copied to another folder, built there by the same preset
# (under the usual umask) with the same SOURCE_DATE_EPOCH: the package must
# be the same to the byte, so it holds no path or time of the build.
copy=$scratch/elsewhere/calculator
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf -) | tar -xf - -C "$copy"
other_build=$(umask 0022 && build_release "$copy" "$scratch/copy-build.log")
other_deb=$(umask 0022 && make_package "$other_build" "$scratch/copy-cpack")
echo "package test: sha256 $(sha256sum <"$deb" | cut -d' ' -f1) and $(sha256sum <"$other_deb" | cut -d' ' -f1)"
if cmp -s "$deb" "$other_deb"; then
    pass "built from another folder, the package is the same to the byte"
else
    fail "built from another folder, the package differs; its files that differ:"
    dpkg-deb -x "$other_deb" "$scratch/other"
    dpkg-deb -x "$deb" "$scratch/first"
    diff <(cd "$scratch/first" && find . -type f -exec sha256sum {} + | sort -k2) \
        <(cd "$scratch/other" && find . -type f -exec sha256sum {} + | sort -k2) >&2 || true
    diff <(dpkg-deb --ctrl-tarfile "$deb" | tar -tv) <(dpkg-deb --ctrl-tarfile "$other_deb" | tar -tv) >&2 || true
    diff <(dpkg-deb --fsys-tarfile "$deb" | tar -tv) <(dpkg-deb --fsys-tarfile "$other_deb" | tar -tv) >&2 || true
fi

# --- Starting the programs, headless -------------------------------------
# On a private X server with no window manager.
xvfb_pid=
trap 'if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi; rm -rf "$scratch"' EXIT
start_private_xvfb "$scratch" 1024x768x24 || { echo "package test: Xvfb did not start" >&2; exit 1; }
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# Waits for the calculator window; prints its id.
find_window() { timeout 20 xdotool search --sync --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n1; }
# Focuses the window and presses Escape in it.
press_escape() { xdotool windowfocus --sync "$1" && xdotool key Escape; }
# Waits up to 10 s for a process to end; returns 1 if it does not.
wait_gone() {
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    return 1
}

# The unpacked program, started directly: its exit status must be 0.
"$root/usr/bin/$program" >"$scratch/unpacked.log" 2>&1 &
pid=$!
if window=$(find_window) && [ -n "$window" ]; then
    pass "the unpacked program shows its window"
    # The desktop finds the menu entry from the window by WM_CLASS, which
    # the entry's StartupWMClass and its file's name name.
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = "WM_CLASS(STRING) = \"$program\", \"$desktop_id\"" ] &&
        pass "the window is known by the menu entry's name" || fail "the window is known as: $class"
    press_escape "$window" || fail "could not press Escape in the window"
    if wait_gone "$pid"; then
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq 0 ] && pass "Escape ends it with exit status 0" || fail "it exited with status $status"
    else
        fail "Escape did not end the unpacked program"
        kill -9 "$pid"
    fi
else
    fail "the unpacked program showed no window"; cat "$scratch/unpacked.log" >&2
    kill -9 "$pid" 2>/dev/null || true
fi

# Removes the prefix install as the README says.
remove_install() {
    xargs -d '\n' rm -f -- <"$build/install_manifest.txt"
    xargs -r -d '\n' rmdir --ignore-fail-on-non-empty -- <"$build/install_folders.txt"
}

# The build installed into a prefix (with a blank in it, which the Exec line
# must quote) in a folder that is not there yet either, started from its
# menu entry by the desktop's own launcher.
made_above="$scratch/made above"
prefix="$made_above/install prefix"
entry="$prefix/share/applications/$desktop_id.desktop"
if cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    pass "cmake --install into a prefix"
    echo "package test: $(grep '^Exec=' "$entry")"
    gio launch "$entry" >"$scratch/launched.log" 2>&1 || fail "gio launch of the installed entry"
    if window=$(find_window) && [ -n "$window" ]; then
        pid=$(xdotool getwindowpid "$window")
        if [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$prefix/bin/$program")" ]; then
            pass "the installed entry's Exec line starts the installed program"
        else
            fail "the window belongs to $(readlink -f "/proc/$pid/exe"), not the installed program"
        fi
        press_escape "$window" || fail "could not press Escape in the window"
        wait_gone "$pid" && pass "Escape ends it" || { fail "Escape did not end it"; kill -9 "$pid"; }
    else
        fail "the installed entry started no window"; cat "$scratch/launched.log" >&2
    fi
    # The Debian files belong to the package alone.
    debian_only=$(cd "$prefix" && find share/doc share/lintian -type f 2>/dev/null || true)
    [ -z "$debian_only" ] && pass "the prefix holds no Debian-only files" ||
        fail "the prefix install holds Debian-only files: $debian_only"
    # Removed the way the README says: every file the install manifest
    # names, then the folders left empty. The install made the prefix
    # itself and the folder it is in, so nothing of them may be left.
    remove_install
    if [ -e "$made_above" ]; then
        fail "left after the removal: $(cd "$made_above" && find . -printf '%y %p\n')"
    else
        pass "the README's removal leaves no file and no folder of the install"
    fi
else
    cat "$scratch/install.log" >&2; fail "cmake --install into a prefix"
fi

# Installed again, into a prefix where a folder it writes into already
# holds a file of another program, and another is there but empty: the
# removal keeps both folders, and that file, and leaves no other folder.
other=$prefix/share/applications/mimeinfo.cache
empty_before=$prefix/share/man
mkdir -p "$(dirname "$other")" "$empty_before" && echo other >"$other"
if cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    remove_install
    left_files=$(find "$prefix" -type f ! -path "$other")
    empty=$(find "$prefix" -type d -empty ! -path "$empty_before")
    if [ -z "$left_files" ] && [ -z "$empty" ] && [ "$(cat "$other")" = other ] && [ -d "$empty_before" ]; then
        pass "the README's removal keeps the folders that were there before, and another program's file"
    else
        fail "after the removal, files left: '$left_files'; empty folders: '$empty'; other file: '$(cat "$other" 2>&1)'; $empty_before there: $([ -d "$empty_before" ] && echo yes || echo no)"
    fi
else
    cat "$scratch/install.log" >&2; fail "cmake --install into a prefix that holds another file"
fi

# --- The package installed with apt, and removed ------------------------
# Only as root (apt needs it), and only where the package is not installed
# already: an install of the user's own stays as it is.
if [ "$(id -u)" -ne 0 ]; then
    echo "package test: skipped: apt install and removal (needs root)"
elif dpkg-query -W -f='${Status}' "$program" 2>/dev/null | grep -q 'ok installed'; then
    echo "package test: skipped: apt install and removal ($program is installed already)"
elif ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
    >"$scratch/apt.log" 2>&1; then
    cat "$scratch/apt.log" >&2; fail "apt install of the package"
else
    pass "apt installs the package"
    "/usr/bin/$program" >"$scratch/installed.log" 2>&1 &
    pid=$!
    if window=$(find_window) && [ -n "$window" ] && press_escape "$window" && wait_gone "$pid"; then
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq 0 ] && pass "the installed program shows its window; Escape ends it with status 0" ||
            fail "the installed program exited with status $status"
    else
        fail "the installed program showed no window, or Escape did not end it"
        cat "$scratch/installed.log" >&2
        kill -9 "$pid" 2>/dev/null || true
    fi
    # Every file and every folder of its own the package brought is gone.
    mapfile -t packaged < <(dpkg -L "$program" | grep -vx '/\.')
    if DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq "$program" >"$scratch/apt.log" 2>&1; then
        left=()
        for path in "${packaged[@]}"; do
            if [ -d "$path" ] && [ ! -L "$path" ]; then
                # Folders the system has anyway (/usr/bin) stay; the package's own go.
                [[ $path == *"$program"* || $path == *"$app_id"* ]] && left+=("$path")
            elif [ -e "$path" ] || [ -L "$path" ]; then
                left+=("$path")
            fi
        done
        if dpkg-query -W -f='${Status}' "$program" 2>/dev/null | grep -q 'ok installed'; then
            fail "apt remove left $program installed"
        elif [ ${#left[@]} -ne 0 ]; then
            fail "apt remove left ${left[*]}"
        else
            pass "apt removes it, with every file and folder of its own"
        fi
    else
        cat "$scratch/apt.log" >&2; fail "apt remove of the package"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "package test: $failures check(s) failed" >&2
    exit 1
fi
echo "package test: all checks passed"
