#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Debian package the way a school's machine gets it: installs it
# with apt-get, starts the program through its desktop entry on a throwaway X
# display, checks that every library and font the running program loaded
# comes from a package the .deb depends on (directly or not), writes a class
# with the batch tool (as text and as PDF), and removes the package again.
# Usage (as root): bash packaging/check-deb.sh [stelmar_VERSION_ARCH.deb]
# Without an argument it takes the newest .deb in build/ (make it with
# `cd build && cpack`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

source "$root/packaging/deb-check-common.sh"
deb=$(choose_deb "$root" "${1:-}")
require_root "the package is installed and removed with apt-get"
if is_installed stelmar; then
    echo "stelmar is installed already; remove it first so that this check can remove what it installs." >&2
    exit 2
fi
# What the check itself needs: an X server, xwininfo, gio (launches a
# desktop entry as a desktop does) and desktop-file-validate.
install_missing xvfb x11-utils libglib2.0-bin desktop-file-utils

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if is_installed stelmar; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -q stelmar >/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; exit 1; }

entry=/usr/share/applications/ru.stelmar.Stelmar.desktop
desktop-file-validate "$entry" | grep -E '(error|warning):' && fail "the installed desktop entry does not validate"
exec_command=$(sed -n 's/^Exec=//p' "$entry")
command -v "${exec_command%% *}" >/dev/null || fail "the entry's Exec=$exec_command is not on PATH"

echo "== starting the program through its desktop entry"
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
# A settings folder of its own marks the started program among all others.
marker=$work/config
mkdir -p "$marker"
DISPLAY=$display XDG_CONFIG_HOME=$marker gio launch "$entry" >/dev/null 2>&1 &
for _ in $(seq 50); do
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = /usr/bin/stelmar ] \
            && tr '\0' '\n' <"$environ" 2>/dev/null | grep -qxF "XDG_CONFIG_HOME=$marker"; then
            program_pid=$pid
        fi
    done
    [ -n "$program_pid" ] && DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q '"Стелмар"' && break
    sleep 0.2
done
if [ -z "$program_pid" ]; then
    fail "the desktop entry did not start /usr/bin/stelmar"
elif ! DISPLAY=$display xwininfo -root -tree | grep -q '"Стелмар"'; then
    fail "the program runs but shows no window titled Стелмар"
else
    sleep 1
    echo "   running as process $program_pid with a window titled Стелмар"
    # What the program cannot run without: the libraries it links, the xcb
    # platform plugin, the JPEG reader of the data window's picture and what
    # those two link, and the fonts it drew with. Each must come from a
    # package that installing the .deb pulls in, or from an essential one.
    # Other plugins Qt loads only because they happen to be installed here.
    closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
        --no-breaks --no-replaces --no-enhances stelmar | grep -v '^ ' | sed 's/:.*//' | sort -u)
    owner() {
        local path=$1 found
        for candidate in "$path" "${path#/usr}"; do
            found=$(dpkg -S "$candidate" 2>/dev/null | head -1 | sed 's/:.*//; s/,.*//') && [ -n "$found" ] \
                && { echo "$found"; return 0; }
        done
        return 0
    }
    essential() {
        dpkg-query -W -f='${Essential} ${Priority}' "$1" 2>/dev/null | grep -qE '^yes|required'
    }
    linked() {
        ldd "$1" | awk '$2 == "=>" && $3 ~ /^\// {print $3} $1 ~ /^\// {print $1}' | xargs -r readlink -f
    }
    mapped=$(awk '$6 ~ /^\// {print $6}' "/proc/$program_pid/maps" | sort -u)
    xcb=$(grep -m1 'platforms/libqxcb\.so$' <<<"$mapped" || true)
    jpeg=$(grep -m1 'imageformats/libqjpeg\.so$' <<<"$mapped" || true)
    [ -n "$xcb" ] || fail "the xcb platform plugin is not loaded"
    [ -n "$jpeg" ] || fail "the JPEG plugin is not loaded"
    fonts=$(grep -E '\.(ttf|otf|pfb)$' <<<"$mapped" || true)
    [ -n "$fonts" ] || echo "   (no font file is mapped; fontconfig may read fonts without mapping them)"
    needed=$( { linked /usr/bin/stelmar; for plugin in $xcb $jpeg; do echo "$plugin"; linked "$plugin"; done
                echo "$fonts"; } | grep . | sort -u)
    failures_before=$failures
    while read -r path; do
        package=$(owner "$path")
        if [ -z "$package" ]; then
            fail "$path belongs to no package"
        elif ! grep -qxF "$package" <<<"$closure" && ! essential "$package"; then
            fail "$path comes from $package, which the package does not pull in"
        fi
    done <<<"$needed"
    [ "$failures" -eq "$failures_before" ] \
        && echo "   the $(wc -l <<<"$needed") libraries, plugins and fonts it needs all come from its dependencies"
    optional=$(comm -23 <(grep '\.so' <<<"$mapped" | xargs -r readlink -f | sort -u) <(echo "$needed"))
    [ -n "$optional" ] && echo "   also loaded, because installed here: $(xargs -n1 basename <<<"$optional" | tr '\n' ' ')"
    DISPLAY=$display import -window root "$work/window.png" 2>/dev/null || true
fi

echo "== writing a class with the batch tool"
if stelmar-batch "$root/docs/samples/class-7a-cp1251.csv" "$work/class" >"$work/batch.log" 2>&1; then
    written=$(find "$work/class" -name '*.doc' | wc -l)
    [ "$written" -eq 4 ] || fail "the batch tool wrote $written files, not 4"
else
    fail "the batch tool failed: $(cat "$work/batch.log")"
fi
echo "== writing the class as PDF, with no display"
if env -u DISPLAY -u WAYLAND_DISPLAY stelmar-batch --format pdf "$root/docs/samples/class-7a-cp1251.csv" "$work/pdf" \
    >"$work/batch-pdf.log" 2>&1; then
    written=$(find "$work/pdf" -name '*.pdf' | wc -l)
    [ "$written" -eq 4 ] || fail "the batch tool wrote $written PDFs, not 4"
    # The face the package depends on, embedded.
    grep -aq 'LiberationSerif' "$work/pdf/"*.pdf || fail "the PDFs do not carry Liberation Serif"
else
    fail "the batch tool failed on PDF: $(cat "$work/batch-pdf.log")"
fi

echo "== removing the package"
kill "$program_pid" 2>/dev/null || true
program_pid=
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q stelmar >/dev/null
[ -e /usr/bin/stelmar ] && fail "/usr/bin/stelmar is still there after removal"
[ -e "$entry" ] && fail "the desktop entry is still there after removal"

if [ "$failures" -ne 0 ]; then
    echo "$failures problem(s) with $deb"
    exit 1
fi
echo "$deb installs, starts from its desktop entry, works and removes cleanly"
