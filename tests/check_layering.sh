#!/usr/bin/env bash
# Fails when an engine or platform file includes a widget header: the engine must run
# without a window. Window files are the ones listed for korvat_ui in the folder's
# CMakeLists.txt.
set -euo pipefail
root=$1
bad=0
for cm in "$root"/*/CMakeLists.txt; do
  dir=$(dirname "$cm")
  case "$(basename "$dir")" in tests|app|fuzz|bench|tools) continue;; esac
  ui=$(awk '/target_sources\(korvat_ui/{f=1;next} f&&/\)/{f=0} f{print $1}' "$cm")
  for src in "$dir"/*.cpp "$dir"/*.h; do
    [ -e "$src" ] || continue
    base=$(basename "$src"); stem=${base%.*}
    # A here-string, not a pipe: with pipefail, grep -q leaving at its first match could
    # fail the writer with SIGPIPE and make a listed window file look unlisted.
    if grep -qx "$stem.cpp" <<<"$ui"; then continue; fi
    if grep -nE '#include *<(QtWidgets/)?(QWidget|QDialog|QLabel|QPushButton|QMainWindow|QMdiArea|QApplication|QMessageBox|QTableView|QTreeView|QListView|QLineEdit|QComboBox|QPrinter|QPrintDialog|QChart[A-Za-z]*)>' "$src"; then
      echo "engine file includes a widget header: ${src#$root/}"
      bad=1
    fi
  done
done
exit $bad
