#!/usr/bin/env bash
# Times the whole `korvat-cli select` on the selection peers' generated monthly tables
# (300 stations in the user's order, years 1950-1990, the station name joined in front)
# beside the peers themselves, and prints how many times faster korvat-cli is than each.
# The peers live in shared/bench/peers beside the repository (../shared/bench/peers from
# its root); their gen.sh makes the data into ${TMPDIR:-/tmp}/peers-N.
#   SIZES     line counts (default "4000000 16000000")
#   RUNS      timed runs of each (default 5; the median is reported)
#   IDLE      seconds to sleep before each korvat-cli run (default 0: back to back; a few
#             seconds show the cost after the machine was idle)
#   PEERS     peers to run (default "awk duckdb duckdb-1t"; see the peers' run.sh)
#   KORVAT_BUILD  a build folder to use as it is (default: build/release, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
peers=$root/../shared/bench/peers
if [ ! -f "$peers/gen.sh" ]; then
  echo "select-vs-peers: no peer scripts at ../shared/bench/peers (beside the repository)" >&2
  exit 2
fi
sizes=${SIZES:-4000000 16000000}
runs=${RUNS:-5}
idle=${IDLE:-0}
export LC_ALL=C
if [ -n "${KORVAT_BUILD:-}" ]; then
  build=$KORVAT_BUILD
else
  bash tools/build.sh release >/dev/null
  build=build/release
fi
cli=$root/$build/bin/korvat-cli
[ -x "$cli" ] || cli=$build/bin/korvat-cli
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for n in $sizes; do
  data=${TMPDIR:-/tmp}/peers-$n
  [ -f "$data/data.txt" ] || bash "$peers/gen.sh" "$n" "$data" >/dev/null
  # A database section over the generated files, in a folder of its own.
  sec=$out/sec-$n
  mkdir -p "$sec"
  for f in data catalog userlist selected; do ln -sf "$data/$f.txt" "$sec/$f.txt"; done
  for f in monthly catalog; do
    python3 -c 'import sys; open(sys.argv[2],"wb").write(open(sys.argv[1],encoding="utf-8").read().encode("cp1251"))' \
      "bench/data/$f.utf8.ddl" "$sec/$f.ddl"
    "$cli" tdl compile "$sec/$f.ddl" >/dev/null
  done
  printf '[PATH]\r\nPATHTDL=.\r\nPATHDDL=.\r\n[COM]\r\nFAMCAT=catalog\r\nPATHCAT=catalog.txt\r\nOBJKEYFRM=aaaaa\r\n[Stations]\r\n[Monthly]\r\nFAMILY=monthly\r\nPATHDAT=data.txt\r\n' > "$sec/DB_Part.ini"
  run_select() {
    $pin "$cli" select --db-part "$sec/DB_Part.ini" --keys "$sec/userlist.txt" --table 2 --items 0:NAME \
      --cond '2:GOD:=[1950,1990]' --format text --out "$out" > /dev/null
  }

  cat "$data/data.txt" > /dev/null  # warm the page cache
  # The median of RUNS runs of the select (pin: a command in front, e.g. taskset).
  timed() {
    pin=$1
    run_select  # warms the program
    times=()
    for i in $(seq "$runs"); do
      [ "$idle" = 0 ] || sleep "$idle"
      t0=$EPOCHREALTIME; run_select; t1=$EPOCHREALTIME
      times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
    done
    echo "$(printf '%s\n' "${times[@]}" | median) ${times[*]}"
  }
  k1=
  if command -v taskset > /dev/null; then
    # On one core the scan runs on one thread: the figure to set beside single-threaded peers.
    r1=$(timed "taskset -c 0")
    k1=${r1%% *}
  fi
  r=$(timed "")
  k=${r%% *}
  lines=$(wc -l < "$out/data.txt")
  peak=$( { /usr/bin/time -f '%M' "$cli" select --db-part "$sec/DB_Part.ini" --keys "$sec/userlist.txt" --table 2 \
    --items 0:NAME --cond '2:GOD:=[1950,1990]' --format text --out "$out" > /dev/null; } 2>&1 | tail -n 1)
  echo "== $n lines, $(stat -c %s "$data/data.txt") bytes; nproc $(nproc); idle before each run: ${idle}s"
  echo "korvat-cli select: median ${k}s of ${runs} (${r#* }), $lines lines, peak RSS ${peak} KB"
  [ -z "$k1" ] || echo "korvat-cli select on one core: median ${k1}s of ${runs} (${r1#* })"

  table=$(PEERS=${PEERS:-awk duckdb duckdb-1t} RUNS=$runs bash "$peers/run.sh" "$data" | awk '/^peer /,0')
  echo "$table"
  ref=$data/out/awk.txt
  if [ -f "$ref" ] && [ "$(wc -l < "$ref")" != "$lines" ]; then
    echo "korvat-cli select: $lines lines, the peers $(wc -l < "$ref"): the selections differ" >&2
    exit 1
  fi
  echo "$table" | awk -v k="$k" -v k1="$k1" 'NR > 1 && $2 ~ /^[0-9.]+$/ {
    printf "  %-10s %7.3fs  korvat-cli is %5.1fx faster", $1, $2, $2 / k
    if (k1 != "") printf ", on one core %5.1fx", $2 / k1
    printf "\n" }'
done
