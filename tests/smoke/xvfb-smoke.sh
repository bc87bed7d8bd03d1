#!/usr/bin/env bash
# Starts a program on a real X11 display (Xvfb), waits for its window with the
# given caption, then ends it. Exits 77 (skipped) when Xvfb cannot start.
#   xvfb-smoke.sh PROGRAM "Caption" [ARGUMENT...]
set -u
program=$1
caption=$2
shift 2

command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || { echo "Xvfb or xwininfo missing"; exit 77; }

# Xvfb picks a free display itself and writes its number once it accepts
# connections; choosing one here races with other tests run in parallel.
numberfile=$(mktemp)
app=
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -f "$numberfile"' EXIT
n=
for _ in $(seq 100); do
  n=$(tr -dc 0-9 <"$numberfile")
  [ -n "$n" ] && break
  kill -0 $xvfb 2>/dev/null || { echo "Xvfb could not start"; exit 77; }
  sleep 0.1
done
[ -n "$n" ] || { echo "Xvfb did not answer"; exit 77; }

DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$program" "$@" &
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
