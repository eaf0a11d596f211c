#!/usr/bin/env bash
# Runs a command on a virtual display of its own. Xvfb picks a free display
# number itself (-displayfd), so end-to-end steps started side by side never
# race for one as they can with xvfb-run -a, which checks and then starts.
# Usage: on_virtual_display.sh <command> [arguments...]
set -euo pipefail
NUMBER_FILE="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$NUMBER_FILE" 2>/dev/null &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -f "$NUMBER_FILE"' EXIT
for _ in $(seq 200); do
  [ -s "$NUMBER_FILE" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || { echo "on_virtual_display: Xvfb ended before giving a display" >&2; exit 1; }
  sleep 0.1
done
[ -s "$NUMBER_FILE" ] || { echo "on_virtual_display: Xvfb gave no display in 20 s" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$NUMBER_FILE")"
export DISPLAY
# On a crowded machine the display has been seen to refuse the first client:
# wait until it answers.
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$XVFB_PID" 2>/dev/null || { echo "on_virtual_display: Xvfb ended on $DISPLAY" >&2; exit 1; }
  sleep 0.1
done
"$@"
