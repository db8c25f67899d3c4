#!/usr/bin/env bash
# Builds everything and runs every test, then the same tests under the
# sanitizers, the key-sequence fuzzer and the static analysers. Installs
# what it needs first. Each stage prints how long it took, whether it
# passed or failed; a failed stage does not stop the ones after it, and the
# closing lines name every stage that failed (the exit status is then 1).
# With --both-releases (as root) it then runs the same on the other Debian
# release, in a fresh root of it (tests/other_release.sh), and the closing
# lines count and name the stages of both.
set -euo pipefail
cd "$(dirname "$0")"

both=false
case "${1:-}" in
    "") ;;
    --both-releases) both=true ;;
    *) echo "usage: $0 [--both-releases]" >&2; exit 2 ;;
esac

bash cmake/deps.sh test

# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "${ID^} ${VERSION_ID:-$VERSION_CODENAME}")
echo "==== $release: Qt $(pkg-config --modversion Qt6Core), g++ $(g++ -dumpfullversion)," \
    "$(clang --version | head -n 1)"

jobs=$(nproc)
root=$PWD
export QT_QPA_PLATFORM=offscreen

# Every ctest run adds a line "PASSED FAILED" here, for the closing line
# (stages run in subshells of their own, so a file carries the counts).
counts=$(mktemp)
trap 'rm -f "$counts"' EXIT
# Runs ctest with the given arguments and counts its results.
# A test that fails is run once more (--repeat until-pass:2), and only a
# second failure fails it: the desktop tests start real X servers, window
# managers, compositors and the screen reader, and two of them have failed
# once each in many runs without a fault of ours being found (a program
# that found no display on a loaded machine; the calculator not painted
# within its 60 s bound under openbox on Debian 13). The first failure's
# output stays in the log, under the test's name.
run_ctest() {
    local log
    log=$(mktemp)
    local status=0
    ctest --repeat until-pass:2 "$@" 2>&1 | tee "$log" || status=$?
    local line
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
    rm -f "$log"
    if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        echo "$((BASH_REMATCH[2] - BASH_REMATCH[1])) ${BASH_REMATCH[1]}" >>"$counts"
    fi
    return "$status"
}

# Runs one stage (a shell function) and reports its time and result. The
# stage runs in a subshell with errexit on, so its first failing command
# ends it (a function called as a condition would run with errexit off).
failed_stages=()
stage() {
    local name=$1 start=$SECONDS status=0
    shift
    echo "==== $name"
    set +e
    (set -e; "$@")
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        echo "==== $name: $((SECONDS - start)) s, passed"
    else
        echo "==== $name: $((SECONDS - start)) s, FAILED (exit status $status)"
        failed_stages+=("$name")
    fi
}

# Our own sources, for the analysers: never Qt's, GoogleTest's or the
# files the build generates.
own_dirs=(engine ui launcher app resources tools bench tests)
own_sources="^$root/($(IFS='|'; echo "${own_dirs[*]}"))/"
# The headers among them. The icon's XPM picture is compiled in as C, but it
# is a picture in its own format, not code to hold to the checks.
own_headers="${own_sources}.*\.h$"

# ---- Stage 1: the ordinary build and every test (g++). The benchmarks are
# built too (not run), so that they compile and the analysers see them.
tests() {
    cmake --preset test
    cmake --build --preset test --parallel "$jobs"
    run_ctest --preset test --parallel "$jobs"
}

# ---- Stage 2: every test again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first fault stops the test that made it,
# and leaks fail it. The window tests run here too, offscreen: Qt and
# fontconfig leak nothing there, so no leak is suppressed.
sanitizers() {
    cmake --preset sanitizers
    cmake --build --preset sanitizers --parallel "$jobs"
    run_ctest --preset sanitizers --parallel "$jobs"
}

# ---- Stage 3: the key-sequence fuzzer, for a bounded time. Engine only,
# built with clang in a tree of its own; it starts from a corpus written
# from the key tables. A crash leaves its input in build/fuzz/artifacts/
# and fails the stage.
fuzzer() {
    local build=build/fuzz
    cmake --preset fuzzer
    cmake --build --preset fuzzer --parallel "$jobs"
    mkdir -p "$build/corpus" "$build/artifacts"
    "$build/tests/fuzz/calculator_fuzzer" -max_total_time=60 -max_len=1024 -timeout=30 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
        "$build/corpus" "$build/tests/fuzz/starting-corpus"
}

# ---- Stage 4: clang-tidy over our sources, from the ordinary build's
# compile_commands.json, and for the fuzzer (built only in its own tree)
# from the fuzzer build's (the checks are in .clang-tidy).
# run-clang-tidy prints the command line of every file, and clang-tidy
# "N warnings generated." for the warnings it did not report (those in Qt's
# and the system's headers); neither is a finding, so both are left out and
# a clean run prints nothing. After a finding the count comes behind the
# colour codes that end it, which are kept. Findings pass through, and fail
# the stage.
run_tidy() {
    # -Wno-unknown-warning-option: the build passes a few g++-only warning
    # flags, which clang-tidy's clang does not know.
    run-clang-tidy -j "$jobs" -quiet -header-filter="$own_headers" \
        -extra-arg=-Wno-unknown-warning-option "$@" 2>&1 |
        sed -E -e '/^clang-tidy[-0-9]* .* -p=/d' \
            -e 's/^((\x1b\[[0-9;]*m)*)[0-9]+ warnings? generated\.$/\1/' -e '/^$/d'
}
clang_tidy() {
    run_tidy -p build/test "$own_sources"
    run_tidy -p build/fuzz "^$root/tests/fuzz/"
}

# ---- Stage 5: cppcheck over our sources (cppcheck.supp says what it
# leaves out, and why).
# The C++ sources and the one C tool (bench/firstframe.c) are checked
# each in their own language.
cppcheck_stage() {
    local cxx=() c=() level=()
    # cppcheck 2.11 and later (Debian 13 has 2.17) follow only part of the
    # branches of a long function unless asked for all, and say so; 2.10
    # (Debian 12) has no such setting.
    if cppcheck --help | grep -q -- '--check-level'; then
        level=(--check-level=exhaustive)
    fi
    mapfile -t cxx < <(find "${own_dirs[@]}" -name '*.cpp' | sort)
    mapfile -t c < <(find "${own_dirs[@]}" -name '*.c' | sort)
    local common=("--enable=warning,style,performance,portability" "${level[@]}" --inline-suppr
        --suppressions-list=cppcheck.supp --error-exitcode=1 --quiet -I . -j "$jobs")
    cppcheck --std=c++20 --language=c++ --library=qt --library=googletest --library=cppcheck.cfg \
        "${common[@]}" "${cxx[@]}"
    if [ ${#c[@]} -ne 0 ]; then
        cppcheck --std=c11 --language=c "${common[@]}" "${c[@]}"
    fi
}

# ---- Stage 6: every C and C++ source of ours laid out as .clang-format
# says (clang-format reports each line that differs).
format() {
    local sources=()
    mapfile -t sources < <(git ls-files "${own_dirs[@]/%//}" | grep -E '\.(cpp|h|c)$')
    clang-format --dry-run --Werror "${sources[@]}"
}

# ---- Stage 7: the Debian package, built as the README builds it (the
# release preset), and again from a copy of the sources in another folder,
# the same to the byte: its control fields, menu entry and metainfo,
# lintian; the unpacked program started headless and ended with Escape; a
# prefix install started from its menu entry's Exec line.
package() {
    bash tests/package/package_test.sh
}

stage "tests" tests
stage "sanitizers" sanitizers
stage "fuzzer" fuzzer
stage "clang-tidy" clang_tidy
stage "cppcheck" cppcheck_stage
stage "format" format
stage "package" package

passed=0
failed=0
while read -r p f; do
    passed=$((passed + p))
    failed=$((failed + f))
done <"$counts"
if ! $both; then
    echo "tests: $passed passed, $failed failed"
    if [ ${#failed_stages[@]} -ne 0 ]; then
        echo "FAILED stages on $release: ${failed_stages[*]}"
        exit 1
    fi
    echo "every stage passed on $release"
    exit 0
fi

# ---- The other release: the same run in a fresh root of it, its stages
# printed as they end; its closing lines give its counts and failed stages.
other_log=$(mktemp)
trap 'rm -f "$counts" "$other_log"' EXIT
start=$SECONDS
other_status=0
bash tests/other_release.sh 2>&1 | tee "$other_log" || other_status=$?
other=$(sed -nE 's/^(every stage passed|FAILED stages) on ([^:]+).*/\2/p' "$other_log" | tail -n 1)
other_counts=$(sed -nE 's/^tests: ([0-9]+) passed, ([0-9]+) failed$/\1 \2/p' "$other_log" | tail -n 1)
other_failed=$(sed -nE 's/^FAILED stages on [^:]+: (.*)/\1/p' "$other_log" | tail -n 1)
rm -f "$other_log"
if [ -z "$other" ] || [ -z "$other_counts" ]; then
    # The run ended before its stages did (the root could not be made).
    other=${other:-the other release}
    other_counts="0 0"
    other_failed=${other_failed:-"(its run did not finish)"}
elif [ "$other_status" -ne 0 ] && [ -z "$other_failed" ]; then
    other_failed="(its run ended with status $other_status)"
fi
read -r other_passed other_failures <<<"$other_counts"
echo "==== $other: $((SECONDS - start)) s"

verdict() {
    if [ -n "$1" ]; then echo "FAILED stages: $1"; else echo "every stage passed"; fi
}
echo "$release: $passed passed, $failed failed; $(verdict "${failed_stages[*]}")"
echo "$other: $other_passed passed, $other_failures failed; $(verdict "$other_failed")"
echo "tests: $((passed + other_passed)) passed, $((failed + other_failures)) failed"
failures=()
[ ${#failed_stages[@]} -eq 0 ] || failures+=("$release: ${failed_stages[*]}")
[ -z "$other_failed" ] || failures+=("$other: $other_failed")
if [ ${#failures[@]} -ne 0 ]; then
    joined=$(printf '%s; ' "${failures[@]}")
    echo "FAILED stages on ${joined%; }"
    exit 1
fi
echo "every stage passed on $release and on $other"
