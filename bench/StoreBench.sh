#!/usr/bin/env bash
# Runs StoreBench for its time per change, then once more under callgrind collecting only inside
# ChangeOnce (one change and every row's state after it), and prints the instruction count per
# change beside the time. Usage: bench/StoreBench.sh [build folder] (default: build-bench).
set -euo pipefail
build=${1:-build-bench}
bench="$build/bench/StoreBench"
[ -x "$bench" ] || { echo "no $bench: build the tree first" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "valgrind is not installed: no instruction count" >&2; exit 1; }
profile=$(mktemp)
log=$(mktemp)
trap 'rm -f "$profile" "$log"' EXIT

timing=$("$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | grep '_median')
ZQ_STORE_BENCH_COUNT=1 valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*ChangeOnce*' \
  --callgrind-out-file="$profile" "$bench" --benchmark_min_time=0.5 > /dev/null 2> "$log"
changes=$(sed -n 's/^changes counted: //p' "$log" | tail -n 1)
instructions=$(sed -n 's/^summary: //p' "$profile" | tail -n 1)
[ -n "$changes" ] && [ -n "$instructions" ] || { echo "callgrind gave no count:" >&2; cat "$log" >&2; exit 1; }
echo "$timing"
awk -v ir="$instructions" -v n="$changes" 'BEGIN {
  printf "callgrind: %.0f instructions per change (%d changes counted)\n", ir / n, n
}'
