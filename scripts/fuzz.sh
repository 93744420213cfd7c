#!/usr/bin/env bash
# Long fuzzing runs: builds every target in fuzz/ as a libFuzzer program with AddressSanitizer and
# UndefinedBehaviorSanitizer (every layer instrumented for coverage), runs each for SECONDS on a working
# copy of its seed corpus, and prints executions, coverage and crashes per target.
# Usage: scripts/fuzz.sh [seconds, default 60] [target ...]   (CI replays the seed corpora instead.)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
jobs="${JOBS:-$(nproc)}"

scripts/install-deps.sh
# Clang 16: the first Debian clang that takes structured bindings captured in lambdas (C++20).
CLANG_PACKAGES=(clang-16 libclang-rt-16-dev)
missing=()
for p in "${CLANG_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

build=build/fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DATOMROOM_SANITIZE=address,undefined -DATOMROOM_LIBFUZZER=ON \
  -DATOMROOM_TESTS=OFF -DATOMROOM_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export EGL_PLATFORM=surfaceless SDL_VIDEODRIVER=offscreen
results="$build/results"
mkdir -p "$results"
failed=0
rows=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work" "$results/$t"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  log="$results/$t/log.txt"
  echo "fuzz: $t for ${seconds} s"
  status=0
  "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$results/$t/" "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  line=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' <<<"$line" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$line" | grep -o '[0-9]*' || true)
  corpus=$(find "$work" -type f | wc -l)
  crashes=$(find "$results/$t" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
  if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then crashes="exit $status"; fi
  [ "$crashes" = "0" ] || failed=1
  rows+=("$(printf '%-24s %12s %8s %8s %8s %8s' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$crashes")")
done

printf '\n%-24s %12s %8s %8s %8s %8s\n' target executions cov ft corpus crashes
for r in "${rows[@]}"; do echo "$r"; done
echo "logs and crash inputs: $results/<target>/"
exit $failed
