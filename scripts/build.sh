#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Stelmar into build/ (or $STELMAR_BUILD_DIR): the
# targets named as arguments, or everything, the tests included. The settings
# are those of the CMake preset $STELMAR_PRESET (default dev; CI uses ci, which
# makes warnings errors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_BUILD_DIR:-$root/build}
cd "$root"
cmake --preset "${STELMAR_PRESET:-dev}" -B "$build_dir"
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build_dir" --parallel "${targets[@]}"
