#!/usr/bin/env bash
# tests/run_names.sh <source-dir>: scripts/run refuses a program name it does
# not know, before it sets up or builds anything, and lists the names; its
# --help gives its own usage, also without building; a GUI program without a
# display is refused before the build as well.
set -uo pipefail
source=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$source/scripts/run" Calimr > "$out" 2>&1
code=$?
[ "$code" = 2 ] || { echo "FAIL: exit code $code"; cat "$out"; exit 1; }
[ "$(cat "$out")" = "run: no program named 'Calimr'; the programs are: Tolvane Consolo Calimar simhost" ] ||
  { echo "FAIL: not the refusal"; cat "$out"; exit 1; }
for option in --help -h; do
  "$source/scripts/run" "$option" > "$out" 2>&1
  code=$?
  [ "$code" = 0 ] || { echo "FAIL: $option: exit code $code"; cat "$out"; exit 1; }
  head -n 1 "$out" | grep -qx 'usage: scripts/run \[NAME\] \[ARGS...\]' ||
    { echo "FAIL: $option: not the script's usage"; cat "$out"; exit 1; }
  ! grep -q '^setup:\|^build:' "$out" || { echo "FAIL: $option set up or built"; cat "$out"; exit 1; }
done
# A GUI program without a display: the programs' own line, before anything
# is set up or built.
for gui in calimar Tolvane; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$source/scripts/run" "$gui" > "$out" 2>&1
  code=$?
  [ "$code" = 1 ] || { echo "FAIL: $gui without a display: exit code $code"; cat "$out"; exit 1; }
  [ "$(cat "$out")" = "no display: set DISPLAY, or run Consolo" ] ||
    { echo "FAIL: $gui without a display: not the one line before the build"; cat "$out"; exit 1; }
done
echo "ok"
