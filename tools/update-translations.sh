#!/usr/bin/env bash
# Brings every translation file i18n/en/gui_<folder>.ts up to the U("...") and
# QT_TRID_NOOP("...") texts of its window folder: new texts are added unfinished, texts gone
# from the sources are dropped, finished translations are kept. Then fill the <translation>
# elements of your folder's file (by hand or with Qt Linguist) and build.
#   bash tools/update-translations.sh            # every folder
#   bash tools/update-translations.sh results    # only gui/results
#   bash tools/update-translations.sh engine     # the engine's shown texts (engine.ts)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
if [ $# -eq 0 ]; then
  cmake --build --preset release --target update_translations
else
  for folder in "$@"; do
    if [ "$folder" = engine ]; then target=korvat_session_lupdate; else target="korvat_gui_${folder}_lupdate"; fi
    cmake --build --preset release --target "$target"
  done
fi
# lupdate of Qt 6.4 writes a message id as it is, so an id with "&" (an accelerator) or "<"
# would make the file unreadable for lrelease, and a line break inside an id would be read
# back as a blank (so that text would never be found): escape them.
python3 - i18n/en/*.ts <<'PY'
import re, sys
entity = re.compile(r"&(?!(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);)")
def fix(m):
    text = entity.sub("&amp;", m.group(2)).replace("<", "&lt;").replace(">", "&gt;").replace("\n", "&#10;")
    return m.group(1) + text + m.group(3)
for name in sys.argv[1:]:
    with open(name, encoding="utf-8") as f:
        old = f.read()
    new = re.sub(r'(<message id=")([^"]*)(">)', fix, old)
    if new != old:
        with open(name, "w", encoding="utf-8") as f:
            f.write(new)
PY
