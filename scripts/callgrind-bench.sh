#!/usr/bin/env bash
# Instructions per iteration of one Google Benchmark, counted by callgrind: a figure that does not
# depend on the machine's load. Only each run's timed loop is counted (zeroed where it starts, dumped
# where it ends), so scene set-up is left out; the last (longest) run gives the figure.
# Usage: scripts/callgrind-bench.sh <benchmark program> <filter> [out dir]   (valgrind: apt-get install valgrind)
set -euo pipefail
program=$1
filter=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
export ATOMROOM_SEED=${ATOMROOM_SEED:-12345} # the same atoms every time
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    --zero-before='benchmark::State::StartKeepRunning*' \
    --dump-before='benchmark::State::FinishKeepRunning*' \
    "$program" --benchmark_filter="$filter" >"$out/benchmark.txt" 2>"$out/valgrind.txt"
iterations=$(awk '/^BM_/ { n = $6 } END { print n }' "$out/benchmark.txt") # name, time, unit, CPU, unit, iterations
last=$(ls "$out"/callgrind.out.* | sort -t. -k3 -n | tail -1)
total=$(awk '/^(summary|totals):/ { print $2; exit }' "$last")
echo "$filter: $((total / iterations)) instructions per iteration ($iterations iterations; $out)"
