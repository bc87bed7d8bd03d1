#!/usr/bin/env bash
# Starts a program on a real X11 display (Xvfb), waits for its window with the
# given caption, then ends it. Exits 77 (skipped) when Xvfb cannot start.
#   xvfb-smoke.sh PROGRAM "Caption"
set -u
program=$1
caption=$2

command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || { echo "Xvfb or xwininfo missing"; exit 77; }

# A display number nobody uses.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do
  DISPLAY=":$n" xwininfo -root >/dev/null 2>&1 && break
  kill -0 $xvfb 2>/dev/null || { echo "Xvfb could not start"; exit 77; }
  sleep 0.1
done
DISPLAY=":$n" xwininfo -root >/dev/null 2>&1 || { echo "Xvfb did not answer"; exit 77; }

DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$program" &
app=$!
for _ in $(seq 100); do
  if DISPLAY=":$n" xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\""; then
    echo "window \"$caption\" is shown"
    kill $app
    wait $app 2>/dev/null
    exit 0
  fi
  kill -0 $app 2>/dev/null || { echo "program ended before showing its window"; exit 1; }
  sleep 0.1
done
echo "no window \"$caption\" within 10 seconds"
exit 1
