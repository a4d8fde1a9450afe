#!/usr/bin/env bash
# Runs MenuScreenBench for the idle frame of the pause menu and of its peer, then each side once
# more under callgrind collecting only inside MeasuredFrame, and prints the instructions per frame
# of each side and their ratio beside the times. Usage: bench/MenuScreenBench.sh [build folder]
# (default: build-bench); CORE pins every run to that core (default 2).
set -euo pipefail
build=${1:-build-bench}
bench="$build/bench/MenuScreenBench"
core=${CORE:-2}
[ -x "$bench" ] || { echo "no $bench: build the tree first" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "valgrind is not installed: no instruction count" >&2; exit 1; }
profile=$(mktemp)
log=$(mktemp)
trap 'rm -f "$profile" "$log"' EXIT

taskset -c "$core" "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | grep '_median'
declare -A per_frame
for side in PauseMenuIdleFrame PlainOverlayIdleFrame; do
  ZQ_MENU_BENCH_COUNT=1 taskset -c "$core" valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrame*' \
    --callgrind-out-file="$profile" "$bench" --benchmark_filter="BM_$side\$" --benchmark_min_time=0.2 > /dev/null 2> "$log"
  frames=$(sed -n 's/^frames counted: //p' "$log" | tail -n 1)
  instructions=$(sed -n 's/^summary: //p' "$profile" | tail -n 1)
  [ -n "$frames" ] && [ -n "$instructions" ] || { echo "callgrind gave no count:" >&2; cat "$log" >&2; exit 1; }
  per_frame[$side]=$(awk -v ir="$instructions" -v n="$frames" 'BEGIN { printf "%.0f", ir / n }')
  echo "callgrind: ${per_frame[$side]} instructions per frame of $side ($frames frames counted)"
done
awk -v a="${per_frame[PauseMenuIdleFrame]}" -v b="${per_frame[PlainOverlayIdleFrame]}" 'BEGIN { printf "callgrind ratio: %.2f\n", a / b }'
