#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, one after the other, each for a bounded time on its
# own corpus:
#   tests/fuzz/run_fuzzers.sh <fuzz build folder> <run folder> <seconds per target | ci> [target...]
# The run folder is a normal build's build/bin: its content seeds the corpora. With a number of
# seconds each target runs that long on its corpus in <fuzz build folder>/corpus/<target>, which
# grows from run to run. With "ci" each target runs a fixed number of inputs from a fixed random
# seed on a fresh corpus of the seeds alone (in <fuzz build folder>/ci-corpus), so the same
# sources give the same inputs on every machine: a failure there is a fault, never bad luck.
# A finding (crash, hang, leak, sanitizer report) is saved with the target's log in
# <fuzz build folder>/findings/, and the script then ends with status 1.
# Targets run side by side, as many at once as MRVN_FUZZ_JOBS (default 2, CI's cores).
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 <fuzz build folder> <run folder> <seconds per target | ci> [target...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
run=$2
budget=$3
shift 3

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/fuzz/fuzz_*; do
    [ -x "$bin" ] && targets+=("$(basename "$bin")")
  done
fi

# Inputs per target of the CI pass: about ten seconds each on one core of the sanitizer build.
# The floor reader loads a whole floor with its props' meshes per input: its share is a small
# number of inputs and at most a minute.
ci_runs() {
  case "$1" in
    fuzz_bmp | fuzz_tga | fuzz_wav | fuzz_dds) echo 200000 ;;
    fuzz_game_options | fuzz_mesh | fuzz_model_ini | fuzz_progress) echo 100000 ;;
    fuzz_mtl) echo 10000 ;;
    fuzz_cvk | fuzz_skel | fuzz_anm) echo 3000 ;;
    fuzz_ssd) echo 2500 ;;
    fuzz_ogg) echo 1000 ;;
    *) echo 20000 ;;
  esac
}
# Seconds a target of the CI pass may take at most: only a machine far slower than expected
# meets it, and the run count decides otherwise.
ci_seconds() {
  case "$1" in
    fuzz_ssd) echo 60 ;;
    *) echo 120 ;;
  esac
}

if [ "$budget" = ci ]; then
  corpora="$build/ci-corpus"
  rm -rf "$corpora"
else
  corpora="$build/corpus"
fi
"$build/fuzz/mrvn_fuzz_seeds" "$run" "$corpora"

findings="$build/findings"
mkdir -p "$findings"
# The targets' scratch folders go here and are removed at the end, whatever happened. Most
# targets write every input to a file first: in memory that costs next to nothing.
base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
scratch=$(mktemp -d "$base/mrvn-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export MRVN_UNATTENDED=1

# One target's run; its summary line goes to <findings>/<target>.line, and its status is the
# job's.
run_target() {
  local target=$1 log="$findings/$1.log" max_len=65536 limits seconds start result runs corpus
  mkdir -p "$corpora/$target"
  # Vorbis decodes every input to its end: long inputs only slow the search.
  if [ "$target" = fuzz_ogg ]; then max_len=8192; fi
  if [ "$budget" = ci ]; then
    seconds=$(ci_seconds "$target")
    limits=(-seed=1 -runs="$(ci_runs "$target")" -max_total_time="$seconds")
  else
    limits=(-max_total_time="$budget")
    seconds=$budget
  fi
  start=$(date +%s)
  # -timeout: one input taking 10 s is a hang; the outer timeout only guards the run itself.
  if timeout --kill-after=30 $((seconds + 120)) "$build/fuzz/$target" "${limits[@]}" \
      -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$corpora/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FINDING
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(find "$corpora/$target" -type f | wc -l)
  {
    printf '%-22s %-8s %10s executions %6s inputs %4ss\n' "$target" "$result" "${runs:-?}" \
      "$corpus" $(($(date +%s) - start))
    if [ "$result" != ok ]; then
      grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || true
    fi
  } >"$findings/$target.line"
  [ "$result" = ok ]
}

jobs_at_once=${MRVN_FUZZ_JOBS:-2}
status=0
running=0
finish_one() {
  if ! wait -n; then status=1; fi
  running=$((running - 1))
}
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs_at_once" ]; then finish_one; fi
  run_target "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do finish_one; done
for target in "${targets[@]}"; do
  cat "$findings/$target.line"
  rm -f "$findings/$target.line"
done
exit $status
