#!/usr/bin/env bash
# Builds the calculator and starts it. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")"

bash cmake/deps.sh run

cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
exec build/release/bin/larkspire-calculator "$@"
