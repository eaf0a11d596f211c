#!/usr/bin/env bash
# Builds everything and runs every test; then builds the engine and its tests
# a second time under ThreadSanitizer and runs those; then builds the fuzz
# targets with clang and runs each for a short while. Exits non-zero on any
# failure, race report or fuzz finding. SKIP_TSAN=1 and SKIP_FUZZ=1 leave out
# the last two stages.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS="$(nproc)"
# Compile commands name absolute paths; relative to the checkout, a fresh clone
# in another folder still hits the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Release (-O2, no debug info) keeps a cold build short; BUILD_TYPE=RelWithDebInfo
# gives debuggable binaries.
BUILD_TYPE="${BUILD_TYPE:-Release}"

# The Cortex-M4 tests are installed by install-deps.sh: their absence is an error here.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DQB_REQUIRE_M4=ON
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS")

if [ "${SKIP_TSAN:-0}" != "1" ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_TSAN=ON
  cmake --build build-tsan -j "$JOBS"
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
  (cd build-tsan && ctest --output-on-failure -j "$JOBS")
fi

if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  cmake --build build-fuzz -j "$JOBS"
  scripts/fuzz.sh 30
fi
