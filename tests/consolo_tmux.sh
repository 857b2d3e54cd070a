#!/usr/bin/env bash
# tests/consolo_tmux.sh <Consolo>: runs the console tester in a tmux pane on
# the emulated cockpit and uses it as a person would, typing with send-keys
# and reading the screen with capture-pane. Exit 77 (skipped) without tmux.
set -euo pipefail
consolo=$1
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }

work=$(mktemp -d)
# The server's socket lives in the test's own folder, removed with it.
export TMUX_TMPDIR="$work"
socket="consolo-test-$$"
session=consolo
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A server of our own (its own socket), so a user's tmux is never touched.
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 160 -y 50 \
  "AXO_HID=emulated AXO_DIR='$work/axo' '$consolo'; echo \$? > '$work/exit'; sleep 600"
tmux -L "$socket" set-option -t "$session" history-limit 100000 >/dev/null

screen() { tmux -L "$socket" capture-pane -p -J -S - -t "$session"; }

# Waits up to 20 s for the text to be on the screen (or in its history).
expect() {
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: '$1' did not appear. The screen:"
  screen
  exit 1
}

type_line() { tmux -L "$socket" send-keys -t "$session" -l "$1"; tmux -L "$socket" send-keys -t "$session" Enter; }

expect "AXO USB HID Test Console"
expect "Version 1.0"
# The demo cockpit's panels, in the order the library numbers them.
for panel in "Turbo Master Panel" "Circuit Breaker Panel 3 x 9" "G1000 Audio Panel" \
             "Joystick with Actuator Switches" "Cessna Flap and Throttle Console" "Avionics Stack" \
             "Main Avionics Board"; do
  expect ": $panel"
done
expect "devices have been connected."
board=$(screen | grep -o 'Index *[0-9]*: Main Avionics Board' | head -1 | sed 's/Index *\([0-9]*\):.*/\1/')
listed=$(printf 'Index %2d: Main Avionics Board' "$board")
expect "For help, press 'h'"

type_line "h"
expect "All commands require ENTER to start the processing."

type_line "e"
expect "Turn on Auto Enable."
type_line "f $board"
expect "BEGIN Full Report for $listed"
expect "ENCODER_COM1_COARSE_FREQUENCY: Selector: 0"
expect "***> Main Avionics Board 0xc200 firmware version: Format 1, 2.07"
expect "HID Reports ENABLED for $listed"

type_line "g"
expect "Starting HID Report output."
type_line "j"
expect "Starting Joystick output."
expect "Joystick with Actuator Switches Joystick Data:"
type_line "j"
expect "Joystick output stopped."

type_line "cmd 0 8 0 1 0 128"   # backlight of the switch panel
expect "Sent 8 0 1 0 128 to device 0"
# The Up arrow puts its escape sequence on the line: no command, no help.
tmux -L "$socket" send-keys -t "$session" Up Enter
type_line "l 99"
expect "Index 99 is out of range (0 - "
if screen | grep -qF "Invalid Command"; then echo "FAIL: the Up arrow was taken as a command"; screen; exit 1; fi
type_line "p"
expect "Starting to ping all connected devices."
type_line "p"
expect "Device pinging stopped."
type_line "bogus"
expect "Invalid Command: BOGUS"

type_line "q"
expect "Consolo exiting..."
for _ in $(seq 200); do [ -s "$work/exit" ] && break; sleep 0.1; done
code=$(cat "$work/exit" 2>/dev/null || echo none)
[ "$code" = 0 ] || { echo "FAIL: exit code $code"; screen; exit 1; }
echo "PASS"
