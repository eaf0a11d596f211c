#!/usr/bin/env bash
# The firmware tool bar in the application on a virtual display, as a user
# sees it: a project demo with a KXTEST device block, a fake firmware kit and
# a fake sysfs tree with one FTDI adapter. The tool bar shows the device and
# the port; the block's "DeviceSdkName" typed into the property dock moves
# the SDK button. F9 runs the device's flow (the device connects) and
# Ctrl+Shift+I shows its information; stopped, the same keys warn. The
# device type switched to KXTESTB migrates the project to demo-kxtestb and
# names the block type KXTESTB lacks. Started again with a KX51xx chip and a
# custom sensor flow, Ctrl+Shift+C opens the build configuration, which
# lists the flow; once it is deleted the configuration opens again without
# it (it crashed), and Return builds with the kit's
# stand-in make and size tools, and Flash in the build dialog flashes the
# new image at once. The program is the application with an observer that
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

cat >demo.flow <<'FLOW'
<?xml version="1.0" encoding="UTF-8"?>
<Project format="3.0.0">
	<Property name="Title" value="Device"/>
	<Plugins>
		<Plugin name="KXTEST" type="Filter" version="1.0.0"/>
	</Plugins>
	<FilterManager minPeriod="100" name="Main">
		<Filter name="KXTEST" pluginName="KXTEST" pluginVersion="1.0.0" shortName="KXTEST" type="BlockKXTEST" x="5000" y="5000"/>
		<Filter name="EventSink" pluginName="KXTEST" pluginVersion="1.0.0" shortName="EventSink" type="BlockEventSink" x="5300" y="5000">
			<Input blocking="false" bufferSize="1" bufferType="fifo" name="in"/>
		</Filter>
	</FilterManager>
</Project>
FLOW

fail() {
  echo "kestrel_toolbar: $*" >&2
  import -window root "$SHOTS/kestrel-toolbar-failure.png" || true
  sed 's/^/  program: /' "$WORK/out.txt" "$WORK/err.txt" >&2 || true
  exit 1
}

# Waits for a line of the program's standard output, after the last one a
# wait took, that starts with $1 (a grep pattern); prints it. Each wait goes
# on from there, so that a state told earlier is never taken for a new one.
SEEN=0
output_line() {
  local found=""
  for _ in $(seq 300); do
    found="$(tail -n +"$((SEEN + 1))" "$WORK/out.txt" | grep -n -m 1 "^$1" || true)"
    [ -n "$found" ] && break
    kill -0 "$PID" 2>/dev/null || fail "the program ended before \"$1\""
    sleep 0.1
  done
  [ -n "$found" ] || fail "no \"$1\" line"
  SEEN=$((SEEN + ${found%%:*}))
  echo "${found#*:}"
}

# A position the program tells once: its line wherever it stands.
position() {
  for _ in $(seq 300); do
    grep -q -m 1 "^$1" "$WORK/out.txt" && break
    kill -0 "$PID" 2>/dev/null || fail "the program ended before \"$1\""
    sleep 0.1
  done
  grep -m 1 "^$1" "$WORK/out.txt" || fail "no \"$1\" line"
}

"$BIN/BenchKestrelToolbarDriver" demo.flow --nosplash --plugin-dir "$PLUGINS" \
  >"$WORK/out.txt" 2>"$WORK/err.txt" &
PID=$!

# The device and the FTDI port, the kit's own SDK.
output_line "toolbar KXTEST|/dev/ttyUSB0|Default" >/dev/null
wid="$(xdotool search --sync --onlyvisible --pid "$PID" | head -n 1)"
xdotool windowfocus --sync "$wid"

# The block chosen, its SDK typed into the property dock.
read -r _ X Y < <(position "select ")
xdotool mousemove "$X" "$Y" click 1
read -r _ X Y < <(position "edit ")
xdotool mousemove "$X" "$Y" click 1
xdotool key ctrl+a
xdotool type --delay 20 "$WORK/kit/devices/kxtest/2.0.0"
xdotool key Return
output_line "toolbar KXTEST|/dev/ttyUSB0|$WORK/kit/devices/kxtest/2.0.0" >/dev/null
sleep 0.5
import -window root "$SHOTS/kestrel-toolbar.png"

# Focus back on the main window: the keys are the window's shortcuts.
modal_is() { output_line "modal $1" >/dev/null; }
xdotool windowfocus --sync "$wid"
xdotool key F9
output_line "connected 1" >/dev/null
xdotool key --clearmodifiers ctrl+shift+i
modal_is "QDialog|Device information"
sleep 0.5
import -window root "$SHOTS/device-info.png"
xdotool key Escape
modal_is "-"
xdotool windowfocus --sync "$wid"
xdotool key F9
output_line "connected 0" >/dev/null
xdotool key --clearmodifiers ctrl+shift+i
modal_is "QMessageBox|Device information"
xdotool key Return
modal_is "-"

# The device type switched: the question answered, the save offer declined.
read -r _ X Y < <(position "devicetype ")
xdotool mousemove "$X" "$Y" click 1
read -r _ _ X Y < <(position "entry KXTESTB ")
xdotool mousemove "$X" "$Y" click 1
modal_is "QMessageBox|Device update"
xdotool key Return
modal_is "QMessageBox|Save project"
xdotool key --clearmodifiers alt+n
modal_is "Bench::ParsingErrorDialog|"
output_line "error .*'EventSink'" >/dev/null
grep -q "^title .*demo-kxtestb" "$WORK/out.txt" || fail "the window title does not name demo-kxtestb"
sleep 0.5
import -window root "$SHOTS/device-switch.png"
xdotool key Return
modal_is "-"

# Quit: the migrated project is new and modified, the save offer declined.
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+q
modal_is "QMessageBox|Save project"
xdotool key --clearmodifiers alt+n
code=0
for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID" 2>/dev/null && fail "the program did not end"
wait "$PID" || code=$?
PID=""
[ "$code" = 0 ] || fail "the program ended with $code"

# A custom firmware built and flashed, the device's generator reporting a
# KX51xx chip: the kit's SDK for it with its option file, its templates and
# stand-in make (writing the image) and size tools.
SDK="$WORK/kit/devices/kx5199/1.0.0"
mkdir -p "$SDK/bin" "$SDK/config" "$SDK/sources" "$SDK/tools" "$WORK/kit/toolchain/linaro/bin"
printf 'default' >"$SDK/bin/default.bin"
cat >"$SDK/kitSensorConfig.properties" <<'OPTIONS'
version = 1
sensor.acc.type.definition = CFG_ACC
sensor.acc.values = OFF;ON
sensor.acc.name = Accelerometer
sensor.acc.visible = true
sensor.gyro.values = OFF;LOW;HIGH
sensor.gyro.name = Gyroscope
sensor.gyro.visible = true
sensor.fusion.values = OFF;ON
sensor.fusion.name = Sensor fusion
sensor.fusion.depends = gyro
sensor.fusion.visible = true
fw.LOG.type.definition = CFG_LOG
fw.LOG.name = Debug log
fw.LOG.values = 0;1
fw.LOG.values.false = 0
fw.RATE.type.definition = CFG_RATE
fw.RATE.name = Output rate
fw.RATE.values = 10;50;100
fw.RATE.values.default = 50
OPTIONS
printf '#define DEEPSLEEP @KX51XX_CFG_DEEPSLEEP@\n' >"$SDK/sources/Kx51xxFwConfig.h.in"
printf '#define ACC @CFG_ACC@\n' >"$SDK/sources/Kx51xxSensorConfig.h.in"
printf 'all: bin/@OUTPUTNAME@.elf\n@TARGETS_FILES@' >"$SDK/config/Makefile.in"
printf 'bin/@OBJECTFILENAME@: @SOURCEFILE@\n' >"$SDK/config/Makefile_target.in"
cat >"$SDK/tools/make" <<'MAKE'
#!/bin/sh
mkdir -p bin && printf 'image' >bin/demo.tmp && printf 'image' >bin/demo.bin
echo "make: built bin/demo.bin"
MAKE
cat >"$WORK/kit/toolchain/linaro/bin/arm-none-eabi-size" <<'SIZE'
#!/bin/sh
echo "   text    data     bss     dec     hex filename"
echo "  40000     500    2000   42500    a604 $1"
SIZE
chmod +x "$SDK/tools/make" "$WORK/kit/toolchain/linaro/bin/arm-none-eabi-size"

# The project has a custom sensor flow, deleted between two openings of the
# build configuration: the second lists what is left.
sed -i 's|^\t</FilterManager>|\t\t<EmbeddableGroup name="Custom" x="5000" y="5300"/>\n&|' demo.flow
grep -q '<EmbeddableGroup name="Custom"' demo.flow || fail "no custom sensor flow in demo.flow"

: >"$WORK/out.txt"
SEEN=0
KXTEST_DEVICE=kx5199 "$BIN/BenchKestrelToolbarDriver" demo.flow --nosplash --plugin-dir "$PLUGINS" \
  >"$WORK/out.txt" 2>"$WORK/err.txt" &
PID=$!
output_line "toolbar KXTEST|" >/dev/null
wid="$(xdotool search --sync --onlyvisible --pid "$PID" | head -n 1)"
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+shift+c
# The project comes from elsewhere: its build asks first, though it holds no code.
modal_is "QMessageBox|Project trust"
read -r _ X Y < <(output_line "trust ")
sleep 0.5
import -window root "$SHOTS/firmware-trust.png"
xdotool mousemove "$X" "$Y" click 1
modal_is "Bench::BuildConfigDialog|Build and flash"
output_line "candidates Custom$" >/dev/null
xdotool key Escape
modal_is "-"
read -r _ X Y < <(position "group ")
xdotool mousemove "$X" "$Y" click 1
xdotool key Delete
output_line "groups 0" >/dev/null
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+shift+c
modal_is "Bench::BuildConfigDialog|Build and flash"
output_line "candidates $" >/dev/null
sleep 0.5
import -window root "$SHOTS/build-config-dialog.png"
xdotool key Return
modal_is "Bench::BuildDialog|Build and flash"
output_line "status Bench::BuildDialog Success" >/dev/null
sleep 0.5
import -window root "$SHOTS/build-dialog.png"
read -r _ _ X Y < <(output_line "flash Bench::BuildDialog ")
xdotool mousemove "$X" "$Y" click 1
modal_is "Bench::FlashDialog|Flash"
output_line "status Bench::FlashDialog Success" >/dev/null
sleep 0.5
import -window root "$SHOTS/flash-dialog.png"
xdotool key Escape
modal_is "-"
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+q
modal_is "QMessageBox|Save project"
xdotool key --clearmodifiers alt+n
for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID" 2>/dev/null && fail "the program did not end after the build"
wait "$PID" || code=$?
PID=""
[ "$code" = 0 ] || fail "the program ended with $code after the build"
echo "kestrel_toolbar: passed"
