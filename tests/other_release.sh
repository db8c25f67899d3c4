#!/usr/bin/env bash
# Runs ./test.sh, every stage, on the other Debian release: Debian 13 on a
# Debian 12 machine, Debian 12 on a Debian 13 machine. It makes a fresh root
# of that release with mmdebstrap, from the machine's own package mirror (the
# one its apt sources give for its own release), with the packages of
# `cmake/deps.sh test`; copies the sources into it (the files git knows, as
# the work tree has them); mounts /proc, /dev and /sys there and runs
# ./test.sh inside with chroot. At the end it ends what it started inside
# the root, unmounts and removes the root. Its exit status is that of the
# test run. Needs root (mmdebstrap, mount, chroot).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

if [ "$(id -u)" -ne 0 ]; then
    echo "$0: needs root: it makes a Debian root and runs the tests in it with chroot" >&2
    exit 2
fi
# shellcheck source=/dev/null
. /etc/os-release
case "${VERSION_CODENAME:-}" in
    bookworm) suite=trixie release="Debian 13" ;;
    trixie) suite=bookworm release="Debian 12" ;;
    *) echo "$0: runs on Debian 12 or Debian 13, not on ${PRETTY_NAME:-this system}" >&2; exit 2 ;;
esac

# The archive the machine's apt takes its own release from: the first URI of
# a deb822 source (sources.list.d/*.sources) or of a sources.list line whose
# suites hold the release's own name.
mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        awk -v own="$VERSION_CODENAME" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " own " ") && uris != "") {
                    split(uris, u, " "); print u[1]; found = 1; exit
                }
                types = suites = uris = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^[Tt]ypes:/ { sub(/^[^:]*:[ \t]*/, ""); types = $0 }
            /^URIs:/ { sub(/^[^:]*:[ \t]*/, ""); uris = $0 }
            /^Suites:/ { sub(/^[^:]*:[ \t]*/, ""); suites = $0 }
            END { if (!found) flush() }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] || continue
        sed -E -e 's/\[[^]]*\]//' "$file" |
            awk -v own="$VERSION_CODENAME" '$1 == "deb" && $3 == own { print $2 }'
    done
}
archive=$(mirror | head -n 1)
if [ -z "$archive" ]; then
    echo "$0: found no apt source for $VERSION_CODENAME to take $suite from" >&2
    exit 2
fi

bash cmake/deps.sh other-release

root=$src/build/other-release
mounted=()
# Ends every process whose root is ours (only this script starts any there),
# then unmounts, innermost first, and removes the root.
clean_up() {
    local pid pids=()
    for pid in /proc/[0-9]*; do
        if [ "$pid/root" -ef "$root" ] 2>/dev/null; then
            pids+=("${pid#/proc/}")
        fi
    done
    if [ ${#pids[@]} -ne 0 ]; then
        kill -TERM "${pids[@]}" 2>/dev/null || true
        sleep 2
        kill -KILL "${pids[@]}" 2>/dev/null || true
    fi
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" || umount -R -l "${mounted[i]}" || true
    done
    if ! findmnt -rn -o TARGET | grep -q "^$root/"; then
        rm -rf --one-file-system "$root"
    fi
}
trap clean_up EXIT
if [ -e "$root" ]; then
    echo "$0: $root is there from an earlier run; remove it first" >&2
    trap - EXIT
    exit 2
fi
mkdir -p "$root"

echo "==== $release ($suite) root from $archive"
start=$SECONDS
packages=$(bash cmake/deps.sh test --list | paste -sd, -)
# The machine's own apt settings for checking the archive's dates (a mirror
# kept at one date needs them), passed on to the new root's apt.
aptopts=()
while read -r option; do
    aptopts+=(--aptopt="$option")
done < <(apt-config dump | grep -E '^Acquire::Check-(Valid-Until|Date) ' || true)
# mmdebstrap's default variant: the release's required and important
# packages, as an installed system has them, and then the test packages.
mmdebstrap --quiet --include="$packages" "${aptopts[@]}" \
    "$suite" "$root" "deb $archive $suite main" "deb $archive $suite-updates main"
echo "==== $release root: $((SECONDS - start)) s"

# The sources as the work tree has them, in a git repository of their own
# (the format stage asks git for the list of sources).
mkdir -p "$root/src"
git ls-files -z | xargs -0 cp --parents -t "$root/src"
chroot "$root" git -C /src init --quiet
chroot "$root" git -C /src add --all

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --rbind /dev "$root/dev" && mounted+=("$root/dev")
mount --make-rslave "$root/dev"
mount -t sysfs sys "$root/sys" && mounted+=("$root/sys")

# The copy is a repository with no commit: the package's dates come from
# this one's last commit, as the package test takes them here.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

status=0
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI="${CI:-}" SOURCE_DATE_EPOCH="$epoch" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /src && ./test.sh' </dev/null || status=$?
exit "$status"
