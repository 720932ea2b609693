#!/usr/bin/env bash
# Builds a preset (default: release) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash tools/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc)"
