#!/usr/bin/env bash
# tests/window_frame.sh <Tolvane> [<screen WxH> [openbox|none [<starts>]]]:
# Tolvane on the demo cockpit (AXO_HID=emulated, the AXO_DEMO setting of the
# caller) on a virtual X server, with openbox as a desktop has it (as
# platform/gui/qt/FramedDisplay.h starts them) or with no window manager,
# started a few times. Its window's frame, read from the X server, lies
# within the work area as it opens; once its pages stand it still lies
# within it and has grown to the size they want: on a 1366 x 768 screen the
# whole work area (the demo cockpit's pages want more), on a larger one at
# least three quarters of its height. Its tab captions, read from its own
# log, are the same at every start. Each start's frames and captions are
# printed. Exit code 77 (skipped) without Xvfb, openbox, xwininfo or xprop
# (x11-utils).
set -uo pipefail
tolvane=$1 screen=${2:-1366x768} manager=${3:-openbox} starts=${4:-3}
tools=(Xvfb xwininfo xprop)
[ "$manager" = none ] || tools+=(openbox)
for tool in "${tools[@]}"; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
server= wm= pid=
cleanup() {
  for child in $pid $wm $server; do kill -TERM "$child" 2> /dev/null; done
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/harness.sh"

# The server writes its display number once it takes connections.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
server=$!
numbered() { grep -qs '^[0-9]' "$work/display"; }
waitfor "Xvfb" numbered
export DISPLAY=":$(head -1 "$work/display")"
if [ "$manager" = openbox ]; then
  XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work XDG_DATA_HOME=$work HOME=$work openbox > /dev/null 2>&1 &
  wm=$!
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
  waitfor "openbox" managed
fi

# The work area as "x y width height": the window manager's, else the screen.
workArea() {
  local area
  area=$(xprop -root _NET_WORKAREA 2> /dev/null | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
  [ -n "$area" ] && { echo "$area"; return; }
  xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print 0, 0, w, h }'
}
# Tolvane's window, by its title.
windowId() { xwininfo -root -tree 2> /dev/null | awk '/"AXO Test GUI/ { print $1; exit }'; }
# The frame of the window as "x y width height" once it is viewable (and,
# under a window manager, framed): its place grown by _NET_FRAME_EXTENTS.
frameOf() {
  local info extents
  info=$(xwininfo -id "$1" 2> /dev/null) || return 1
  grep -q "IsViewable" <<< "$info" || return 1
  extents="0 0 0 0"
  if [ "$manager" != none ]; then
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
    [ -n "$extents" ] || return 1
  fi
  awk -v e="$extents" '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
    END { split(e, m, " "); print x - m[1], y - m[3], w + m[1] + m[2], h + m[3] + m[4] }' <<< "$info"
}
# within <frame> <area>: whether the frame lies within the area.
within() {
  read -r fx fy fw fh <<< "$1"
  read -r ax ay aw ah <<< "$2"
  [ "$fx" -ge "$ax" ] && [ "$fy" -ge "$ay" ] && [ $((fx + fw)) -le $((ax + aw)) ] && [ $((fy + fh)) -le $((ay + ah)) ]
}
sizeOf() { read -r _ _ w h <<< "$1"; echo "$w x $h"; }

area=$(workArea)
captionsSeen=
for run in $(seq "$starts"); do
  axo="$work/axo-$run"
  log="$axo/AXO_Test_GUI_LOG.txt"
  AXO_HID=emulated AXO_DIR="$axo" QT_QPA_PLATFORM=xcb "$tolvane" > "$work/out" 2>&1 < /dev/null &
  pid=$!
  id=
  found() { id=$(windowId); [ -n "$id" ]; }
  waitfor "start $run: the window" found
  opening=
  opened() { opening=$(frameOf "$id"); }
  waitfor "start $run: the window framed" opened
  within "$opening" "$area" || fail "start $run: the window opens at $opening, beyond the work area $area"
  # The start's pages end with the protocol console's.
  consoled() { grep -q "setTabbedDialog: Protocol Data" "$log" 2> /dev/null; }
  waitfor "start $run: the start's pages" consoled
  standing=
  grown() {
    standing=$(frameOf "$id") || return 1
    read -r _ _ width height <<< "$standing"
    within "$standing" "$area" || return 1
    read -r _ _ areaWidth areaHeight <<< "$area"
    if [ "$screen" = 1366x768 ]; then [ "$width" = "$areaWidth" ] && [ "$height" = "$areaHeight" ]
    else [ $((4 * height)) -ge $((3 * areaHeight)) ]; fi
  }
  since=$SECONDS
  until grown; do
    kill -0 "$pid" 2> /dev/null || fail "start $run: the program ended first"
    [ $((SECONDS - since)) -lt $hang_bound ] ||
      fail "start $run: once its pages stand the window is at $standing (opened at $opening), the work area $area"
    sleep 0.05
  done
  captions=$(sed -n 's/.*setTabbedDialog: //p' "$log")
  echo "start $run on $screen ($manager, AXO_DEMO=${AXO_DEMO:-}): opens at $(sizeOf "$opening"), once its pages stand $(sizeOf "$standing") at ${standing% * *}; $(wc -l <<< "$captions") tabs: $(paste -sd ';' <<< "$captions")"
  sorted=$(sort <<< "$captions")
  [ -z "$captionsSeen" ] || [ "$sorted" = "$captionsSeen" ] || fail "start $run: other tab captions than the first start's"
  captionsSeen=$sorted
  kill -TERM "$pid"
  wait "$pid"
  code=$?
  pid=
  [ "$code" = 0 ] || fail "start $run: exit code $code after SIGTERM"
done
echo "ok"
