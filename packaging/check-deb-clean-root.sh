#!/usr/bin/env bash
# Installs the Debian package into a freshly made, minimal Debian 12 root (no
# Qt, no fonts, nothing but apt) and runs it there: the program must start and
# show its window with only what the package's dependencies brought in, and
# the batch tool must write the sample class, as text and as PDF, and list
# its places with the Russian dictionary.
# Usage (as root): bash packaging/check-deb-clean-root.sh [stelmar_VERSION_ARCH.deb]
# Needs mmdebstrap and Xvfb (installed when missing) and the Debian mirror
# this machine's apt is set up with.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

source "$root/packaging/deb-check-common.sh"
deb=$(choose_deb "$root" "${1:-}")
require_root "making the Debian root and entering it need root"
install_missing mmdebstrap xvfb x11-utils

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
mirror=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME)' 2>/dev/null \
    | awk '$2 == "bookworm" { print $1; exit }')
if [ -z "$mirror" ]; then
    echo "apt knows no mirror for bookworm; run apt-get update first" >&2
    exit 1
fi
mmdebstrap --variant=apt --mode=root --quiet bookworm "$chroot_dir" "$mirror"

echo "== installing $(basename "$deb") there"
cp "$deb" "$chroot_dir/root/"
in_root apt-get update -q >"$work/update.log" 2>&1 || { cat "$work/update.log"; exit 1; }
in_root apt-get install -y -q "/root/$(basename "$deb")" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; exit 1; }
grep -E 'newly installed' "$work/install.log" | sed 's/^/   /'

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

echo "== writing the sample class with the batch tool"
cp "$root/docs/samples/class-7a-cp1251.csv" "$chroot_dir/tmp/"
in_root stelmar-batch /tmp/class-7a-cp1251.csv /tmp/class | sed 's/^/   /'
echo "== the same class as PDF, laid out with the fonts the package brings"
in_root stelmar-batch --format pdf /tmp/class-7a-cp1251.csv /tmp/pdf | sed 's/^/   /'
pdfs=$(find "$chroot_dir/tmp/pdf" -name '*.pdf' | wc -l)
if [ "$pdfs" -ne 4 ] || ! grep -aq 'LiberationSerif' "$chroot_dir"/tmp/pdf/*.pdf; then
    echo "FAIL: $pdfs PDFs written in the clean root, or without Liberation Serif"
    exit 1
fi
echo "   4 PDFs in Liberation Serif"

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

echo "== removing the package"
in_root apt-get remove -y -q stelmar >/dev/null 2>&1
if [ -e "$chroot_dir/usr/bin/stelmar" ]; then
    echo "FAIL: /usr/bin/stelmar is still there after removal"
    exit 1
fi
echo "$(basename "$deb") installs and runs on a clean Debian 12"
