#!/usr/bin/env bash
# Builds the desktop application and starts it with the given arguments, for
# example: scripts/run.sh build/bin/samples/demo.flow --nosplash
# Without a display it runs under a virtual one (xvfb-run -a) and says so.
set -euo pipefail
# The caller's folder stays the working directory: file arguments are
# relative to it.
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
BUILD_TYPE="${BUILD_TYPE:-Release}"

cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
cmake --build "$ROOT/build" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting under a virtual one (xvfb-run -a), nothing will be visible"
  exec xvfb-run -a "$ROOT/build/bin/QuillbenchEX" "$@"
fi
exec "$ROOT/build/bin/QuillbenchEX" "$@"
