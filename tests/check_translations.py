#!/usr/bin/env python3
"""Checks the English translation files (i18n/en/*.ts).

The Russian text is its own id across the whole program (qtTrId), so a text
translated in two folders must read the same in both: the translation loaded
first would win otherwise, and a window would show another folder's words.
Every entry must be translated, and keep the source's %1-style arguments and
its line breaks, so that a formatted text shows all its parts.
Usage: check_translations.py <source root>
"""
import collections
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET


def main(root):
    files = sorted(glob.glob(os.path.join(root, "i18n", "en", "*.ts")))
    if not files:
        print("no translation files under i18n/en")
        return 1
    bad = 0
    seen = collections.defaultdict(dict)
    for path in files:
        name = os.path.basename(path)
        for m in ET.parse(path).getroot().iter("message"):
            src = m.get("id") or ""
            t = m.find("translation")
            kind = t.get("type") if t is not None else "missing"
            if kind in ("vanished", "obsolete"):
                continue
            text = (t.text or "") if t is not None else ""
            if kind in ("unfinished", "missing") or not text.strip():
                print(f"{name}: not translated: {src!r}")
                bad = 1
                continue
            if sorted(re.findall(r"%\d", src)) != sorted(re.findall(r"%\d", text)):
                print(f"{name}: arguments differ: {src!r} -> {text!r}")
                bad = 1
            if src.count("\n") != text.count("\n"):
                print(f"{name}: line breaks differ: {src!r} -> {text!r}")
                bad = 1
            seen[src][name] = text
    for src, by_file in sorted(seen.items()):
        if len(set(by_file.values())) > 1:
            print(f"two translations of {src!r}: {by_file}")
            bad = 1
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
