#!/usr/bin/env bash
# tests/build_progress.sh <source-dir>: scripts/build-progress turns ninja's
# "[n/m]" lines into one line that counts (on standard error: rewritten in
# place on a terminal, made here by script; a line at every tenth of the
# steps otherwise) and passes every other line through whole.
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "[0/2] Re-checking globbed directories..."
  for i in $(seq 1 20); do
    echo "[$i/20] Building CXX object f$i.cpp.o"
    [ "$i" = 7 ] && echo "f7.cpp:3:1: warning: unused variable 'x'"
  done
} > "$work/ninja-output"
fail() { echo "FAIL: $1"; cat -A "$work/out" "$work/err"; exit 1; }

# Through a pipe: the warning whole on standard output; on standard error a
# count at each tenth (the glob check not counted) and the end.
"$source/scripts/build-progress" build < "$work/ninja-output" > "$work/out" 2> "$work/err"
[ "$(cat "$work/out")" = "f7.cpp:3:1: warning: unused variable 'x'" ] || fail "not the warning alone"
[ "$(grep -c '^build: step [0-9]* of 20 ([0-9]* %), [0-9]* s$' "$work/err")" = 11 ] || fail "not a line a tenth"
grep -q "step 0 of" "$work/err" && fail "the glob check was counted"
[ "$(tail -n 1 "$work/err" | sed 's/[0-9]* s$//')" = "build: done in " ] || fail "no end line"

# On a terminal: one line rewritten in place for every step, and the warning
# on a line of its own.
script -qec "'$source/scripts/build-progress' build < '$work/ninja-output'" /dev/null > "$work/out"
[ "$(grep -o $'\r\033\\[Kbuild: step' "$work/out" | wc -l)" = 20 ] || fail "not one rewrite a step"
grep -q "^f7.cpp:3:1: warning: unused variable 'x'" "$work/out" || fail "the warning not on its own line"

# Nothing to build: nothing but the end.
echo "ninja: no work to do." | "$source/scripts/build-progress" build > "$work/out" 2> "$work/err"
[ ! -s "$work/out" ] && [ "$(grep -c . "$work/err")" = 1 ] || fail "more than the end for no work"
echo "ok"
