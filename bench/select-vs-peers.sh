#!/usr/bin/env bash
# Times the whole `korvat-cli select` on the generated 4,000,000-line monthly table
# (300 stations in the user's order, years 1950-1990, the station name joined in front)
# and runs the selection peers of shared/bench/peers on the same files, when they are
# there. N_LINES sets the size, RUNS the timed runs (median reported).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${N_LINES:-4000000}
runs=${RUNS:-5}
data=${KORVAT_BENCH_DATA:-${TMPDIR:-/tmp}/korvat-bench-$n}
bash tools/build.sh release >/dev/null
[ -f "$data/data.txt" ] || python3 tools/gen-monthly.py "$n" "$data"
cli=build/release/bin/korvat-cli

# A database section over the generated files.
for f in monthly catalog; do
  python3 -c 'import sys; open(sys.argv[2],"wb").write(open(sys.argv[1],encoding="utf-8").read().encode("cp1251"))' \
    "bench/data/$f.utf8.ddl" "$data/$f.ddl"
  "$cli" tdl compile "$data/$f.ddl" >/dev/null
done
printf '[PATH]\r\nPATHTDL=.\r\nPATHDDL=.\r\n[COM]\r\nFAMCAT=catalog\r\nPATHCAT=catalog.txt\r\nOBJKEYFRM=aaaaa\r\n[Stations]\r\n[Monthly]\r\nFAMILY=monthly\r\nPATHDAT=data.txt\r\n' > "$data/DB_Part.ini"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cat "$data/data.txt" > /dev/null  # warm the page cache
times=()
for i in $(seq "$runs"); do
  s=$(date +%s.%N)
  "$cli" select --db-part "$data/DB_Part.ini" --keys "$data/userlist.txt" --table 2 --items 0:NAME \
    --cond '2:GOD:=[1950,1990]' --format text --out "$out" > /dev/null
  e=$(date +%s.%N)
  times+=("$(echo "$e - $s" | bc)")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
lines=$(wc -l < "$out/data.txt")
peak=$( { /usr/bin/time -f '%M' "$cli" select --db-part "$data/DB_Part.ini" --keys "$data/userlist.txt" --table 2 \
  --items 0:NAME --cond '2:GOD:=[1950,1990]' --format text --out "$out" > /dev/null; } 2>&1 | tail -n 1)
echo "korvat-cli select: median ${median}s of ${runs} runs (${times[*]}), $lines lines, peak RSS ${peak} KB, table $(stat -c %s "$data/data.txt") bytes"

peers=../shared/bench/peers/run.sh
if [ -f "$peers" ]; then
  PEERS=${PEERS:-"cat wc awk coreutils"} RUNS=$runs bash "$peers" "$data" | tail -n 6
fi
