#!/usr/bin/env bash
# Builds everything and runs every test. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")"

bash cmake/deps.sh test

jobs=$(nproc)
build=build/test

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$build" --parallel "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# --- The package test -----------------------------------------------------
# Builds the Debian package from this build, checks its control fields, menu
# entry and metainfo, starts the unpacked program headless and ends it with
# Escape; then starts a prefix install from its menu entry's Exec line.
bash tests/package/package_test.sh "$build"
