#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The code's habits, checked: every C++ file as clang-format (.clang-format)
# writes it, and clang-tidy's checks (.clang-tidy) over the program's sources
# in the build folder build/ (or $STELMAR_BUILD_DIR), which is configured first
# when it has no compile_commands.json. Fails on any difference or finding.
#   lint.sh [format|tidy]    (both when neither is named)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_BUILD_DIR:-$root/build}
cd "$root"

what=${1:-both}

if [ "$what" != tidy ]; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h' ':!:third_party/')
    echo "== clang-format: ${#sources[@]} files"
    clang-format --dry-run -Werror "${sources[@]}"
fi
[ "$what" = format ] && exit 0

if [ ! -f "$build_dir/compile_commands.json" ]; then
    cmake --preset "${STELMAR_PRESET:-dev}" -B "$build_dir" >/dev/null
    # The generated headers (ui_*.h, moc) that the sources include.
    cmake --build "$build_dir" --parallel
fi
layers='common|settings|pupil|names|questionnaire|checks|classes|drafts|document|batch|gui|app'
echo "== clang-tidy"
run-clang-tidy -p "$build_dir" -quiet "$root/($layers)/[^/]*\\.cpp\$" >"$build_dir/clang-tidy.log" 2>&1 || {
    grep -E 'error:|warning:' "$build_dir/clang-tidy.log" | grep -v 'warnings generated' >&2 || cat "$build_dir/clang-tidy.log" >&2
    exit 1
}
echo "clang-tidy: no findings"
