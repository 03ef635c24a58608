#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the benchmarks into build-bench/ (or
# $STELMAR_BENCH_BUILD_DIR), runs them and prints their figures as a table of
# ratios. The figures are for reading: nothing here passes or fails on a time.
# Extra arguments go to every benchmark, e.g. --benchmark_filter=memo.
#
# The start-up benchmark measures the program installed (cmake --install into
# a temporary prefix, whose share/ is put first in XDG_DATA_DIRS), offscreen,
# and on X11 too when STELMAR_BENCH_DISPLAY names a display (e.g. :1, an Xvfb
# with a window manager). Each measured run and its floor alternate (A B A B
# ...); the table shows the median of the pairs' ratios and their range.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_BENCH_BUILD_DIR:-$root/build-bench}

bash "$root/scripts/install-deps.sh" run analyse
cd "$root"
cmake --preset bench -B "$build_dir"
cmake --build "$build_dir" --parallel

results=$build_dir/bench-results
rm -rf "$results"
mkdir -p "$results"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
run_start_up() {
    STELMAR_PROGRAM="$prefix/bin/stelmar" XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
        "$build_dir/bench/stelmar-bench-startup" --benchmark_out="$results/startup-$1.json" \
        --benchmark_out_format=json "${@:2}"
}

for name in characteristic classes spelling document batch windows; do
    program=$build_dir/bench/stelmar-bench-$name
    if [ ! -x "$program" ]; then
        echo "skipped: $program was not built" >&2
        continue
    fi
    "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@"
done

# Their pairs hold their own repetitions (the PDFs of a class take seconds).
if [ -x "$build_dir/bench/stelmar-bench-pdf" ]; then
    QT_QPA_PLATFORM=offscreen "$build_dir/bench/stelmar-bench-pdf" --benchmark_out="$results/pdf.json" \
        --benchmark_out_format=json "$@"
fi
if [ -x "$build_dir/bench/stelmar-bench-startup" ]; then
    QT_QPA_PLATFORM=offscreen run_start_up offscreen "$@"
    if [ -n "${STELMAR_BENCH_DISPLAY:-}" ]; then
        DISPLAY=$STELMAR_BENCH_DISPLAY QT_QPA_PLATFORM=xcb run_start_up x11 "$@"
    fi
fi

echo
"$build_dir/bench/stelmar-bench-report" "$results"/*.json
