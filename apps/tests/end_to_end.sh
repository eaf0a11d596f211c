#!/usr/bin/env bash
# Drives the real executables on a virtual display as a user would, with
# fresh user folders, and leaves screenshots of what it saw.
# Usage: end_to_end.sh <application folder> <screenshot folder> welcome|sample|player|wave|readme|property|trust|slideshow|onstart
# Exit code 77: the step cannot run in this build (told why).
# File arguments are given relative to the folder the program is started
# from, which is never the application folder: the programs move their
# working directory there, and the path must still be the caller's.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
mkdir -p "$2"
SHOTS="$(cd "$2" && pwd)"
STEP="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${QB_ON_VIRTUAL_DISPLAY:-}" ]; then
  exec env QB_ON_VIRTUAL_DISPLAY=1 "$(dirname "$0")/on_virtual_display.sh" "$0" "$@"
fi

WORK="$(mktemp -d)"
trap '[ -z "${PID:-}" ] || kill "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
unset QT_QPA_PLATFORM
mkdir -p "$HOME" "$SHOTS" "$WORK/mine"
# Only the caller's folder has mine/demo.flow.
cp "$BIN/samples/demo.flow" "$WORK/mine/demo.flow"
# Both folders have samples/demo.flow; the caller's is another project, whose
# first slide is "Mine".
mkdir -p "$WORK/samples"
sed 's/<Slide name="Intro">/<Slide name="Mine">/' "$BIN/samples/demo.flow" >"$WORK/samples/demo.flow"
cd "$WORK"

fail() { echo "end_to_end: $*" >&2; import -window root "$SHOTS/failure.png" || true; sed 's/^/  stderr: /' "$WORK/err.txt" >&2 || true; exit 1; }

start() {
  "$@" >"$WORK/out.txt" 2>"$WORK/err.txt" &
  PID=$!
}

# The one visible window of the program, focused; fails when there are more.
WINDOW=""
only_window() {
  local ids=""
  for _ in $(seq 300); do
    kill -0 "$PID" 2>/dev/null || fail "the program ended early"
    ids="$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null || true)"
    [ -n "$ids" ] && break
    sleep 0.1
  done
  [ -n "$ids" ] || fail "no window showed"
  sleep 1 # let it settle: a box showing now would be a second window
  ids="$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null || true)"
  [ "$(echo "$ids" | wc -l)" = 1 ] || fail "$1: more than one window: $ids"
  WINDOW="$ids"
  xdotool windowfocus --sync "$WINDOW"
}

shot() { import -window root "$SHOTS/$1"; }

# Waits for a line of the program's standard output that starts with $1;
# prints it.
output_line() {
  for _ in $(seq 300); do
    grep -q "^$1" "$WORK/out.txt" && break
    kill -0 "$PID" 2>/dev/null || fail "the program ended before \"$1\""
    sleep 0.1
  done
  grep -m 1 "^$1" "$WORK/out.txt" || fail "no \"$1\" line"
}

# Waits for a visible window of the program other than $1; prints its id.
other_window() {
  local ids=""
  for _ in $(seq 300); do
    kill -0 "$PID" 2>/dev/null || fail "the program ended early"
    ids="$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | grep -v "^$1\$" || true)"
    [ -n "$ids" ] && break
    sleep 0.1
  done
  [ -n "$ids" ] || fail "no second window showed"
  echo "$ids" | head -n 1
}

# The size of a window, "WIDTHxHEIGHT".
size_of() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'
}

# F9 twice: the flows run for a second; only the main window shows meanwhile.
run_a_second() {
  xdotool key F9
  only_window "$1 running"
  sleep 1
  xdotool key F9
  only_window "$1 stopped"
}

# Waits for the program's end and checks its exit code.
ends_with() {
  local code=0
  for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$PID" 2>/dev/null && fail "$1: still running"
  wait "$PID" || code=$?
  PID=""
  [ "$code" = "$2" ] || fail "$1: exit code $code, expected $2"
}

case "$STEP" in
welcome)
# No project: the welcome page.
start "$BIN/QuillbenchEX" --nosplash
only_window "welcome page"
shot welcome.png
xdotool key --clearmodifiers ctrl+q
ends_with "welcome page" 0
;;
sample)
# The sample, run for a second: the debug block traces into the Console dock.
# Starting and stopping show no box: only the main window at each check.
start "$BIN/QuillbenchEX" mine/demo.flow --nosplash
only_window "sample opened"
xdotool key F9
only_window "sample running"
sleep 1
shot main-window.png
xdotool key F9
only_window "sample stopped"
xdotool key --clearmodifiers ctrl+q
ends_with "sample" 0
;;
property)
# The sample's generator chosen in the flow, its value changed in the
# property dock, the flow run: the debug block traces the new value into the
# Console dock; saved and opened again, the value is kept. The program is
# the application with an observer that tells where the generator and the
# value field are and what the Console dock shows. The copy of the sample holds
# a starting script: trusted on the command line, so no trust bar moves the view.
start "$BIN/BenchPropertyDockDriver" mine/demo.flow --nosplash --trust
only_window "sample opened"
read -r _ X Y < <(output_line "select ")
xdotool mousemove "$X" "$Y" click 1
read -r _ X Y < <(output_line "edit ")
xdotool mousemove "$X" "$Y" click 1
xdotool key ctrl+a
xdotool type 77
xdotool key Return
output_line "value 77" >/dev/null
shot property-dock.png
run_a_second "edited sample"
output_line "console .*data input is available: 77" >/dev/null
xdotool key --clearmodifiers ctrl+s
for _ in $(seq 100); do
  grep -q 'name="value" value="77"' mine/demo.flow && break
  sleep 0.1
done
grep -q 'name="value" value="77"' mine/demo.flow ||
  fail "the saved sample does not hold 77: $(grep 'name="value"' mine/demo.flow)"
only_window "sample saved"
xdotool key --clearmodifiers ctrl+q
ends_with "edited sample" 0
start "$BIN/BenchPropertyDockDriver" mine/demo.flow --nosplash --trust
only_window "saved sample opened"
output_line "value 77" >/dev/null
run_a_second "saved sample"
output_line "console .*data input is available: 77" >/dev/null
xdotool key --clearmodifiers ctrl+q
ends_with "saved sample" 0
;;
player)
# The player, closed as a window manager closes it. The copy of the sample is
# a project from elsewhere with a starting script: trusted on the command line.
start "$BIN/QuillbenchPlayerEX" mine/demo.flow --nosplash --trust
only_window "player"
shot player.png
python3 "$HERE/close_window.py" "$WINDOW"
ends_with "player" 0
[ ! -e mine/error.log ] || fail "the player logged script errors: $(cat mine/error.log)"
# The caller's samples/demo.flow wins over the application folder's: only
# the caller's has the slide "Mine", and a missing slide ends with 1.
start "$BIN/QuillbenchPlayerEX" samples/demo.flow --nosplash --slide Mine --trust
only_window "player of the caller's project"
python3 "$HERE/close_window.py" "$WINDOW"
ends_with "player of the caller's project" 0
;;
wave)
# The sample as shipped, played from its slide "Wave": its starting script
# starts the flow, and the plot fed through the shared pin draws the
# filtered sine; no script error, no box.
start "$BIN/QuillbenchPlayerEX" "$BIN/samples/demo.flow" --nosplash --slide Wave
only_window "player on the slide Wave"
sleep 3
only_window "player running the sample"
shot player-wave.png
python3 "$HERE/close_window.py" "$WINDOW"
ends_with "player on the slide Wave" 0
[ ! -e "$BIN/samples/error.log" ] || fail "the sample logged script errors: $(cat "$BIN/samples/error.log")"
;;
trust)
# A project received from elsewhere, in a folder of its own, whose exported
# script prints a line: it opens under the trust bar and runs nothing; "Trust
# and run" runs it, and its line reaches the Console dock.
mkdir -p received
cat >received/project.flow <<'FLOW'
<?xml version="1.0" encoding="UTF-8"?>
<Project format="3.0.0">
	<Property name="Title" value="Received"/>
	<Property name="Exported Script" value="print('hello from the received project')"/>
	<FilterManager name="Main"/>
	<Slides><Slide name="Intro"><Property name="title" value="Intro"/></Slide></Slides>
</Project>
FLOW
start "$BIN/BenchPropertyDockDriver" received/project.flow --nosplash
only_window "received project"
output_line "trust " >/dev/null
sleep 1 # time enough for a script that would run on its own, and for the layout
read -r _ X Y < <(grep "^trust " "$WORK/out.txt" | tail -1)
! grep -q "^console .*hello from the received project" "$WORK/out.txt" ||
  fail "the received project's script ran before it was trusted"
shot project-trust.png
xdotool mousemove "$X" "$Y" click 1
output_line "console .*hello from the received project" >/dev/null
only_window "trusted project"
shot project-trusted.png
xdotool key --clearmodifiers ctrl+q
ends_with "trusted project" 0
;;
slideshow)
# A new empty project (Ctrl+N) shows its slides in a window (F5), not full
# screen, with its buttons; closing it leaves the editor as it was. (F11 in
# and out of full screen needs a window manager: the slide viewer's tests
# show it.)
# The project open before is shown full screen without buttons; the new one
# does not take that over.
sed -e 's/name="SlideState" value="0"/name="SlideState" value="2"/' \
    -e 's/name="SlideButtons" value="1"/name="SlideButtons" value="0"/' mine/demo.flow >mine/full.flow
start "$BIN/QuillbenchEX" mine/full.flow --nosplash --trust
only_window "full-screen project"
xdotool key --clearmodifiers ctrl+n
only_window "new empty project"
MAIN="$WINDOW"
SCREEN="$(xdotool getdisplaygeometry | tr ' ' x)"
xdotool key F5
SLIDES="$(other_window "$MAIN")"
sleep 1
[ "$(size_of "$SLIDES")" != "$SCREEN" ] || fail "the new project's slide show is full screen"
shot slideshow-window.png
python3 "$HERE/close_window.py" "$SLIDES"
only_window "back in the editor"
[ "$WINDOW" = "$MAIN" ] || fail "the editor is not the window left"
xdotool key --clearmodifiers ctrl+q
ends_with "editor after the slide show" 0
;;
onstart)
# The player calls the exported script's onStart when the starting script
# starts the flow, as the editor does on F9; the options may come before
# the file.
mkdir -p callbacks
cat >callbacks/project.flow <<'FLOW'
<?xml version="1.0" encoding="UTF-8"?>
<Project format="3.0.0">
	<Property name="Title" value="Callbacks"/>
	<Property name="Starting Script" value="startFilterManager(&quot;Main&quot;)"/>
	<Property name="Exported Script" value="function onStart() print('onStart marker') end"/>
	<Plugins><Plugin name="Lua" type="Panel" version="3.6.0-dev1"/></Plugins>
	<FilterManager color="#4488cc" minPeriod="30" name="Main"/>
	<Slides><Slide name="Intro"><Property name="title" value="Intro"/></Slide></Slides>
</Project>
FLOW
start "$BIN/QuillbenchPlayerEX" --trust callbacks/project.flow --nosplash
only_window "player of the callbacks project"
for _ in $(seq 100); do
  grep -q "onStart marker" "$WORK/out.txt" "$WORK/err.txt" && break
  sleep 0.1
done
grep -q "onStart marker" "$WORK/out.txt" "$WORK/err.txt" || fail "onStart was not called"
python3 "$HERE/close_window.py" "$WINDOW"
ends_with "player of the callbacks project" 0
;;
readme)
# The README's two commands, as written, from the checkout.
ROOT="$(cd "$HERE/../.." && pwd)"
if [ "$(cd "$ROOT/build/bin" 2>/dev/null && pwd)" != "$BIN" ]; then
  echo "end_to_end: the build folder is not $ROOT/build; the README's commands name that one"
  exit 77
fi
cd "$ROOT"
start build/bin/QuillbenchPlayerEX build/bin/samples/demo.flow --nosplash
only_window "README: the player"
python3 "$HERE/close_window.py" "$WINDOW"
ends_with "README: the player" 0
# run.sh configures and builds first (nothing left to do here), then starts
# the application; the build type is the one of this build.
start env BUILD_TYPE="${QB_BUILD_TYPE:-Release}" scripts/run.sh build/bin/samples/demo.flow --nosplash
only_window "README: the sample"
shot readme-sample.png
xdotool key --clearmodifiers ctrl+q
ends_with "README: the sample" 0
;;
*)
  echo "end_to_end: unknown step $STEP" >&2
  exit 2
  ;;
esac
echo "end_to_end: $STEP passed"
