#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/screenshots/printed-page-*.png: the pages of a characteristic
# as printed, from the sample class through the batch tool's PDF and
# pdftoppm (poppler-utils), at 100 dots an inch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" stelmar-batch >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build_dir/batch/stelmar-batch" --format pdf "$root/docs/samples/class-7a-utf8.csv" "$scratch" >/dev/null
pdf="$scratch/Иванова_Анна_Сергеевна.pdf"
mkdir -p "$root/docs/screenshots"
rm -f "$root"/docs/screenshots/printed-page-*.png
pdftoppm -r 100 -png "$pdf" "$root/docs/screenshots/printed-page"
echo "Wrote $(ls "$root"/docs/screenshots/printed-page-*.png | tr '\n' ' ')"
