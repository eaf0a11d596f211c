#!/usr/bin/env bash
# The firmware tool bar in the application on a virtual display, as a user
# sees it: a project with a KXTEST device block, a fake firmware kit and a
# fake sysfs tree with one FTDI adapter. The tool bar shows the device and
# the port; the block's "DeviceSdkName" typed into the property dock moves
# the SDK button. The program is the application with an observer that
# tells what the tool bar shows and where to point.
# Usage: end_to_end.sh <application folder> <test plug-in folder> <screenshot folder> <on_virtual_display.sh>
# Exit code 77: no virtual display or keyboard tool on this machine (told why).
set -euo pipefail
BIN="$(cd "$1" && pwd)"
PLUGINS="$(cd "$2" && pwd)"
mkdir -p "$3"
SHOTS="$(cd "$3" && pwd)"
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "kestrel_toolbar: skipped: $tool is not installed"
    exit 77
  fi
done
if [ -z "${QB_ON_VIRTUAL_DISPLAY:-}" ]; then
  exec env QB_ON_VIRTUAL_DISPLAY=1 "$4" "$0" "$@"
fi

WORK="$(mktemp -d)"
trap '[ -z "${PID:-}" ] || kill "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
unset QT_QPA_PLATFORM
mkdir -p "$HOME"
cd "$WORK"

# The kit: the device's own SDK and one more beside it.
mkdir -p kit/devices/kxtest/1.0.0/bin kit/devices/kxtest/2.0.0
export VLTN_KESTREL_HOME="$WORK/kit"
# One FTDI adapter on ttyUSB0, as the ftdi_sio driver shows it.
USB="sysfs/sys/devices/pci0000:00/usb1/1-2"
mkdir -p "$USB/1-2:1.0/ttyUSB0" sysfs/sys/class/tty/ttyUSB0
echo 0403 >"$USB/idVendor"
echo 6001 >"$USB/idProduct"
echo "FT232R USB UART" >"$USB/product"
ln -s "$WORK/$USB/1-2:1.0/ttyUSB0" sysfs/sys/class/tty/ttyUSB0/device
export QB_SYSFS_ROOT="$WORK/sysfs"

cat >device.flow <<'FLOW'
<?xml version="1.0" encoding="UTF-8"?>
<Project format="3.0.0">
	<Property name="Title" value="Device"/>
	<Plugins>
		<Plugin name="KXTEST" type="Filter" version="1.0.0"/>
	</Plugins>
	<FilterManager minPeriod="100" name="Main">
		<Filter name="KXTEST" pluginName="KXTEST" pluginVersion="1.0.0" shortName="KXTEST" type="BlockKXTEST" x="5000" y="5000"/>
	</FilterManager>
</Project>
FLOW

fail() {
  echo "kestrel_toolbar: $*" >&2
  import -window root "$SHOTS/kestrel-toolbar-failure.png" || true
  sed 's/^/  program: /' "$WORK/out.txt" "$WORK/err.txt" >&2 || true
  exit 1
}

# Waits for a line of the program's standard output that starts with $1;
# prints the last such line.
output_line() {
  for _ in $(seq 300); do
    grep -q "^$1" "$WORK/out.txt" && break
    kill -0 "$PID" 2>/dev/null || fail "the program ended before \"$1\""
    sleep 0.1
  done
  grep "^$1" "$WORK/out.txt" | tail -n 1 || fail "no \"$1\" line"
}

"$BIN/BenchKestrelToolbarDriver" device.flow --nosplash --plugin-dir "$PLUGINS" \
  >"$WORK/out.txt" 2>"$WORK/err.txt" &
PID=$!

# The device and the FTDI port, the kit's own SDK.
output_line "toolbar KXTEST|/dev/ttyUSB0|Default" >/dev/null
wid="$(xdotool search --sync --onlyvisible --pid "$PID" | head -n 1)"
xdotool windowfocus --sync "$wid"

# The block chosen, its SDK typed into the property dock.
read -r _ X Y < <(output_line "select ")
xdotool mousemove "$X" "$Y" click 1
read -r _ X Y < <(output_line "edit ")
xdotool mousemove "$X" "$Y" click 1
xdotool key ctrl+a
xdotool type --delay 20 "$WORK/kit/devices/kxtest/2.0.0"
xdotool key Return
output_line "toolbar KXTEST|/dev/ttyUSB0|$WORK/kit/devices/kxtest/2.0.0" >/dev/null
sleep 0.5
import -window root "$SHOTS/kestrel-toolbar.png"

xdotool key --clearmodifiers ctrl+q
# A modified project: the save offer, declined.
sleep 1
xdotool key --clearmodifiers alt+n 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$PID" 2>/dev/null; then
  kill "$PID"
fi
PID=""
echo "kestrel_toolbar: passed"
