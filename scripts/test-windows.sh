#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows programs (scripts/build-windows.sh, with the
# installer), runs every test suite under Wine on the offscreen platform,
# checks that the batch tool writes on Windows what it writes on Linux for
# the sample class files (plain text byte for byte, PDF text and pages,
# OpenDocument content), and installs, runs and uninstalls the installer
# silently under Wine.
#   test-windows.sh
# The Linux build to compare with is $STELMAR_BUILD_DIR (build/), built
# here when its batch tool is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_WINDOWS_BUILD_DIR:-$root/build-windows}
linux_build=${STELMAR_BUILD_DIR:-$root/build}
export STELMAR_WINDOWS_BUILD_DIR=$build_dir
wine_run=$root/scripts/wine-run.sh
started=$SECONDS

# pdftotext and unzip for the comparison.
bash "$root/scripts/install-deps.sh" test windows
bash "$root/scripts/build-windows.sh" --installer
echo "Windows build: $((SECONDS - started)) s"

tests_started=$SECONDS
(cd "$build_dir" && ctest --output-on-failure --parallel "$(nproc)")

echo "Tests under Wine: $((SECONDS - tests_started)) s"

# The batch tool, Linux against Windows.
[ -x "$linux_build/batch/stelmar-batch" ] || bash "$root/scripts/build.sh" stelmar-batch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# The content of an OpenDocument part, one element a line, in sorted order:
# Qt writes the automatic styles in no fixed order.
odf_part() { unzip -p "$1" "$2" | sed 's/></>\n</g' | sort; }
windows_tool=$build_dir/Stelmar/stelmar-batch.exe
for sample in "$root"/docs/samples/*.csv; do
    name=$(basename "$sample" .csv)
    for options in "" "--finished" "--format pdf" "--format odt" "--finished --format pdf --class-pdf"; do
        tag=$name${options// /}
        linux_out=$work/linux$tag
        windows_out=$work/windows$tag
        # shellcheck disable=SC2086
        "$linux_build/batch/stelmar-batch" --places $options "$sample" "$linux_out" >"$linux_out.stdout" 2>&1 ||
            echo "exit $?" >>"$linux_out.stdout"
        # shellcheck disable=SC2086
        "$wine_run" "$windows_tool" --places $options "$sample" "$windows_out" >"$windows_out.stdout" 2>&1 ||
            echo "exit $?" >>"$windows_out.stdout"
        # The lines name the files by their paths, Windows' with backslashes
        # and CR LF.
        if ! diff <(sed "s#$linux_out#OUT#g" "$linux_out.stdout") \
            <(sed 's#\r$##; s#\\#/#g' "$windows_out.stdout" | sed "s#Z:$windows_out#OUT#g; s#$windows_out#OUT#g") >/dev/null; then
            fail "$name $options: the tool's output differs"
            diff <(sed "s#$linux_out#OUT#g" "$linux_out.stdout") <(sed 's#\r$##; s#\\#/#g' "$windows_out.stdout") | head -5
        fi
        # A class file of names alone writes nothing, here and there.
        [ -d "$linux_out" ] || mkdir -p "$linux_out"
        [ -d "$windows_out" ] || mkdir -p "$windows_out"
        for file in "$linux_out"/*; do
            [ -e "$file" ] || continue
            base=$(basename "$file")
            other=$windows_out/$base
            if [ ! -f "$other" ]; then
                fail "$name $options: $base is not written on Windows"
                continue
            fi
            case $base in
            *.pdf)
                cmp -s <(pdftotext -layout "$file" -) <(pdftotext -layout "$other" -) ||
                    fail "$name $options: the text of $base differs"
                [ "$(pdfinfo "$file" | grep Pages)" = "$(pdfinfo "$other" | grep Pages)" ] ||
                    fail "$name $options: $base has another number of pages"
                pdffonts "$other" | grep -q LiberationSerif || fail "$name $options: $base embeds no Liberation Serif"
                ;;
            *.odt)
                for part in content.xml styles.xml; do
                    cmp -s <(odf_part "$file" $part) <(odf_part "$other" $part) ||
                        fail "$name $options: $part of $base differs"
                done
                ;;
            *) cmp -s "$file" "$other" || fail "$name $options: $base differs" ;;
            esac
        done
        [ "$(ls "$linux_out" | wc -l)" = "$(ls "$windows_out" | wc -l)" ] ||
            fail "$name $options: another number of files on Windows"
    done
done
echo "Batch tool, Linux against Windows: $failures differences"

bash "$root/packaging/windows/check-installer.sh" "$build_dir" || failures=$((failures + 1))

echo "Windows part: $((SECONDS - started)) s in all"
[ "$failures" -eq 0 ]
