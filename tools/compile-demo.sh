#!/usr/bin/env bash
# Compiles every table description (.ddl) of a copy of the demo sections into its .tdl.
# usage: compile-demo.sh KORVAT_CLI DEMO_DIR
set -euo pipefail
cli=$1
dir=$2
find "$dir" -name '*.ddl' -print0 | while IFS= read -r -d '' ddl; do
  "$cli" tdl compile "$ddl" >/dev/null
done
