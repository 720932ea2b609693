#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them on the selection peers' generated monthly
# tables of 1, 4 and 16 million lines (made once by ../shared/bench/peers/gen.sh into
# ${TMPDIR:-/tmp}/peers-N), one process per size so that each peak memory is its own.
# SIZES sets the line counts; KORVAT_BUILD a build folder to use as it is; extra arguments
# go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
peers=../shared/bench/peers
if [ ! -f "$peers/gen.sh" ]; then
  echo "bench: no peer scripts at ../shared/bench/peers (beside the repository)" >&2
  exit 2
fi
if [ -n "${KORVAT_BUILD:-}" ]; then
  build=$KORVAT_BUILD
else
  bash tools/build.sh release
  build=build/release
fi
for n in ${SIZES:-1000000 4000000 16000000}; do
  data=${TMPDIR:-/tmp}/peers-$n
  [ -f "$data/data.txt" ] || bash "$peers/gen.sh" "$n" "$data" >/dev/null
  # The benchmark writes its descriptions and section list beside the data: a folder of
  # links keeps the peers' folder as it is.
  dir=${TMPDIR:-/tmp}/korvat-bench-peers-$n
  mkdir -p "$dir"
  for f in data catalog userlist selected; do ln -sf "$data/$f.txt" "$dir/$f.txt"; done
  KORVAT_BENCH_DATA="$dir" "$build/bin/bench_selection" "$@"
done
