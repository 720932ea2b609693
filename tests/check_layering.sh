#!/usr/bin/env bash
# Checks the layers of the source tree:
# - nothing outside gui/ and app/ includes a window header (gui/...); tests/ and bench/
#   may, for the window tests and the window benchmarks;
# - the folders include each other without a loop (computed from the #include "dir/..."
#   lines; every gui/<feature> counts as a folder of its own);
# - no engine or platform file includes a widget header: the engine runs without a window.
# With a second argument the include graph of the folders is printed as well.
set -euo pipefail
root=$1
show=${2:-}
cd "$root"
bad=0

# The folder of a file or of an include: its first path part, gui/<feature> for gui/.
folder_of() {
  case "$1" in
    gui/*/*) local rest=${1#gui/}; echo "gui/${rest%%/*}";;
    */*) echo "${1%%/*}";;
    *) echo "";;
  esac
}

sources=$(find . -path ./build -prune -o -path ./.git -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's|^\./||' | sort)

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r src; do
  from=$(folder_of "$src")
  case "$from" in tests|"") continue;; esac  # test helpers are found through tests/ itself
  while IFS= read -r inc; do
    [ -n "$inc" ] || continue
    to=$(folder_of "$inc")
    [ -n "$to" ] && [ "$to" != "$from" ] || continue
    # Only includes of this tree's folders: an include resolved elsewhere is not an edge.
    [ -e "$inc" ] || continue
    printf '%s %s %s\n' "$from" "$to" "$src" >>"$edges"
    case "$from" in
      gui/*|app|bench) ;;
      *) case "$to" in gui/*)
           echo "includes a window header outside gui/ and app/: $src -> $inc"
           bad=1;;
         esac;;
    esac
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$src")
done <<<"$sources"

# A loop in the folder graph: tsort reports one when the edges are not a partial order.
if [ -n "$show" ]; then awk '{print $1 " -> " $2}' "$edges" | sort | uniq -c; fi
if ! awk '{print $2, $1}' "$edges" | sort -u | tsort >/dev/null 2>"$edges.err"; then
  echo "the folders include each other in a loop:"
  sed 's/^tsort: //' "$edges.err"
  # Name the files of every pair of folders that include each other directly.
  awk '{print $1, $2}' "$edges" | sort -u | while read -r a b; do
    if awk -v a="$b" -v b="$a" '$1==a && $2==b {f=1} END {exit !f}' "$edges"; then
      echo "  $a -> $b: $(awk -v a="$a" -v b="$b" '$1==a && $2==b {print $3}' "$edges" | sort -u | tr '\n' ' ')"
    fi
  done
  bad=1
fi
rm -f "$edges.err"

# Engine and platform files never include a widget header.
while IFS= read -r src; do
  case "$src" in gui/*|app/*|tests/*|fuzz/*|bench/*|tools/*|launcher/*) continue;; esac
  if grep -nE '#include *<(QtWidgets/|QtCharts/|QtPrintSupport/)?(QWidget|QDialog|QLabel|QPushButton|QMainWindow|QMdiArea|QApplication|QMessageBox|QTableView|QTreeView|QListView|QLineEdit|QComboBox|QPrinter|QPrintDialog|QChart[A-Za-z]*)>' "$src"; then
    echo "engine file includes a widget header: $src"
    bad=1
  fi
done <<<"$sources"
exit $bad
