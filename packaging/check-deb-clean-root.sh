#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package into a freshly made, minimal Debian 12 root (no
# Qt, no fonts, nothing but apt), without its Recommends, and runs it there:
# the batch tool must tell its version and write the sample class in every
# format, one PDF for the class and its places with the Russian dictionary;
# the program must show its window on an X display and start offscreen, with
# only what the package's dependencies brought in. Purging the package and
# what it pulled in must then leave the root as it was.
# Usage (as root): bash packaging/check-deb-clean-root.sh [stelmar_VERSION_ARCH.deb]
# With STELMAR_CHECK_SCREENSHOT=FILE.png the window is also saved there.
# Needs mmdebstrap and Xvfb (installed when missing) and the Debian mirror
# this machine's apt is set up with.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

source "$root/packaging/deb-check-common.sh"
deb=$(choose_deb "$root" "${1:-}")
require_root "making the Debian root and entering it need root"
install_missing mmdebstrap xvfb x11-utils unzip poppler-utils
[ -n "${STELMAR_CHECK_SCREENSHOT:-}" ] && install_missing imagemagick

work=$(mktemp -d)
chroot_dir=$work/root
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    mountpoint -q "$chroot_dir/proc" && umount "$chroot_dir/proc"
    mountpoint -q "$chroot_dir/tmp/.X11-unix" && umount "$chroot_dir/tmp/.X11-unix"
    rm -rf "$work"
}
trap cleanup EXIT
in_root() {
    chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== making a minimal Debian 12 root"
# The same mirror this machine's apt uses for bookworm's main archive.
bookworm_mirror() {
    apt-get indextargets --format '$(REPO_URI) $(CODENAME)' 2>/dev/null \
        | awk '$2 == "bookworm" { print $1; exit }'
}
mirror=$(bookworm_mirror)
if [ -z "$mirror" ]; then
    apt-get update -q >/dev/null
    mirror=$(bookworm_mirror)
fi
if [ -z "$mirror" ]; then
    echo "apt knows no mirror for bookworm, even after apt-get update" >&2
    exit 1
fi
mmdebstrap --variant=apt --mode=root --quiet bookworm "$chroot_dir" "$mirror"

# Every path of the root but those that change whatever is installed: the
# package manager's own state and logs, caches, and the folders a run uses.
snapshot() {
    (cd "$chroot_dir" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
        -o -path ./tmp -o -path ./root -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt \
        -o -path ./var/lib/dpkg \) -prune -o -print | sort)
}
in_root apt-get update -q >"$work/update.log" 2>&1 || { cat "$work/update.log"; exit 1; }
snapshot >"$work/before"

echo "== installing $(basename "$deb") there, without its Recommends"
cp "$deb" "$chroot_dir/root/"
in_root apt-get install -y -q --no-install-recommends "/root/$(basename "$deb")" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; exit 1; }
grep -E 'newly installed' "$work/install.log" | sed 's/^/   /'
rm "$chroot_dir/root/$(basename "$deb")"
# What purge must take away again; the listing sees the package's files.
snapshot >"$work/installed"
if ! grep -qx './usr/bin/stelmar' "$work/installed"; then
    echo "FAIL: the listing of the root does not show /usr/bin/stelmar"
    exit 1
fi
echo "   $(comm -13 "$work/before" "$work/installed" | wc -l) paths added"
for page in man1/stelmar man1/stelmar-batch ru/man1/stelmar ru/man1/stelmar-batch; do
    if [ ! -f "$chroot_dir/usr/share/man/$page.1.gz" ]; then
        echo "FAIL: no manual page /usr/share/man/$page.1.gz"
        exit 1
    fi
done
echo "   the manual pages in English and Russian are in place"

echo "== stelmar-batch --version"
# --version came with the command-line parser; a package without it still
# answers --help.
help=$(in_root stelmar-batch --help)
if grep -q -- '--version' <<<"$help"; then
    version=$(in_root stelmar-batch --version)
    package_version=$(dpkg-deb -f "$deb" Version)
    if ! grep -qF "${package_version%-*}" <<<"$version"; then
        echo "FAIL: stelmar-batch --version says \"$version\", the package is $package_version"
        exit 1
    fi
    echo "   $version"
else
    echo "   (this stelmar-batch has no --version yet; its --help answers)"
fi

echo "== starting the program"
display_number=$((200 + RANDOM % 300))
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
mkdir -p "$chroot_dir/tmp/.X11-unix" "$chroot_dir/tmp/config"
mount --bind /tmp/.X11-unix "$chroot_dir/tmp/.X11-unix"
mount -t proc proc "$chroot_dir/proc"
# chroot and env replace themselves, so the process started is the program.
exec_command=$(sed -n 's/^Exec=//p' "$chroot_dir/usr/share/applications/ru.stelmar.Stelmar.desktop")
chroot "$chroot_dir" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY=":$display_number" \
    XDG_CONFIG_HOME=/tmp/config $exec_command >"$work/program.log" 2>&1 &
program_pid=$!
shown=no
for _ in $(seq 50); do
    if DISPLAY=":$display_number" xwininfo -root -tree 2>/dev/null | grep -q '"Стелмар"'; then
        shown=yes
        break
    fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
done
if [ "$shown" != yes ]; then
    echo "FAIL: the program showed no window in the clean root:"
    cat "$work/program.log"
    exit 1
fi
echo "   its window is on screen"
if [ -n "${STELMAR_CHECK_SCREENSHOT:-}" ]; then
    sleep 1
    DISPLAY=":$display_number" import -window root "$STELMAR_CHECK_SCREENSHOT"
fi
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=

echo "== starting the program offscreen"
chroot "$chroot_dir" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME=/tmp/config-offscreen stelmar >"$work/offscreen.log" 2>&1 &
program_pid=$!
sleep 3
if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "FAIL: the program ended at once offscreen:"
    cat "$work/offscreen.log"
    exit 1
fi
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
echo "   it runs offscreen until stopped"

cp "$root/docs/samples/class-7a-cp1251.csv" "$chroot_dir/tmp/"
pupils=$(($(grep -c . "$root/docs/samples/class-7a-cp1251.csv") - 1))
for format in txt pdf odt; do
    echo "== the sample class as $format"
    in_root stelmar-batch --format "$format" /tmp/class-7a-cp1251.csv "/tmp/$format" | sed 's/^/   /'
    extension=$format
    [ "$format" = txt ] && extension=doc
    written=$(find "$chroot_dir/tmp/$format" -name "*.$extension" | wc -l)
    if [ "$written" -ne "$pupils" ]; then
        echo "FAIL: $written .$extension files written in the clean root, not $pupils"
        exit 1
    fi
done
# The PDFs are set in the face the package depends on; the OpenDocument
# texts are whole archives.
if ! grep -aq 'LiberationSerif' "$chroot_dir"/tmp/pdf/*.pdf; then
    echo "FAIL: the PDFs written in the clean root are not in Liberation Serif"
    exit 1
fi
for odt in "$chroot_dir"/tmp/odt/*.odt; do
    unzip -tq "$odt" >/dev/null || { echo "FAIL: $(basename "$odt") is no whole zip archive"; exit 1; }
done
echo "   the PDFs in Liberation Serif, every OpenDocument archive whole"

echo "== the class in one PDF"
in_root stelmar-batch --finished --format pdf --class-pdf /tmp/class-7a-cp1251.csv /tmp/class-pdf | sed 's/^/   /'
class_pdf=$chroot_dir/tmp/class-pdf/class-7a-cp1251.pdf
pages=$(pdfinfo "$class_pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
if [ -z "$pages" ] || [ "$pages" -lt "$pupils" ]; then
    echo "FAIL: the class PDF has ${pages:-no} pages for $pupils pupils"
    exit 1
fi
echo "   $pages pages"

echo "== listing the places left, spelling included"
# The Russian dictionary comes with the package: without it the tool says
# that unknown words are not listed.
places=$(in_root stelmar-batch --places /tmp/class-7a-cp1251.csv /tmp/places 2>&1)
if grep -q 'unknown words are not listed' <<<"$places" || ! grep -q 'places to check' <<<"$places"; then
    echo "FAIL: the places were not listed with the dictionary:"
    echo "$places"
    exit 1
fi
tail -n 1 <<<"$places" | sed 's/^/   /'

echo "== purging the package and what it pulled in"
in_root apt-get purge -y -q --autoremove stelmar >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; exit 1; }
snapshot >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left"; then
    echo "FAIL: the root differs from before the installation:"
    sed 's/^/   /' "$work/left"
    exit 1
fi
echo "   nothing left behind"
echo "$(basename "$deb") installs and runs on a clean Debian 12"
