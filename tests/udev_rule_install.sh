#!/usr/bin/env bash
# tests/udev_rule_install.sh <source-dir>: scripts/install-udev-rule writes
# the plain and the group form, replaces a file it wrote (keeping its group
# unless told otherwise), refuses a group the system does not know, and
# leaves a file changed by hand as it is unless told to replace it, keeping
# a copy then.
set -uo pipefail
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export AXO_UDEV_RULES_DIR=$dir
rule=$dir/70-axo-hid.rules
install() { "$source/scripts/install-udev-rule" "$@" > "$dir/out" 2>&1; }
fail() { echo "FAIL: $1"; cat "$dir/out"; exit 1; }
device_lines() { grep -c '^SUBSYSTEM==' "$1"; }
tree_lines=$(device_lines "$source/platform/hid/70-axo-hid.rules")

install || fail "plain install"
[ "$(device_lines "$rule")" = "$tree_lines" ] || fail "plain: not every device line"
! grep -q GROUP= "$rule" || fail "plain: a group line"

install --group plugdev || fail "a file it wrote is replaced"
[ "$(grep -c '^SUBSYSTEM==.*MODE="0660".*GROUP="plugdev"' "$rule")" = "$tree_lines" ] ||
  fail "group: not every device line gives the group"

# Run again without an option, it keeps the group and says so; --no-group drops it.
install || fail "a rerun without an option"
[ "$(grep -c '^SUBSYSTEM==.*GROUP="plugdev"' "$rule")" = "$tree_lines" ] || fail "a rerun dropped the group"
grep -q 'still giving the devices to the group plugdev' "$dir/out" || fail "no word of the group kept"
install --no-group || fail "--no-group"
! grep -q GROUP= "$rule" || fail "--no-group kept a group line"
install --group plugdev || fail "the group again"

# A group the system does not know is refused, and the rule stays as it was.
before=$(cat "$rule")
install --group nosuchgroup && fail "a group the system does not know"
grep -q "no group 'nosuchgroup'" "$dir/out" || fail "no word of the unknown group"
[ "$(cat "$rule")" = "$before" ] || fail "the rule changed on an unknown group"

echo '# a line of the admin' >> "$rule"
before=$(cat "$rule")
install && fail "a file changed by hand was replaced"
[ "$(cat "$rule")" = "$before" ] || fail "the file changed by hand was touched"
grep -q 'changed by hand' "$dir/out" || fail "no word of the file left as it is"
grep -q -- '--group plugdev' "$dir/out" || fail "no word of the group the file gives"

# The advice, followed, replaces the file and keeps its group.
advice=$(grep -o 'run again with --replace --group [a-z_][a-z0-9_-]*' "$dir/out" | head -n 1 | sed 's/^run again with //')
[ -n "$advice" ] || fail "no advice that keeps the group"
# shellcheck disable=SC2086 # the advice is options
install $advice || fail "the advice followed: $advice"
[ "$(grep -c '^SUBSYSTEM==.*GROUP="plugdev"' "$rule")" = "$tree_lines" ] || fail "the advice followed dropped the group"
kept=$(ls "$dir" | grep -c '^70-axo-hid.rules.kept-')
[ "$kept" = 1 ] || fail "no copy kept of the replaced file"
! grep -q 'as well; this one does not' "$dir/out" || fail "a group kept told as dropped"

# --replace alone drops the group, and says so.
echo '# a line of the admin' >> "$rule"
install --replace || fail "--replace"
kept=$(ls "$dir" | grep -c '^70-axo-hid.rules.kept-')
[ "$kept" = 2 ] || fail "no copy kept of the replaced file"
! grep -q GROUP= "$rule" || fail "--replace did not write the plain form"
grep -q 'gave the devices to the group plugdev as well; this one does not' "$dir/out" || fail "no word of the group dropped"

install --group plugdev || fail "the group once more"
install --no-group || fail "--no-group once more"
grep -q 'gave the devices to the group plugdev as well; this one does not' "$dir/out" || fail "--no-group: no word of the group dropped"

cp "$source/platform/hid/70-axo-hid.rules" "$rule"
install --group plugdev || fail "the tree's rule as an earlier install copied it is replaced"

install --group 'x"; rm' && fail "a group name that is no name"
echo "ok"
