#!/usr/bin/env bash
# tests/consolo_refusal.sh <Consolo>: an AXO_HID value that names no backend
# is refused at once, with a message naming the two values, and exit code 1.
set -uo pipefail
consolo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for value in Emulated emulate; do
  AXO_HID=$value AXO_DIR="$work/axo" timeout 20 "$consolo" < /dev/null > "$work/out" 2> "$work/err"
  code=$?
  if [ "$code" != 1 ]; then echo "FAIL: AXO_HID=$value: exit code $code"; cat "$work/out" "$work/err"; exit 1; fi
  for named in "\"$value\"" '"hidraw"' '"emulated"'; do
    grep -qF -- "$named" "$work/err" || { echo "FAIL: AXO_HID=$value: $named not named"; cat "$work/err"; exit 1; }
  done
done
echo "ok"
