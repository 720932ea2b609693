#!/usr/bin/env bash
# Builds Korvat and runs the main job on the bundled demo section: a selection of ten
# stations from every table of the meteorological section, written as HTML files into
# demo-output/ (open them in a browser).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh release
out=${DEMO_OUT:-demo-output}
mkdir -p "$out"
build/release/bin/korvat-cli select --config build/release/demo/Korvat.ini --section "Метеостанции" \
  --keys build/release/demo/stations.txt --items 0:NAME,OBL --format html --out "$out"
echo "The result tables are in $out/ (HTML, Windows-1251)."
