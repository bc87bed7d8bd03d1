#!/usr/bin/env python3
"""Checks the layering of the source tree: every include of a product folder names its folder from the
root, folders include each other only downwards, no header includes itself back through others, and the
toolkit-free folders include no Qt header. Exits non-zero with one line per fault."""
import os
import re
import sys

wurzel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
# Each folder may include only the folders listed after it (and itself).
schichten = {
    "common": set(),
    "bilddatei": {"common"},
    "reduktion": {"common"},
    "schreiber": {"common"},
    "leser": {"common"},
    "wandlung": {"common", "reduktion", "schreiber"},
    "platform": {"common", "bilddatei"},
    "converter": {"common", "bilddatei", "reduktion", "schreiber", "wandlung", "platform"},
    "viewer": {"common", "leser", "platform"},
    "cli": {"common", "bilddatei", "reduktion", "schreiber", "leser", "wandlung"},
}
ohne_qt = {"common", "bilddatei", "reduktion", "schreiber", "leser", "wandlung", "cli"}
include = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)

fehler = []
kanten = {}
for ordner in sorted(schichten):
    for ort, _, namen in os.walk(os.path.join(wurzel, ordner)):
        for name in sorted(namen):
            if not name.endswith((".h", ".cpp")):
                continue
            pfad = os.path.join(ort, name)
            datei = os.path.relpath(pfad, wurzel)
            with open(pfad, encoding="utf-8") as f:
                text = f.read()
            kanten[datei] = set()
            for art, ziel in include.findall(text):
                if art == "<":
                    if ordner in ohne_qt and re.match(r"Q[A-Za-z]", ziel):
                        fehler.append(f"{datei}: includes Qt ({ziel}) in a toolkit-free folder")
                    continue
                if "/" not in ziel:
                    fehler.append(f'{datei}: "{ziel}" does not name its folder')
                    continue
                zielordner = ziel.split("/")[0]
                if zielordner != ordner and zielordner not in schichten[ordner]:
                    fehler.append(f'{datei}: {ordner}/ may not include "{ziel}"')
                kanten[datei].add(ziel)

# Include cycles between files.
farbe = {}


def besuchen(datei, weg):
    farbe[datei] = 1
    for ziel in sorted(kanten.get(datei, ())):
        if farbe.get(ziel) == 1:
            fehler.append("include cycle: " + " -> ".join(weg[weg.index(ziel):] + [ziel]))
        elif ziel in kanten and not farbe.get(ziel):
            besuchen(ziel, weg + [ziel])
    farbe[datei] = 2


for datei in sorted(kanten):
    if not farbe.get(datei):
        besuchen(datei, [datei])

for f in fehler:
    print(f)
sys.exit(1 if fehler else 0)
