#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into an empty folder and checks that a desktop finds there
# what the desktop entry and the metainfo promise: the programs, the entry,
# the icon in every size it is named in, and the metainfo.
# Usage: check-install.sh BUILD_DIR STAGE_DIR [PROGRAM...]
set -euo pipefail
build_dir=$1
stage=$2
shift 2
programs=("$@")

rm -rf "$stage"
cmake --install "$build_dir" --prefix "$stage" >/dev/null

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Width and height from the PNG header: bytes 16 to 23, big-endian.
png_size() {
    local hex
    hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
    echo "$((16#${hex:0:8}))x$((16#${hex:8:8}))"
}

for program in "${programs[@]}"; do
    [ -x "$stage/bin/$program" ] || fail "bin/$program is missing or not executable"
    for section in man1 ru/man1; do
        [ -f "$stage/share/man/$section/$program.1" ] || fail "no manual page share/man/$section/$program.1"
    done
done

entry=$stage/share/applications/ru.stelmar.Stelmar.desktop
if [ -f "$entry" ]; then
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    icon_name=$(sed -n 's/^Icon=//p' "$entry")
    command_name=${exec_line%% *}
    for program in "${programs[@]}"; do
        if [ "$program" = "$command_name" ] && [ ! -x "$stage/bin/$command_name" ]; then
            fail "the entry starts $command_name, which is not installed"
        fi
    done
    for size in 16 22 24 32 48 64 128 256; do
        icon=$stage/share/icons/hicolor/${size}x${size}/apps/$icon_name.png
        if [ ! -f "$icon" ]; then
            fail "no ${size}x${size} icon named $icon_name"
        elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
            fail "$icon is $(png_size "$icon"), not ${size}x${size}"
        fi
    done
    [ -f "$stage/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no scalable icon named $icon_name"
else
    fail "no desktop entry at share/applications"
fi

metainfo=$stage/share/metainfo/ru.stelmar.Stelmar.metainfo.xml
if [ -f "$metainfo" ]; then
    grep -q '<launchable type="desktop-id">ru.stelmar.Stelmar.desktop</launchable>' "$metainfo" \
        || fail "the metainfo does not name the desktop entry"
    grep -q '@PROJECT_VERSION@' "$metainfo" && fail "the metainfo still holds the version placeholder"
else
    fail "no metainfo at share/metainfo"
fi

# The guide the help window (F1) shows, with every picture it names, outside
# share/doc, which a system may compress or leave out.
help=$stage/share/stelmar/help
for page in README.md questions.md; do
    [ -f "$help/guide/$page" ] || fail "no share/stelmar/help/guide/$page for the help window"
done
if [ -f "$help/guide/README.md" ]; then
    for picture in $(grep -o '](\.\./screenshots/[^)]*)' "$help/guide/README.md" | sed 's/^](\.\.\///; s/)$//' | sort -u); do
        [ -f "$help/$picture" ] || fail "the guide shows $picture, which is not installed beside it"
    done
fi

for program in "${programs[@]}"; do
    if [ "$program" = stelmar-batch ] && [ -x "$stage/bin/$program" ]; then
        "$stage/bin/$program" --version | grep -q '^stelmar-batch [0-9]' || fail "stelmar-batch --version says no version"
    fi
done

# The entry, the metainfo and the icons as a software centre reads them together.
if command -v appstreamcli >/dev/null && ! appstreamcli validate-tree --no-net "$stage" >"$stage.appstream.log" 2>&1; then
    fail "appstreamcli rejects the installed tree: $(cat "$stage.appstream.log")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures problem(s) in the installed tree at $stage"
    exit 1
fi
echo "installed tree at $stage is complete"
