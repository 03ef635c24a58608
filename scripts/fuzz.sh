#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the libFuzzer targets with clang into
# build-fuzz/ (or $STELMAR_FUZZ_BUILD_DIR) and runs each for a bounded time,
# starting from its seed corpus in fuzz/corpus/<target>/. Fails on any crash,
# hang, excess memory, leak or sanitizer report; the input that caused it is
# left in build-fuzz/artifacts/<target>/.
# STELMAR_FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${STELMAR_FUZZ_SECONDS:-60}
targets=(fuzz-settings-file fuzz-class-file fuzz-class-table fuzz-questionnaire fuzz-place-finder)

bash "$root/scripts/install-deps.sh" run analyse
cd "$root"
cmake --preset fuzz -B "$build_dir"
cmake --build "$build_dir" --parallel --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The settings target writes a file on every run: keep that off the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

failed=()
for target in "${targets[@]}"; do
    seeds=$root/fuzz/corpus/${target#fuzz-}
    # New inputs go to a corpus in the build folder; the seeds stay as committed.
    corpus=$build_dir/corpus/$target
    artifacts=$build_dir/artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    echo "== $target: $seconds s from $seeds"
    if ! "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds"; then
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (inputs in $build_dir/artifacts/)" >&2
    exit 1
fi
echo "fuzzing: no faults in ${targets[*]}"
