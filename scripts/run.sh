#!/usr/bin/env bash
# Builds the desktop application and starts it with the given arguments, for
# example: scripts/run.sh build/bin/samples/demo.flow --nosplash
# Without a display it runs under a virtual one (xvfb-run -a) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
BUILD_TYPE="${BUILD_TYPE:-Release}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
cmake --build build -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting under a virtual one (xvfb-run -a), nothing will be visible"
  exec xvfb-run -a build/bin/QuillbenchEX "$@"
fi
exec build/bin/QuillbenchEX "$@"
