#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks into build-bench/ (or
# $STELMAR_BENCH_BUILD_DIR), runs them and prints their figures as a table of
# ratios. The figures are for reading: nothing here passes or fails on a time.
# Extra arguments go to every benchmark, e.g. --benchmark_filter=memo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_BENCH_BUILD_DIR:-$root/build-bench}

bash "$root/scripts/install-deps.sh" run analyse
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTELMAR_BUILD_BENCHMARKS=ON -DSTELMAR_BUILD_TESTS=OFF
cmake --build "$build_dir" --parallel

results=$build_dir/bench-results
rm -rf "$results"
mkdir -p "$results"
for name in characteristic spelling document batch windows; do
    program=$build_dir/bench/stelmar-bench-$name
    if [ ! -x "$program" ]; then
        echo "skipped: $program was not built" >&2
        continue
    fi
    "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@"
done

echo
"$build_dir/bench/stelmar-bench-report" "$results"/*.json
