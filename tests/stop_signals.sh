#!/usr/bin/env bash
# tests/stop_signals.sh <Consolo> <simhost> <test plug-in> [<Tolvane> <Calimar>]:
# SIGTERM and SIGINT (for Consolo SIGHUP too) end each program as its quit does: exit code 0, the
# quit's own words, and no mailbox block or lock file left in the
# shared-memory folder (each run meets in a block of its own name). Consolo
# started with its standard input closed ends as at the end of its input.
set -uo pipefail
consolo=$1 simhost=$2 plugin=$3
shift 3
guis=("$@")
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  exec 3>&- 2>/dev/null
  rm -f /dev/shm/"axo-stop-$$"-*
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/harness.sh"
said() { grep -qF -- "$1" "$work/out"; }
# Whether the program catches SIGTERM (bit 15), SIGINT (bit 2) and SIGHUP (bit 1) by now:
# the program itself, not the shell that forked it and has not yet run it
# (whose own handlers show in the mask too).
catches() {
  local mask
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$launched")" ] || return 1
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (0x$mask & 0x4003) == 0x4003 ))
}
blockThere() { ls /dev/shm/"$prefix"-* > /dev/null 2>&1; }

# stopped <what> <signal> <words the quit says, or "">: sends the signal, then checks.
stopped() {
  local what=$1 signal=$2 words=$3
  kill "-$signal" "$pid"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" = 0 ] || fail "$what after SIG$signal: exit code $code"
  [ -z "$words" ] || said "$words" || fail "$what after SIG$signal: \"$words\" not said"
  ! blockThere || fail "$what after SIG$signal: the block is left in /dev/shm"
}

# Consolo, on a console that stays open and silent; SIGHUP is its terminal closed.
mkfifo "$work/console"
exec 3<> "$work/console"
for signal in TERM INT HUP; do
  prefix="axo-stop-$$-consolo-$signal"
  launched=$consolo
  AXO_MAILBOX_PREFIX=$prefix AXO_HID=emulated AXO_DIR="$work/axo" "$consolo" <&3 > "$work/out" 2>&1 &
  pid=$!
  waitfor "Consolo" catches
  stopped Consolo "$signal" "Consolo exiting..."
done

# Consolo with its standard input closed (as a service manager may start
# it): it leaves by itself, as at the end of the input.
prefix="axo-stop-$$-consolo-closed"
AXO_MAILBOX_PREFIX=$prefix AXO_HID=emulated AXO_DIR="$work/axo" "$consolo" 0<&- > "$work/out" 2>&1 &
pid=$!
start=$SECONDS
while kill -0 "$pid" 2>/dev/null; do
  [ $((SECONDS - start)) -lt $hang_bound ] || fail "Consolo with its input closed: still running after ${hang_bound} s"
  sleep 0.05
done
wait "$pid"
code=$?
pid=
[ "$code" = 0 ] || fail "Consolo with its input closed: exit code $code"
said "Consolo exiting..." || fail "Consolo with its input closed: \"Consolo exiting...\" not said"
! blockThere || fail "Consolo with its input closed: the block is left in /dev/shm"

# simhost, in the middle of its steps (each would wait many frames; its
# output is not seen before it ends).
steps=()
for i in $(seq 30); do steps+=("awaiti:never/set:1:10000"); done
for signal in TERM INT; do
  prefix="axo-stop-$$-simhost-$signal"
  launched=$simhost
  AXO_MAILBOX_PREFIX=$prefix AXO_HID=emulated AXO_DIR="$work/axo" "$simhost" "$plugin" "${steps[@]}" \
    > "$work/out" 2>&1 < /dev/null &
  pid=$!
  waitfor "simhost" catches
  stopped simhost "$signal" "stopped by a signal"
  said "unloaded" || fail "simhost after SIG$signal: the plug-in was not unloaded"
done

# The GUIs on the offscreen platform, once their window is up (Tolvane's
# library has made its block by then).
for gui in "${guis[@]}"; do
  prefix="axo-stop-$$-gui"
  rm -rf "$work/axo"
  launched=$gui
  QT_QPA_PLATFORM=offscreen AXO_MAILBOX_PREFIX=$prefix AXO_HID=emulated AXO_DIR="$work/axo" "$gui" \
    > "$work/out" 2>&1 < /dev/null &
  pid=$!
  waitfor "$gui" catches
  case $gui in
    *Tolvane) waitfor "$gui" blockThere; waitfor "$gui" grep -q "setTabbedDialog" "$work/axo/AXO_Test_GUI_LOG.txt" ;;
    *) waitfor "$gui" grep -q "Enter Enumeration thread" "$work/axo/Calimar.log" ;;
  esac
  stopped "$gui" TERM ""
done
echo "ok"
