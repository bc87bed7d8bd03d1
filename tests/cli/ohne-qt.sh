#!/bin/sh
# faro is for build machines without a desktop: neither it nor any library it loads may be Qt's.
set -u
programm=$1
bibliotheken=$(ldd "$programm") || { echo "ldd kann $programm nicht lesen"; exit 1; }
# ldd lists the C library of every program: without it the list says nothing.
printf '%s\n' "$bibliotheken" | grep -q 'libc\.so' || { echo "ldd nennt keine Bibliotheken:"; echo "$bibliotheken"; exit 1; }
if printf '%s\n' "$bibliotheken" | grep -i 'libqt'; then
    echo "$programm lädt Qt (oben)"
    exit 1
fi
echo "$programm lädt kein Qt"
