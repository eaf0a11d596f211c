#!/usr/bin/env bash
# Drags a block type from the pool onto the flow with the real pointer on a
# virtual display, so that the views' drag settings and the window system's
# drag take part: the driver program shows the application's first run and
# tells where to drag from and to, xdotool drags, the driver checks the drop
# and saves the screenshot.
# Usage: pool_drop.sh <driver program> <screenshot folder>
# Exit code 77: no virtual display or pointer tool on this machine (told why).
set -euo pipefail
DRIVER="$1"
mkdir -p "$2"
SHOTS="$(cd "$2" && pwd)"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "pool_drop: skipped: $tool is not installed"
    exit 77
  fi
done
if [ -z "${QB_ON_VIRTUAL_DISPLAY:-}" ]; then
  exec env QB_ON_VIRTUAL_DISPLAY=1 "$(dirname "$0")/on_virtual_display.sh" "$0" "$@"
fi

WORK="$(mktemp -d)"
trap '[ -z "${PID:-}" ] || kill "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
cd "$WORK"

fail() {
  echo "pool_drop: $*" >&2
  sed 's/^/  driver: /' "$WORK/out.txt" "$WORK/err.txt" >&2 || true
  exit 1
}

"$DRIVER" "$SHOTS/pool-drop.png" >"$WORK/out.txt" 2>"$WORK/err.txt" &
PID=$!
for _ in $(seq 600); do
  grep -q '^drag ' "$WORK/out.txt" && break
  kill -0 "$PID" 2>/dev/null || fail "the driver ended before the drag"
  sleep 0.1
done
grep -q '^drag ' "$WORK/out.txt" || fail "the driver never told where to drag"
read -r _ X1 Y1 X2 Y2 < <(grep '^drag ' "$WORK/out.txt")

# Press on the row, go past the drag distance, then on to the view in steps:
# the window system's drag follows the pointer's motion.
xdotool mousemove "$X1" "$Y1"
sleep 0.3
xdotool mousedown 1
sleep 0.2
xdotool mousemove "$((X1 + 8))" "$((Y1 + 8))"
sleep 0.5
for i in $(seq 1 12); do
  xdotool mousemove "$((X1 + (X2 - X1) * i / 12))" "$((Y1 + (Y2 - Y1) * i / 12))"
  sleep 0.1
done
sleep 0.5
xdotool mouseup 1

code=0
wait "$PID" || code=$?
PID=""
[ "$code" = 0 ] || fail "the driver ended with $code"
grep -q '^dropped ' "$WORK/out.txt" || fail "the driver saw no drop"
[ -s "$SHOTS/pool-drop.png" ] || fail "no screenshot"
echo "pool_drop: passed"
