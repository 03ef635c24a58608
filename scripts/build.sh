#!/usr/bin/env bash
# Configures and builds Stelmar into build/ (or $STELMAR_BUILD_DIR): the
# targets named as arguments, or everything, the tests included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build_dir" --parallel "${targets[@]}"
