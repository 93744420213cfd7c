#!/usr/bin/env bash
# Installs what is missing, builds and runs the app: a window when a display exists, otherwise the
# headless demo that writes screenshots to out/. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default atomroom # only what running needs
app=build/default/apps/atomroom/atomroom
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi
export EGL_PLATFORM=surfaceless SDL_VIDEODRIVER=offscreen
exec "$app" --headless --frames 120 --screenshot-every 30 --out out --demo-atoms 4 "$@"
