#!/usr/bin/env bash
# tests/build_progress.sh <source-dir>: scripts/build-progress turns ninja's
# "[n/m]" lines into one line that counts, rewritten in place on a terminal
# (a pseudo-terminal made by script), and passes every other line through.
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/ninja-output" <<'OUT'
[1/3] Building CXX object a.cpp.o
[2/3] Building CXX object b.cpp.o
b.cpp:3:1: warning: unused variable 'x'
[3/3] Linking CXX executable Consolo
OUT
fail() { echo "FAIL: $1"; cat -A "$work/out"; exit 1; }

# Through a pipe: the other lines and the count reached, once.
"$source/scripts/build-progress" < "$work/ninja-output" > "$work/out"
[ "$(cat "$work/out")" = "b.cpp:3:1: warning: unused variable 'x'
build: 3/3 steps" ] || fail "not the pipe's lines"

# On a terminal: one counter line, carriage returns between its counts, and
# the warning on a line of its own.
script -qec "'$source/scripts/build-progress' < '$work/ninja-output'" /dev/null | tr -d '\n' > "$work/out"
[ "$(cat "$work/out")" = $'\rbuild: 1/3 steps\rbuild: 2/3 steps\r'"b.cpp:3:1: warning: unused variable 'x'"$'\r\rbuild: 3/3 steps\r' ] ||
  fail "not the terminal's counter"

# Nothing to build: nothing to count.
echo "ninja: no work to do." | "$source/scripts/build-progress" > "$work/out"
[ ! -s "$work/out" ] || fail "a line for no work"
echo "ok"
