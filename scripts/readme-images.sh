#!/usr/bin/env bash
# Makes the README's pictures with the headless app: the tour of content/demo/tour.txt on an upright
# 540 x 960 screen, in English and in Arabic, and the toolkit gallery's scrubbed view
# (content/demo/gallery.txt), written to docs/images/. Expects a built tree
# (scripts/build.sh default).
set -euo pipefail
cd "$(dirname "$0")/.."
app=build/default/apps/atomroom/atomroom
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export EGL_PLATFORM=surfaceless SDL_VIDEODRIVER=offscreen ATOMROOM_CAMERA_PERMISSION=granted ATOMROOM_SEED=1
run() { # name, arguments...
  local name=$1
  shift
  "$app" --headless --out "$tmp/$name" "$@" > "$tmp/$name.log" 2>&1 || { cat "$tmp/$name.log"; exit 1; }
}
run en --size 540x960 --language en --script content/demo/tour.txt --frames 345 --screenshot-at 190,300,345
run ar --size 540x960 --language ar --script content/demo/tour.txt --frames 345 --screenshot-at 345
run room --size 360x640 --language en --frames 90 --demo-atoms 4
run flock --size 360x640 --scene flock --kernel gl --frames 240
run model --size 360x640 --language en --frames 90 --demo-atoms 2 --model /usr/share/assimp/models/Collada/duck.dae
run gallery --size 540x960 --language en --scene gallery --script content/demo/gallery.txt --frames 45 \
  --screenshot-at 45
cp "$tmp/room/frame_00090.png" docs/images/headless-room.png
cp "$tmp/model/frame_00090.png" docs/images/model-duck.png
cp "$tmp/en/frame_00190.png" docs/images/picker.png
cp "$tmp/en/frame_00300.png" docs/images/atom-bohr.png
cp "$tmp/en/frame_00345.png" docs/images/atom-quantum.png
cp "$tmp/ar/frame_00345.png" docs/images/arabic.png
cp "$tmp/flock/frame_00240.png" docs/images/flock.png
cp "$tmp/gallery/frame_00045.png" docs/images/gallery.png
echo "wrote docs/images/{headless-room,model-duck,picker,atom-bohr,atom-quantum,arabic,flock,gallery}.png"
