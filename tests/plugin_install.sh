#!/usr/bin/env bash
# tests/plugin_install.sh <build-dir> <Skelvin.xpl> <Plovane.xpl>: a plain
# install places Skelvin alone, `--component Plovane` places Plovane alone,
# each in the simulator's plug-in layout and stripped.
set -uo pipefail
build=$1 skelvin=$2 plovane=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; find "$work" -type f; exit 1; }

# installed <prefix> <built module> <name>: present, and smaller than built.
installed() {
  local file="$1/plugins/$3/lin_x64/$3.xpl"
  [ -f "$file" ] || fail "$3 not installed under $1"
  [ "$(stat -c %s "$file")" -lt "$(stat -c %s "$2")" ] || fail "$3 installed unstripped"
}

cmake --install "$build" --prefix "$work/plain" > /dev/null || fail "plain install"
installed "$work/plain" "$skelvin" Skelvin
[ ! -e "$work/plain/plugins/Plovane" ] || fail "Plovane installed without being asked for"

cmake --install "$build" --prefix "$work/plovane" --component Plovane > /dev/null || fail "Plovane install"
installed "$work/plovane" "$plovane" Plovane
[ ! -e "$work/plovane/plugins/Skelvin" ] || fail "Skelvin installed with the Plovane component"
echo "ok"
