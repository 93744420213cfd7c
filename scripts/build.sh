#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). Usage: scripts/build.sh [preset] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
[ $# -gt 0 ] && shift
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
jobs="${JOBS:-$(nproc)}"
# ATOMROOM_WERROR=1 (CI) makes warnings errors; without it they stay warnings.
werror=OFF
[ "${ATOMROOM_WERROR:-0}" = 1 ] && werror=ON
# ATOMROOM_LIGHT_DEBUG=1 (CI) keeps line tables only, for a faster build.
light=OFF
[ "${ATOMROOM_LIGHT_DEBUG:-0}" = 1 ] && light=ON
# ATOMROOM_LIGHT_TESTS=1 (CI) compiles the test programs' own code at -O1.
light_tests=OFF
[ "${ATOMROOM_LIGHT_TESTS:-0}" = 1 ] && light_tests=ON
# ATOMROOM_UNITY_TESTS=1 (CI) compiles the test files in batches.
unity_tests=OFF
[ "${ATOMROOM_UNITY_TESTS:-0}" = 1 ] && unity_tests=ON
cmake --preset "$preset" -DATOMROOM_WERROR="$werror" -DATOMROOM_LIGHT_DEBUG="$light" \
  -DATOMROOM_LIGHT_TESTS="$light_tests" -DATOMROOM_UNITY_TESTS="$unity_tests" >/dev/null
cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
