#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the whole project with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (or $STELMAR_ASAN_BUILD_DIR),
# benchmarks included so that they keep building, and runs every test there.
# Any sanitizer report fails the test it happens in, and so this script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_ASAN_BUILD_DIR:-$root/build-asan}

bash "$root/scripts/install-deps.sh" run test analyse
cd "$root"
cmake --preset asan -B "$build_dir"
cmake --build "$build_dir" --parallel

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)"
