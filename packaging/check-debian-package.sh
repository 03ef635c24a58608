#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made the Debian way and tried as a school's machine
# gets it: makes the orig tarball (scripts/source-tarball.sh), builds the
# source and binary packages from it with dpkg-buildpackage with no network
# at all, runs lintian --pedantic on them (any error or warning fails), then
# installs the .deb into a clean Debian 12 root and runs it there
# (packaging/check-deb-clean-root.sh).
# Usage (as root): bash packaging/check-debian-package.sh [OUTDIR]
# The packages are left in OUTDIR (default: build-debian/ in the checkout).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/packaging/deb-check-common.sh"
require_root "the build dependencies are installed with apt-get and the check root is made with chroot"

out_dir=${1:-$root/build-debian}
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
# Only what an earlier run of this script left there.
rm -rf "$out_dir"/stelmar[_-]* "$out_dir/unpacked" "$out_dir"/{build-dep,build,lintian}.log
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }

echo "== the orig tarball"
tarball=$(bash "$root/scripts/source-tarball.sh" "$out_dir" | tail -n 1)
version=$(basename "$tarball" | sed 's/^stelmar_\(.*\)\.orig\.tar\.xz$/\1/')
echo "   $(basename "$tarball"): $(du -k "$tarball" | cut -f1) KiB"
tar -xJf "$tarball" -C "$out_dir"
tree=$out_dir/stelmar-$version
cp -r "$root/debian" "$tree/debian"
debian_version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
if [ "${debian_version%-*}" != "$version" ]; then
    echo "FAIL: debian/changelog is at $debian_version, CMakeLists.txt at $version" >&2
    exit 1
fi

echo "== the build dependencies"
install_missing dpkg-dev debhelper lintian
DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends "$tree" >"$out_dir/build-dep.log" 2>&1 \
    || { cat "$out_dir/build-dep.log"; exit 1; }

echo "== dpkg-buildpackage, in a network namespace with no network"
(cd "$tree" && unshare --net -- dpkg-buildpackage -us -uc -sa -jauto) >"$out_dir/build.log" 2>&1 \
    || { tail -n 60 "$out_dir/build.log"; echo "FAIL: the package does not build offline (log: $out_dir/build.log)"; exit 1; }
grep -E '^[0-9]+% tests passed' "$out_dir/build.log" | sed 's/^/   /' || true
changes=$out_dir/stelmar_${debian_version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
for file in "$out_dir"/*.deb "$out_dir"/*.dsc "$out_dir"/*.debian.tar.*; do
    echo "   $(basename "$file"): $(du -k "$file" | cut -f1) KiB"
done
echo "   built in $(elapsed)"

echo "== lintian --pedantic"
# Every tag shown; errors and warnings fail, the info and pedantic notes
# are listed to read.
lintian --pedantic --display-info --fail-on error,warning "$changes" | tee "$out_dir/lintian.log" \
    || { echo "FAIL: lintian finds errors or warnings"; exit 1; }
[ -s "$out_dir/lintian.log" ] || echo "   no tag at all"

deb=$(ls "$out_dir"/stelmar_"${debian_version}"_*.deb)
echo "== hardening of the installed programs"
unpacked=$out_dir/unpacked
dpkg-deb -x "$deb" "$unpacked"
for program in usr/bin/stelmar usr/bin/stelmar-batch usr/libexec/stelmar/stelmar-batch-documents; do
    headers=$(readelf -W -d -l "$unpacked/$program")
    symbols=$(readelf -W --dyn-syms "$unpacked/$program")
    missing=()
    grep -q 'GNU_RELRO' <<<"$headers" || missing+=(RELRO)
    grep -qE 'BIND_NOW|FLAGS.*NOW' <<<"$headers" || missing+=(BIND_NOW)
    grep -q 'PIE' <<<"$headers" || missing+=(PIE)
    grep -q '__stack_chk_fail' <<<"$symbols" || missing+=(stack-protector)
    if [ ${#missing[@]} -ne 0 ]; then
        echo "FAIL: /$program lacks ${missing[*]}"
        exit 1
    fi
    echo "   /$program: full RELRO, PIE, stack protector"
done

echo "== the .deb in a clean Debian 12 root"
bash "$root/packaging/check-deb-clean-root.sh" "$deb"
echo "check-debian-package.sh: all passed in $(elapsed)"
