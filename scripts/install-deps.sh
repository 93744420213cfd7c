#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need, only those missing.
set -euo pipefail
PACKAGES=(g++ cmake pkg-config clang-format libegl-dev libgl-dev libopengl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libstb-dev libpng-dev libsdl2-dev xvfb xdotool imagemagick libbullet-dev libassimp-dev libfreetype-dev libharfbuzz-dev libfribidi-dev libicu-dev nlohmann-json3-dev libglm-dev fonts-dejavu-core fonts-noto-core libgtest-dev libgmock-dev libbenchmark-dev assimp-testmodels libnanoflann-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
