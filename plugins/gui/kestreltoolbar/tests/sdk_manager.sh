#!/usr/bin/env bash
# Adds an SDK through the SDK manager on a virtual display with the real
# pointer and keyboard: Add is clicked, a name and a folder are typed, Return
# accepts the add dialog and Return the manager; the driver checks that the
# registry and its variable hold the SDK and saves the screenshot.
# Usage: sdk_manager.sh <driver program> <screenshot folder> <on_virtual_display.sh>
# Exit code 77: no virtual display or keyboard tool on this machine (told why).
set -euo pipefail
DRIVER="$1"
mkdir -p "$2"
SHOTS="$(cd "$2" && pwd)"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "sdk_manager: skipped: $tool is not installed"
    exit 77
  fi
done
if [ -z "${QB_ON_VIRTUAL_DISPLAY:-}" ]; then
  exec env QB_ON_VIRTUAL_DISPLAY=1 "$3" "$0" "$@"
fi

WORK="$(mktemp -d)"
trap '[ -z "${PID:-}" ] || kill "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=xcb
mkdir -p "$WORK/my sdk"
cd "$WORK"

fail() {
  echo "sdk_manager: $*" >&2
  sed 's/^/  driver: /' "$WORK/out.txt" "$WORK/err.txt" >&2 || true
  exit 1
}

# Waits for the driver's line starting with $1 and prints it.
wait_for() {
  for _ in $(seq 600); do
    grep -q "^$1 " "$WORK/out.txt" && { grep "^$1 " "$WORK/out.txt"; return; }
    kill -0 "$PID" 2>/dev/null || fail "the driver ended before '$1'"
    sleep 0.1
  done
  fail "the driver never said '$1'"
}

# Without a window manager keys go to the window given the input focus.
focus() {
  local wid
  wid="$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)"
  xdotool windowfocus --sync "$wid"
  sleep 0.3
}

"$DRIVER" "$SHOTS/sdk-manager.png" >"$WORK/out.txt" 2>"$WORK/err.txt" &
PID=$!
read -r _ X Y < <(wait_for add)
xdotool mousemove "$X" "$Y" click 1
focus "Add SDK"
xdotool type --delay 30 "Vendor SDK"
xdotool key Tab
xdotool type --delay 30 "$WORK/my sdk"
xdotool key Return

read -r _ X Y < <(wait_for added)
focus "SDK Manager"
xdotool mousemove "$X" "$Y" click 1
sleep 0.3
xdotool key Return

code=0
wait "$PID" || code=$?
PID=""
[ "$code" = 0 ] || fail "the driver ended with $code"
grep -q "^registered Vendor SDK $WORK/my sdk\$" "$WORK/out.txt" || fail "the SDK was not registered"
[ -s "$SHOTS/sdk-manager.png" ] || fail "no screenshot"
echo "sdk_manager: passed"
