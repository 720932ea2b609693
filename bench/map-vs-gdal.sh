#!/usr/bin/env bash
# The polygon layer of bench_map (10,000 polygons) drawn into 1000 x 800 pixels, measured
# against GDAL's gdal_rasterize on the same files (Debian package gdal-bin), process against
# process: korvat-cli map render writes a BMP, gdal_rasterize a GeoTIFF. Then the in-process
# benchmarks. RUNS sets the repetitions (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-10}
bash tools/build.sh release >/dev/null
data=${KORVAT_BENCH_SHAPES:-${TMPDIR:-/tmp}/korvat-bench-shapes}
export KORVAT_BENCH_SHAPES="$data"
build/release/bin/bench_map --benchmark_filter=BM_BuildPolygonLayer --benchmark_min_time=0.01 >/dev/null
printf '[Com]\r\nEdges=20,42,68,66\r\n[SMap]\r\nPathMap=.\r\nnLayers=1\r\n[Layer0]\r\nFileName=polygons\r\nObjName=NAME\r\nPenColor=N: 10+, 20+, 30#\r\nBrushColor=N: 100+, 150+, 40#\r\n' > "$data/poly.ini"
command -v gdal_rasterize >/dev/null || { echo "gdal_rasterize not found (apt-get install gdal-bin)"; exit 1; }
time_runs() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000000 ))
}
k=$(time_runs build/release/bin/korvat-cli map render "$data/poly.ini" --window 20,42,68,66 --size 1000x800 --out "$data/k.bmp")
g=$(time_runs gdal_rasterize -q -burn 255 -ts 1000 800 -te 20 42 68 66 -ot Byte "$data/polygons.shp" "$data/g.tif")
echo "korvat-cli map render: ${k} ms per run"
echo "gdal_rasterize:        ${g} ms per run"
awk -v k="$k" -v g="$g" 'BEGIN { if (k > 0) printf "ratio gdal/korvat: %.2f\n", g / k }'
build/release/bin/bench_map
