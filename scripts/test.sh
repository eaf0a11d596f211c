#!/usr/bin/env bash
# Builds everything and runs every test; then builds the AddressSanitizer
# copies of the Lua modules in the same tree and runs their handle tests; then
# builds the engine and its tests a second time under ThreadSanitizer and runs
# those; then builds the fuzz targets with clang and runs each for a short
# while. Exits non-zero on any failure, sanitizer report or fuzz finding.
# SKIP_ASAN=1, SKIP_TSAN=1 and SKIP_FUZZ=1 leave out the last three stages.
# The log ends with the wall and CPU time of each stage (scripts/stages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh

JOBS="$(nproc)"

# Temporary names are made of a process id and a counter, and ids come round
# again: what an earlier run left in the shared temporary folder would meet a
# later test under its own name. Each test stage gets a folder of its own.
run_tests() {
  local folder="$1" temporary status=0
  shift
  temporary="$(mktemp -d)"
  (cd "$folder" && TMPDIR="$temporary" ctest "$@") || status=$?
  rm -rf "$temporary"
  return "$status"
}
# Compile commands name absolute paths; relative to the checkout, a fresh clone
# in another folder still hits the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# The sanitizer and fuzz builds carry line tables, which would make ccache key
# every object on its build folder: a fresh clone would then rebuild them all.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Release (-O2, no debug info) keeps a cold build short; BUILD_TYPE=RelWithDebInfo
# gives debuggable binaries.
BUILD_TYPE="${BUILD_TYPE:-Release}"

# The Cortex-M4 tests are installed by install-deps.sh: their absence is an error here.
# The sanitizer copies of the Lua modules stay out of the main build and its tests.
stage configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DQB_REQUIRE_M4=ON \
  -DQB_ASAN_BINDINGS=OFF
build_stage build cmake --build build -j "$JOBS"
stage tests run_tests build --output-on-failure -j "$JOBS"

if [ "${SKIP_ASAN:-0}" != "1" ]; then
  # Only what the option adds is built; the rest of the tree is up to date.
  stage asan-configure cmake -S . -B build -DQB_ASAN_BINDINGS=ON
  build_stage asan-build cmake --build build -j "$JOBS"
  stage asan-tests run_tests build --output-on-failure -j "$JOBS" -L asan
fi

if [ "${SKIP_TSAN:-0}" != "1" ]; then
  stage tsan-configure cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_TSAN=ON
  build_stage tsan-build cmake --build build-tsan -j "$JOBS"
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
  stage tsan-tests run_tests build-tsan --output-on-failure -j "$JOBS"
fi

if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  stage fuzz-configure cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  build_stage fuzz-build cmake --build build-fuzz -j "$JOBS"
  stage fuzz-runs scripts/fuzz.sh 30
fi
