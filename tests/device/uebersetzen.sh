#!/bin/sh
# Compiles the firmware decoder with one compiler and its flags: uebersetzen.sh DEVICE_DIR NM CC FLAGS...
# The object must need nothing from a C library or the compiler's support routines (no memcpy, no
# division routine), so NM lists no undefined symbol. Exit 77 (skipped) when CC is absent.
set -eu
quelle=$1
nm=$2
shift 2
command -v "$1" >/dev/null 2>&1 || { echo "$1 is not installed"; exit 77; }
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
"$@" -I"$quelle" -c "$quelle/faro_image.c" -o "$ordner/faro_image.o"
"$@" -I"$quelle" -c "$(dirname "$0")/Groesse.c" -o "$ordner/groesse.o"
offen=$("$nm" -u "$ordner/faro_image.o")
if [ -n "$offen" ]; then
  echo "faro_image.o needs: $offen"
  exit 1
fi
