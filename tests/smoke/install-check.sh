#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs: both programs and faro,
# a desktop entry for each program whose Exec names the installed program and whose window class is the
# program's, and an icon for each; and what a firmware build needs.
#   install-check.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for p in Farolin Farolook faro; do
  [ -x "$prefix/bin/$p" ] || { echo "missing: bin/$p"; status=1; }
done
for p in farolin farolook; do
  entry="$prefix/share/applications/$p.desktop"
  icon="$prefix/share/icons/hicolor/scalable/apps/$p.svg"
  [ -f "$entry" ] || { echo "missing: $entry"; status=1; continue; }
  [ -f "$icon" ] || { echo "missing: $icon"; status=1; }
  exec=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$exec" ] || { echo "$p.desktop: Exec=$exec is not the installed program"; status=1; }
  grep -qx "Icon=$p" "$entry" || { echo "$p.desktop: no Icon=$p"; status=1; }
  # The window's class, so that a task bar finds the entry and its icon for the running program.
  grep -qx "StartupWMClass=${p^}" "$entry" || { echo "$p.desktop: no StartupWMClass=${p^}"; status=1; }
  grep -qx "Type=Application" "$entry" || { echo "$p.desktop: no Type=Application"; status=1; }
done
# What firmware builds take: the CMake package, the decoder's sources, the Arduino library, faro(1).
for f in lib/cmake/faro/faroConfig.cmake lib/cmake/faro/faroConfigVersion.cmake include/faro/faro_image.h \
         share/faro/device/faro_image.c share/faro/arduino/FaroImage/library.properties share/man/man1/faro.1; do
  [ -f "$prefix/$f" ] || { echo "missing: $f"; status=1; }
done
[ $status -eq 0 ] && echo "installed: programs, desktop entries, icons, CMake package, Arduino library, faro(1)"
exit $status
