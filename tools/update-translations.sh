#!/usr/bin/env bash
# Brings every translation file i18n/en/gui_<folder>.ts up to the U("...") and
# QT_TRID_NOOP("...") texts of its window folder: new texts are added unfinished, texts gone
# from the sources are dropped, finished translations are kept. Then fill the <translation>
# elements of your folder's file (by hand or with Qt Linguist) and build.
#   bash tools/update-translations.sh            # every folder
#   bash tools/update-translations.sh results    # only gui/results
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
if [ $# -eq 0 ]; then
  cmake --build --preset release --target update_translations
else
  for folder in "$@"; do
    cmake --build --preset release --target "korvat_gui_${folder}_lupdate"
  done
fi
