#!/usr/bin/env bash
# tests/run_names.sh <source-dir>: scripts/run refuses a program name it does
# not know, before it sets up or builds anything, and lists the names.
set -uo pipefail
source=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$source/scripts/run" Calimr > "$out" 2>&1
code=$?
[ "$code" = 2 ] || { echo "FAIL: exit code $code"; cat "$out"; exit 1; }
[ "$(cat "$out")" = "run: no program named 'Calimr'; the programs are: Tolvane Consolo Calimar simhost" ] ||
  { echo "FAIL: not the refusal"; cat "$out"; exit 1; }
echo "ok"
