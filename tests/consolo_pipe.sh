#!/usr/bin/env bash
# tests/consolo_pipe.sh <Consolo>: runs the console tester on the emulated
# cockpit with its standard input and output on pipes. The prompt must come
# through the pipe while the program waits, and the end of the input must
# end the program with exit code 0.
set -euo pipefail
consolo=$1
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/in" "$work/pipe"
cat "$work/pipe" > "$work/out" &
AXO_HID=emulated AXO_DIR="$work/axo" "$consolo" < "$work/in" > "$work/pipe" &
pid=$!
exec 3> "$work/in"   # the typing end, open until the test closes it

# Waits up to 20 s until the output ends with the prompt and holds the text.
prompt_after() {
  for _ in $(seq 200); do
    if [ "$(tail -c 2 "$work/out")" = $'\n>' ] && grep -qF -- "$1" "$work/out"; then return 0; fi
    sleep 0.1
  done
  echo "FAIL: no prompt after '$1'. The output:"
  cat "$work/out"
  exit 1
}

prompt_after "For help, press 'h'"
# The avionics board's index, wherever the demo cockpit's order puts it.
board=$(grep -o 'Index *[0-9]*: Main Avionics Board' "$work/out" | head -1 | sed 's/Index *\([0-9]*\):.*/\1/')
[ -n "$board" ] || { echo "FAIL: no avionics board listed"; cat "$work/out"; exit 1; }
echo "l $board" >&3
prompt_after "$(printf 'Index %2d: Main Avionics Board' "$board")"
exec 3>&-            # the end of the input

for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$pid" || code=$?
pid=
[ "$code" = 0 ] || { echo "FAIL: exit code $code"; cat "$work/out"; exit 1; }
grep -qF "Consolo exiting..." "$work/out" || { echo "FAIL: no exit message"; cat "$work/out"; exit 1; }
echo "PASS"
