#!/usr/bin/env bash
# Runs PoReaderBench and times `msgfmt -c` on the same 20,000-entry catalog, so both throughputs
# stand side by side. Usage: bench/PoReaderBench.sh [build folder] (default: build).
set -euo pipefail
build=${1:-build}
bench="$build/bench/PoReaderBench"
[ -x "$bench" ] || { echo "no $bench: build the tree first" >&2; exit 1; }
catalog=$(mktemp --suffix=.po)
trap 'rm -f "$catalog"' EXIT

ZQ_PO_CATALOG_OUT="$catalog" "$bench" --benchmark_counters_tabular=true

if ! command -v msgfmt > /dev/null; then
  echo "msgfmt is not installed: no comparison" >&2
  exit 0
fi
runs=10
bytes=$(stat -c %s "$catalog")
start=$(date +%s%N)
for _ in $(seq "$runs"); do
  msgfmt -c -o /dev/null "$catalog"
done
end=$(date +%s%N)
awk -v b="$bytes" -v n="$runs" -v ns="$((end - start))" 'BEGIN {
  s = ns / 1e9 / n
  printf "msgfmt -c: %.2f ms per run, %.1fM/s (MiB, as the benchmark counts) on %d bytes\n", s * 1e3, b / s / 1048576, b
}'
