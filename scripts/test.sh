#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Usage: scripts/test.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
scripts/build.sh "$preset"
export EGL_PLATFORM=surfaceless SDL_VIDEODRIVER=offscreen
ctest --preset "$preset" -j "${JOBS:-$(nproc)}" && exit 0
scripts/sanitizer-retry.sh "$preset"
