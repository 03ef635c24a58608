#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon into the PNG sizes desktops ask for. The PNGs are
# committed, so building and installing need no SVG renderer; run this again
# after changing one of the drawings (needs rsvg-convert from librsvg2-bin and
# ImageMagick's convert).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Below 32 pixels the detailed drawing turns to mush: simpler ones, each drawn
# on the pixel grid of its own size, are used there.
small_sizes=(16 22 24)
large_sizes=(32 48 64 128 256)

render() {
    local source=$1 size=$2
    local target=$here/hicolor/${size}x${size}/apps/stelmar.png
    mkdir -p "$(dirname "$target")"
    rsvg-convert --width "$size" --height "$size" "$here/$source" --output "$target"
    echo "$target"
}

for size in "${small_sizes[@]}"; do render "stelmar-$size.svg" "$size"; done
for size in "${large_sizes[@]}"; do render stelmar.svg "$size"; done

# The Windows program carries its icon inside the .exe, from one .ico file
# (needs ImageMagick's convert).
ico_layers=()
for size in 16 24 32 48 64 128 256; do ico_layers+=("$here/hicolor/${size}x${size}/apps/stelmar.png"); done
ico=$(cd "$here/../../app" && pwd)/stelmar.ico
convert "${ico_layers[@]}" "$ico"
echo "$ico"
