#!/usr/bin/env bash
# Runs the whole suite of a preset again and again with CTest at twice as many
# jobs as cores while as many busy loops as cores keep every core busy: run it
# before a change to the test fixtures or to anything a test waits on. Stops
# at the first failing run and names its failing tests. Not part of CI.
#
#   scripts/stress.sh [-p PRESET] [-n RUNS]     (defaults: default, 20)
#
# The preset must be built already (cmake --build --preset PRESET).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
runs=20
while getopts "p:n:h" opt; do
  case "$opt" in
    p) preset=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) sed -n '2,9p' "$0"; exit 2 ;;
  esac
done
if ! [[ "$runs" =~ ^[0-9]+$ ]] || ((runs < 1)); then
  echo "stress: the number of runs must be a positive whole number" >&2
  exit 2
fi

cores=$(nproc)
jobs=$((2 * cores))
log_dir=$(mktemp -d "${TMPDIR:-/tmp}/stress.XXXXXX")

busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait "${busy[@]}" 2>/dev/null || true
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < cores; i++)); do
  (exec yes >/dev/null) &
  busy+=($!)
done

echo "stress: preset $preset, $runs runs, ctest -j $jobs beside $cores busy loops; logs in $log_dir"
for ((run = 1; run <= runs; run++)); do
  log="$log_dir/run-$run.log"
  start=$SECONDS
  if ctest --preset "$preset" -j "$jobs" >"$log" 2>&1; then
    echo "stress: run $run/$runs passed in $((SECONDS - start)) s"
  else
    echo "stress: run $run/$runs FAILED after $((SECONDS - start)) s; failing tests:"
    sed -n '/The following tests FAILED:/,$p' "$log" | tail -n +2 | grep -v '^Errors while running' || true
    echo "stress: full output in $log"
    exit 1
  fi
done
echo "stress: $runs of $runs runs passed"
