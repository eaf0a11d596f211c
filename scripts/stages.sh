# shellcheck shell=bash
# Where a CI run spends its time: sourced by .ci/run and scripts/test.sh.
#   stage <name> <command...>        runs one stage and records its times
#   build_stage <name> <command...>  the same for a build, counting the
#                                    compile units it built
# Each stage records its wall time, the CPU time (user + system) of every
# process it started, and for a build the compile units ninja built (cache
# hits included) with the compiler cache's hits and misses; the table is
# printed at the end of the log, also when a stage fails. A script run from
# another (scripts/test.sh from .ci/run) adds its stages to the caller's table.

if [ -z "${QB_STAGE_LOG:-}" ]; then
  QB_STAGE_LOG="$(mktemp)"
  export QB_STAGE_LOG
  trap '_stage_summary; rm -f "$QB_STAGE_LOG"' EXIT
fi

# Sets _stage_cpu to the CPU seconds (user + system) of this shell's finished
# children so far. Never call it in a command substitution: `times` there
# counts the substitution's own children.
_stage_children_cpu() {
  local file
  file="$(mktemp)"
  times > "$file"
  _stage_cpu="$(awk 'NR == 2 {
                       for (i = 1; i <= 2; ++i) {
                         split($i, part, "m"); sub("s", "", part[2]); total += part[1] * 60 + part[2]
                       }
                       printf "%.1f", total
                     }' "$file")"
  rm -f "$file"
}

_stage_ccache() {
  if command -v ccache > /dev/null; then
    ccache --print-stats 2> /dev/null |
      awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { hit += $2 } $1 == "cache_miss" { miss = $2 }
           END { printf "%d %d", hit, miss }'
  else
    printf "0 0"
  fi
}

# _stage_record <name> <start> <cpu at start> [units]
_stage_record() {
  local end
  end="$(date +%s.%N)"
  _stage_children_cpu
  printf '%s\t%s\t%s\t%s\n' "$1" "$(awk -v a="$2" -v b="$end" 'BEGIN { printf "%.1f", b - a }')" \
    "$(awk -v a="$3" -v b="$_stage_cpu" 'BEGIN { printf "%.1f", b - a }')" "${4:-}" >> "$QB_STAGE_LOG"
}

stage() {
  local name="$1" start cpu status=0
  shift
  start="$(date +%s.%N)"
  _stage_children_cpu
  cpu="$_stage_cpu"
  "$@" || status=$?
  _stage_record "$name" "$start" "$cpu"
  return "$status"
}

build_stage() {
  local name="$1" start cpu log cache_before cache_after units status=0
  shift
  log="$(mktemp)"
  cache_before="$(_stage_ccache)"
  start="$(date +%s.%N)"
  _stage_children_cpu
  cpu="$_stage_cpu"
  "$@" 2>&1 | tee "$log" || status=$?
  cache_after="$(_stage_ccache)"
  units="$(grep -c 'Building C\(XX\)\? object' "$log" || true)"
  units="$units $(awk -v b="$cache_before" -v a="$cache_after" 'BEGIN {
                    split(b, x, " "); split(a, y, " ")
                    printf "(ccache: %d hits, %d misses)", y[1] - x[1], y[2] - x[2] }')"
  _stage_record "$name" "$start" "$cpu" "$units"
  rm -f "$log"
  return "$status"
}

_stage_summary() {
  [ -s "$QB_STAGE_LOG" ] || return 0
  echo
  echo "== Time per stage (wall, and CPU = user + system; minutes:seconds) =="
  printf '%-24s %9s %9s\n' stage wall CPU
  awk -F '\t' '
    function clock(s) { return sprintf("%d:%02d", int(s / 60), int(s % 60)) }
    { line = sprintf("%-24s %9s %9s", $1, clock($2), clock($3))
      print ($4 == "" ? line : line "   compile units: " $4)
      wall += $2; cpu += $3 }
    END { printf "%-24s %9s %9s\n", "total", clock(wall), clock(cpu) }
  ' "$QB_STAGE_LOG"
}
