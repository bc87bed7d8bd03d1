#!/usr/bin/env bash
# Starts a program on a real X11 display (Xvfb), waits for its window with the
# given caption, checks that the window carries its icon and its program's class
# (which the desktop entry names), and that the keys (ending in Return on the load
# button) open the file dialog, then ends it. Exits 77 (skipped) when Xvfb cannot start.
#   xvfb-smoke.sh PROGRAM "Caption" "KEY..." [ARGUMENT...]
set -u
program=$1
caption=$2
keys=$3
shift 3

for tool in Xvfb xwininfo xprop xdotool; do
  command -v $tool >/dev/null || { echo "$tool missing"; exit 77; }
done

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
  id=$(DISPLAY=":$n" xwininfo -root -tree 2>/dev/null | grep -F "\"$caption\"" | awk '{print $1}' | head -1)
  if [ -n "$id" ]; then
    echo "window \"$caption\" is shown"
    status=0
    eigen=$(DISPLAY=":$n" xprop -id "$id" _NET_WM_ICON WM_CLASS)
    grep -q "^_NET_WM_ICON(CARDINAL) = .*Icon (" <<<"$eigen" || { echo "the window has no icon"; status=1; }
    klasse=$(basename "$program")
    grep -qF "WM_CLASS(STRING) = \"$klasse\", \"$klasse\"" <<<"$eigen" || { echo "class is not $klasse: $eigen"; status=1; }
    # Without a window manager the window takes the keyboard when told to.
    DISPLAY=":$n" xdotool windowfocus --sync "$id" key $keys
    dialog=
    for _ in $(seq 50); do
      [ "$(DISPLAY=":$n" xdotool search --onlyvisible --pid $app 2>/dev/null | wc -l)" -gt 1 ] && dialog=ja && break
      sleep 0.1
    done
    [ -n "$dialog" ] || { echo "keys $keys opened no dialog"; status=1; }
    kill $app
    wait $app 2>/dev/null
    exit $status
  fi
  kill -0 $app 2>/dev/null || { echo "program ended before showing its window"; exit 1; }
  sleep 0.1
done
echo "no window \"$caption\" within 10 seconds"
exit 1
