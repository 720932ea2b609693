#!/usr/bin/env bash
# Times the whole `korvat-cli select` on the selection peers' generated monthly tables
# beside the peers themselves and beside `cat` copying the table, and prints the ratios to
# every one of them. Two workloads:
#   few  300 stations in the user's order, the years 1950-1990, the station name joined
#   all  every line kept: all 3,000 stations in a shuffled order, every year, the name joined
# korvat-cli writes each result as text, CSV and HTML; the peers write the text form.
# The peers live in shared/bench/peers beside the repository (../shared/bench/peers from
# its root); their gen.sh makes the data into ${TMPDIR:-/tmp}/peers-N.
#   SIZES      line counts (default "4000000 16000000")
#   WORKLOADS  default "few all"
#   FORMATS    korvat-cli's output formats (default "text csv html")
#   RUNS       timed runs of each (default 5; the median is reported)
#   THREADS    korvat-cli --threads (default: not given, every usable core)
#   IDLE       seconds to sleep before each korvat-cli run (default 0: back to back; a few
#              seconds show the cost after the machine was idle)
#   PEERS      peers to run (default "awk duckdb duckdb-1t pandas"; see the peers' run.sh;
#              a peer that cannot run here is shown as skipped). Beside them DuckDB writes
#              the result itself with COPY ... TO (bench/peer_duckdb_copy.cjs), on all cores
#              and on one thread, when its npm package is there (NO_COPY=1: not)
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
workloads=${WORKLOADS:-few all}
formats=${FORMATS:-text csv html}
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
threads=()
[ -z "${THREADS:-}" ] || threads=(--threads "$THREADS")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of RUNS runs of a command, then the runs: "MEDIAN T1 T2 ...".
timed() {
  "$@"  # warms the program and the page cache
  local times=() i t0 t1
  for i in $(seq "$runs"); do
    [ "$idle" = 0 ] || sleep "$idle"
    t0=$EPOCHREALTIME; "$@"; t1=$EPOCHREALTIME
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
  done
  echo "$(printf '%s\n' "${times[@]}" | median) ${times[*]}"
}

for n in $sizes; do
  data=${TMPDIR:-/tmp}/peers-$n
  [ -f "$data/data.txt" ] || bash "$peers/gen.sh" "$n" "$data" >/dev/null
  cat "$data/data.txt" > /dev/null  # warm the page cache
  copy() { cat "$data/data.txt" > "$out/copy.txt"; }
  rc=$(timed copy)
  rm -f "$out/copy.txt"
  c=${rc%% *}
  echo "== $n lines, $(stat -c %s "$data/data.txt") bytes; nproc $(nproc); load $(cut -d' ' -f1-3 /proc/loadavg); idle before each run: ${idle}s"
  echo "cat copying the table: median ${c}s of ${runs} (${rc#* })"

  for w in $workloads; do
    # The peers' folder of this workload: the all-lines one has its own station lists.
    if [ "$w" = all ]; then
      wd=${TMPDIR:-/tmp}/peers-$n-all
      mkdir -p "$wd"
      for f in data catalog; do ln -sf "$data/$f.txt" "$wd/$f.txt"; done
      awk 'BEGIN { srand(7) } { printf "%.9f\t%s\n", rand(), substr($0, 1, 5) }' "$data/catalog.txt" |
        sort | cut -f2 > "$wd/userlist.txt"
      sort "$wd/userlist.txt" > "$wd/selected.txt"
      y1=0 y2=9999 cond=()
    else
      wd=$data y1=1950 y2=1990 cond=(--cond '2:GOD:=[1950,1990]')
    fi
    # A database section over the generated files, in a folder of its own.
    sec=$out/sec-$n-$w
    mkdir -p "$sec"
    for f in data catalog userlist; do ln -sf "$wd/$f.txt" "$sec/$f.txt"; done
    for f in monthly catalog; do
      python3 -c 'import sys; open(sys.argv[2],"wb").write(open(sys.argv[1],encoding="utf-8").read().encode("cp1251"))' \
        "bench/data/$f.utf8.ddl" "$sec/$f.ddl"
      "$cli" tdl compile "$sec/$f.ddl" >/dev/null
    done
    printf '[PATH]\r\nPATHTDL=.\r\nPATHDDL=.\r\n[COM]\r\nFAMCAT=catalog\r\nPATHCAT=catalog.txt\r\nOBJKEYFRM=aaaaa\r\n[Stations]\r\n[Monthly]\r\nFAMILY=monthly\r\nPATHDAT=data.txt\r\n' > "$sec/DB_Part.ini"
    select_args() {
      echo --db-part "$sec/DB_Part.ini" --keys "$sec/userlist.txt" --table 2 --items 0:NAME
    }
    run_select() {  # FORMAT [PIN...]
      local f=$1
      shift
      "$@" "$cli" select $(select_args) "${cond[@]}" "${threads[@]}" --format "$f" --out "$out" > /dev/null
    }

    echo "-- workload $w: $(wc -l < "$wd/userlist.txt") stations, years $y1-$y2"
    declare -A k=()
    for f in $formats; do
      r=$(timed run_select "$f")
      k[$f]=${r%% *}
      case $f in text) file=$out/data.txt ;; csv) file=$out/data.csv ;; html) file=$out/data.htm ;; esac
      peak=$( { /usr/bin/time -f '%M' "$cli" select $(select_args) "${cond[@]}" "${threads[@]}" \
        --format "$f" --out "$out" > /dev/null; } 2>&1 | tail -n 1)
      echo "korvat-cli select --format $f: median ${k[$f]}s of ${runs} (${r#* }), $(stat -c %s "$file") bytes, peak RSS ${peak} KB, $(awk -v a="${k[$f]}" -v b="$c" 'BEGIN { printf "%.1f", a / b }')x cat copying"
      [ "$f" != text ] || lines=$(wc -l < "$out/data.txt")
      rm -f "$file"
    done
    k1=
    if command -v taskset > /dev/null && [[ " $formats " == *" text "* ]]; then
      # On one core the run has one thread: the figure to set beside single-threaded peers.
      r1=$(timed run_select text taskset -c 0)
      k1=${r1%% *}
      echo "korvat-cli select --format text on one core: median ${k1}s of ${runs} (${r1#* })"
      rm -f "$out/data.txt"
    fi

    table=$(Y1=$y1 Y2=$y2 PEERS=${PEERS:-awk duckdb duckdb-1t pandas} RUNS=$runs bash "$peers/run.sh" "$wd" | awk '/^peer /,0')
    # DuckDB writing the result itself (COPY ... TO), on all cores and on one thread.
    duck=${DUCKDB_NODE_DIR:-${TMPDIR:-/tmp}/peers-duckdb}
    if [ -z "${NO_COPY:-}" ] && [ -d "$duck/node_modules/@duckdb/node-api" ]; then
      copy_peer() { Y1=$y1 Y2=$y2 NODE_PATH="$duck/node_modules" node bench/peer_duckdb_copy.cjs "$wd" "$out/copy-peer.txt"; }
      for t in all 1; do
        if [ "$t" = all ]; then rd=$(timed copy_peer); name=duckdb-copy; else rd=$(DUCKDB_THREADS=1 timed copy_peer); name=duckdb-copy-1t; fi
        table+=$'\n'$(printf '%-10s %9.3f %9s %8s  %s' "$name" "${rd%% *}" - - "$(wc -l < "$out/copy-peer.txt") lines runs: ${rd#* }")
        rm -f "$out/copy-peer.txt"
      done
    fi
    echo "$table"
    ref=$wd/out/awk.txt
    if [ -n "${lines:-}" ] && [ -f "$ref" ] && [ "$(wc -l < "$ref")" != "$lines" ]; then
      echo "korvat-cli select: $lines lines, the peers $(wc -l < "$ref"): the selections differ" >&2
      exit 1
    fi
    # How many times faster korvat-cli is than each peer (below 1: slower), per format.
    for f in $formats; do
      echo "$table" | awk -v f="$f" -v k="${k[$f]}" -v k1="$k1" 'NR > 1 && $2 ~ /^[0-9.]+$/ {
        printf "  %-5s vs %-10s %7.3fs  korvat-cli is %5.1fx faster", f, $1, $2, $2 / k
        if (f == "text" && k1 != "") printf ", on one core %5.1fx", $2 / k1
        printf "\n" }'
    done
    unset k
  done
done
