#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the program folder it lays out: the
# programs and the message table side by side in bin/, the desktop entry and its icon in
# share/. Arguments: the build folder, then 1 or 0 for whether the window program and the
# desktop entry are part of that build.
set -euo pipefail
build=$1
with_window=${2:-0}
with_desktop=${3:-0}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
bad=0
fail() { echo "check_install: $*" >&2; bad=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

bin=$prefix/bin
programs=(korvat-cli Start)
[ "$with_window" = 1 ] && programs+=(Korvat)
for p in "${programs[@]}"; do
  [ -f "$bin/$p" ] && [ -x "$bin/$p" ] || fail "bin/$p missing or not executable"
done
[ "$with_window" = 1 ] || [ ! -e "$bin/Korvat" ] || fail "bin/Korvat installed by a build without it"

if [ -f "$bin/Pelnor.msg" ]; then
  cmp -s "$bin/Pelnor.msg" "$build/bin/Pelnor.msg" || fail "bin/Pelnor.msg differs from the build's"
else
  fail "bin/Pelnor.msg missing"
fi
# Build helpers and tests stay out of the program folder.
for f in "$bin"/*; do
  case $(basename "$f") in
    korvat-cp1251|*_tests) fail "bin/$(basename "$f") does not belong in the program folder";;
  esac
done

# The installed tool finds the installed message table beside itself, from anywhere.
if [ -x "$bin/korvat-cli" ]; then
  want=$(grep -E '^2002=' "$(dirname "$0")/../messages/Pelnor.utf8.msg" | head -n1 | cut -d= -f2- \
    | sed 's/\\n.*//; s/#1.*//')
  got=$(cd "$prefix" && "$bin/korvat-cli" message 2002 X 2>&1 || true)
  case $got in
    *"$want"*) ;;
    *) fail "installed korvat-cli does not read the installed message table: $got";;
  esac
fi

if [ "$with_desktop" = 1 ]; then
  desktop=$prefix/share/applications/korvat.desktop
  icon=$prefix/share/icons/hicolor/scalable/apps/korvat.svg
  if [ -f "$desktop" ]; then
    for line in 'Type=Application' 'Name=Korvat' 'Exec=Korvat' 'Icon=korvat' \
      'Categories=Science;Education;Office;'; do
      grep -qxF "$line" "$desktop" || fail "korvat.desktop lacks $line"
    done
    LC_ALL=C grep -qE $'^Comment=.*[\xd0\xd1]' "$desktop" || fail "korvat.desktop has no Russian comment"
    if command -v desktop-file-validate >/dev/null 2>&1; then
      # Hints (several main categories) do not fail the check; errors do.
      if ! out=$(desktop-file-validate "$desktop" 2>&1); then
        fail "korvat.desktop does not validate: $out"
      fi
    fi
  else
    fail "share/applications/korvat.desktop missing"
  fi
  if [ -f "$icon" ]; then
    if command -v xmllint >/dev/null 2>&1; then
      xmllint --noout "$icon" || fail "korvat.svg is not well-formed"
    fi
    grep -q '<svg' "$icon" || fail "korvat.svg is no SVG picture"
  else
    fail "share/icons/hicolor/scalable/apps/korvat.svg missing"
  fi
fi

exit $bad
