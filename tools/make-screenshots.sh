#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/screenshots/*.png: builds the program and draws both windows
# on a throwaway X display (Xvfb) with a fresh settings folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" >/dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
sleep 1

mkdir -p "$root/docs/screenshots"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build_dir/tests/gui/stelmar-screenshots" "$root/docs/screenshots"
echo "Wrote $root/docs/screenshots"
