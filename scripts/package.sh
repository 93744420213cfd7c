#!/usr/bin/env bash
# Makes the .deb from the default build (scripts/build.sh default first) and checks it: the metainfo
# and the desktop entry validate, the package's dependencies resolve, and the installed program,
# unpacked into a scratch root, finds its libraries there, answers --version and --help and runs
# headless from another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
appstreamcli validate --no-net packaging/org.atomroom.AtomRoom.metainfo.xml
desktop-file-validate packaging/org.atomroom.AtomRoom.desktop
(cd build/default && cpack -G DEB >/dev/null)
deb=$(ls build/default/atomroom_*.deb)
echo "package: $deb"
apt-get install --simulate --quiet "./$deb" >/dev/null

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
app="$root/usr/bin/atomroom"
# Every library resolves, the program's own layers from the package, none from the build folder.
libs=$(ldd "$app")
if grep -q "not found" <<<"$libs" || grep -qF "$PWD/build" <<<"$libs" ||
   ! grep -qF "libhost.so => $root/" <<<"$libs"; then
  echo "package: the installed program does not find its libraries in the package:" >&2
  echo "$libs" >&2
  exit 1
fi
"$app" --version
"$app" --help >/dev/null
mkdir -p "$root/run"
(cd "$root/run" && env -u ATOMROOM_CONTENT EGL_PLATFORM=surfaceless SDL_VIDEODRIVER=offscreen \
   HOME="$root/run" XDG_STATE_HOME="$root/run/state" XDG_CONFIG_HOME="$root/run/config" \
   "$app" --headless --frames 5 --verbose 2>&1 | grep "loaded $root/usr/share/atomroom/")
test -s "$root/run/out/frame_00005.png"
echo "package: installed program ran and wrote frames"
