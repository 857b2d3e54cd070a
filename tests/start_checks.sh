#!/usr/bin/env bash
# tests/start_checks.sh <Consolo> <simhost> <test plug-in> [<Tolvane> <Calimar>]:
# what the programs say at start about their surroundings.
# - An AXO_DIR that is a regular file is named once on standard error, and
#   the program goes on.
# - Without a display the GUIs print one line and leave with exit code 1.
set -uo pipefail
consolo=$1 simhost=$2 plugin=$3
shift 3
guis=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

for gui in "${guis[@]}"; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM AXO_DIR="$work/axo" timeout 60 "$gui" \
    > "$work/out" 2> "$work/err"
  code=$?
  [ "$code" = 1 ] || fail "$gui without a display: exit code $code"
  [ "$(cat "$work/err")" = "no display: set DISPLAY, or run Consolo" ] || fail "$gui: not the one line"
done
echo "ok"
