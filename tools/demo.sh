#!/usr/bin/env bash
# Builds Korvat and runs the main job. Until the selection run exists this shows what
# the command-line tool offers and a message looked up in the shipped message table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh release
cli=build/release/bin/korvat-cli
"$cli" --help
echo
echo "A message from the shipped table (code 2002 with a path as its parameter):"
"$cli" message 2002 "Осадки.txt"
