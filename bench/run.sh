#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them on a generated 4,000,000-line monthly
# table (about 384 MB; made once into ${TMPDIR:-/tmp}/korvat-bench-N by
# tools/gen-monthly.py). N_LINES sets the size; extra arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${N_LINES:-4000000}
data=${KORVAT_BENCH_DATA:-${TMPDIR:-/tmp}/korvat-bench-$n}
bash tools/build.sh release
[ -f "$data/data.txt" ] || python3 tools/gen-monthly.py "$n" "$data"
KORVAT_BENCH_DATA="$data" build/release/bin/bench_selection "$@"
