#!/usr/bin/env bash
# tests/start_checks.sh <Consolo> <simhost> <test plug-in> [<Tolvane> <Calimar>]:
# what the programs say at start about their surroundings.
# - An AXO_DIR that is a regular file is named once on standard error, and
#   the program goes on.
# - Without a display, or with one that nothing listens at, the GUIs print
#   one line and leave with exit code 1.
# - Each program prints its usage line for --help (exit code 0) and refuses an
#   argument it does not take with it (exit code 2).
# - On the demo cockpit, an AXO_DEMO value that names no group is said in the
#   GUIs' own log (and their status line), not only on standard error.
set -uo pipefail
consolo=$1 simhost=$2 plugin=$3
shift 3
guis=("$@")
work=$(mktemp -d)
pid=
prefix="axo-start-$$"
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -f /dev/shm/"$prefix"-*
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work/out" "$work/err" 2>/dev/null; exit 1; }
echo "a file" > "$work/axo-file"
said="the AXO folder \"$work/axo-file\" (AXO_DIR) is not a folder"

AXO_HID=emulated AXO_DIR="$work/axo-file" timeout 60 "$consolo" < /dev/null > "$work/out" 2> "$work/err"
code=$?
[ "$code" = 0 ] || fail "Consolo: exit code $code"
[ "$(grep -cF -- "$said" "$work/err")" = 1 ] || fail "Consolo: the folder is not named once"
grep -qF "Consolo exiting..." "$work/out" || fail "Consolo did not go on"

AXO_DIR="$work/axo-file" timeout 60 "$simhost" "$plugin" > "$work/out" 2> "$work/err"
code=$?
[ "$code" = 0 ] || fail "simhost: exit code $code"
[ "$(grep -cF -- "$said" "$work/err")" = 1 ] || fail "simhost: the folder is not named once"

# usage <program> <name> <an argument it does not take>
usage() {
  local program=$1 name=$2 refused=$3
  AXO_DIR="$work/axo" timeout 60 "$program" --help < /dev/null > "$work/out" 2> "$work/err"
  code=$?
  [ "$code" = 0 ] || fail "$name --help: exit code $code"
  grep -q "^usage: $name" "$work/out" || fail "$name --help: no usage line"
  for variable in AXO_HID AXO_DIR AXO_DEMO; do
    grep -qF "$variable" "$work/out" || fail "$name --help: $variable not named"
  done
  AXO_DIR="$work/axo" timeout 60 "$program" "$refused" < /dev/null > "$work/out" 2> "$work/err"
  code=$?
  [ "$code" = 2 ] || fail "$name $refused: exit code $code"
  grep -qF -- "\"$refused\"" "$work/err" || fail "$name $refused: the argument is not named"
  grep -q "^usage: $name" "$work/err" || fail "$name $refused: no usage line"
}
usage "$consolo" Consolo -h
usage "$simhost" simhost --version
names=(Tolvane Calimar)
for i in "${!guis[@]}"; do usage "${guis[$i]}" "${names[$i]}" --version; done

# A display number that nothing listens at.
stale=$((500 + $$ % 400))
while [ -e "/tmp/.X11-unix/X$stale" ]; do stale=$((stale + 1)); done

for gui in "${guis[@]}"; do
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$stale" AXO_DIR="$work/axo" timeout 60 "$gui" \
    > "$work/out" 2> "$work/err"
  code=$?
  [ "$code" = 1 ] || fail "$gui on a stale display: exit code $code"
  [ "$(cat "$work/err")" = "cannot open display :$stale (nothing listens there): set DISPLAY to a running display, or run Consolo" ] \
    || fail "$gui on a stale display: not the one line"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM AXO_DIR="$work/axo" timeout 60 "$gui" \
    > "$work/out" 2> "$work/err"
  code=$?
  [ "$code" = 1 ] || fail "$gui without a display: exit code $code"
  [ "$(cat "$work/err")" = "no display: set DISPLAY, or run Consolo" ] || fail "$gui: not the one line"
done
# The refusal is in the log once the window is up; the box that also says
# it is still open then, so the program is killed, not asked to quit.
hang_bound=90
# Qt's runtime folder is one of this run's own: without XDG_RUNTIME_DIR
# Qt makes one in the temporary folder and leaves it there.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
refused="AXO_DEMO=al names no group of all-pages panels; accepted: all"
logs=(AXO_Test_GUI_LOG.txt Calimar.log)
for i in "${!guis[@]}"; do
  rm -rf "$work/axo"
  QT_QPA_PLATFORM=offscreen AXO_MAILBOX_PREFIX=$prefix AXO_HID=emulated AXO_DEMO=al AXO_DIR="$work/axo" \
    "${guis[$i]}" > "$work/out" 2> "$work/err" < /dev/null &
  pid=$!
  start=$SECONDS
  until grep -qF -- "$refused" "$work/axo/${logs[$i]}" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "${guis[$i]} with AXO_DEMO=al: ended before its log said it"
    [ $((SECONDS - start)) -lt $hang_bound ] || fail "${guis[$i]} with AXO_DEMO=al: not in ${logs[$i]}"
    sleep 0.05
  done
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=
  rm -f /dev/shm/"$prefix"-*
done
echo "ok"
