#!/usr/bin/env bash
# Runs the fuzz targets of the fuzz build (see README), a few at a time.
#   scripts/fuzz.sh [seconds per target] [target...]
# Each target starts from its committed seeds (fuzz/corpus/<target>) and keeps
# what it finds interesting in build-fuzz/corpus/<target>, so longer runs pick
# up where the last one stopped. A crash, leak, failed check or an input that
# runs longer than FUZZ_TIMEOUT seconds (10; more on a crowded machine, where a
# niced run can stall that long) fails the script; the input is kept in
# build-fuzz/findings/ beside the target's log.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-30}"
shift || true
BUILD="${FUZZ_BUILD:-build-fuzz}"
PARALLEL="${FUZZ_JOBS:-2}"
TIMEOUT="${FUZZ_TIMEOUT:-10}"
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(FlowFileFuzzer XmlDeserializerFuzzer PropertyTextFormFuzzer DescriptorParserFuzzer
           ComponentVersionFuzzer ExpressionParserFuzzer SensorFileReaderFuzzer BinaryFormatFuzzer
           MatrixTextFuzzer JsonDocumentFuzzer CommandLineFuzzer ProjectReaderFuzzer
           PluginListFuzzer HublinePollFuzzer Kx5130MirrorFuzzer SdkPropertiesFuzzer
           RecordFileReaderFuzzer ElfDependenciesFuzzer)
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$BUILD/findings"

run_target() {
  local target="$1"
  local options=()
  # A target's dictionary (fuzz/<target>.dict) gives the mutator its format's names.
  if [ -f "fuzz/$target.dict" ]; then
    options+=(-dict="fuzz/$target.dict")
  fi
  mkdir -p "$BUILD/corpus/$target"
  "$BUILD/bin/$target" "$BUILD/corpus/$target" "fuzz/corpus/$target" "${options[@]}" \
    -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$target-" >"$BUILD/findings/$target.log" 2>&1
}

failed=()
for ((first = 0; first < ${#TARGETS[@]}; first += PARALLEL)); do
  batch=("${TARGETS[@]:first:PARALLEL}")
  pids=()
  for target in "${batch[@]}"; do
    run_target "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    target="${batch[$i]}"
    if wait "${pids[$i]}"; then
      echo "fuzz: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
        "$BUILD/findings/$target.log" | grep -o '[0-9]*$') runs in ${SECONDS_EACH} s, nothing found"
    else
      echo "fuzz: $target FAILED; the end of $BUILD/findings/$target.log:"
      tail -n 40 "$BUILD/findings/$target.log"
      failed+=("$target")
    fi
  done
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}"
  exit 1
fi
