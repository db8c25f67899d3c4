#!/usr/bin/env bash
# Builds the calculator and starts it. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")"

bash cmake/deps.sh run

build=build/release
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
if [ -x "$build/app/larkspire-calculator" ]; then
    exec "$build/app/larkspire-calculator" "$@"
fi
echo "The calculator program is not part of this build yet; the engine was built." >&2
