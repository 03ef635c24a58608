#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the orig source tarball the Debian package builds from, without the
# network: the files git tracks (as they are in the work tree, debian/ left
# out, as Debian's orig tarballs have it) and the files of the petrovich npm
# package that the build reads, which npm fetches here and no package build
# does.
#   source-tarball.sh [OUTDIR]    (default: the current folder)
# Writes OUTDIR/stelmar_VERSION.orig.tar.xz and prints its path. The same
# files and the same commit give the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out_dir=$(mkdir -p "${1:-.}" && cd "${1:-.}" && pwd)

version=$(sed -n 's/^project(stelmar VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
    echo "source-tarball.sh: no version in $root/CMakeLists.txt" >&2
    exit 1
fi
bash "$root/scripts/install-npm-deps.sh"

# What the build and the licence need of petrovich: the rules, the
# package's own description and its notice. Its minified JavaScript, build
# scripts and tests are not the program's source.
petrovich=third_party/petrovich/node_modules/petrovich
petrovich_files=(LICENSE README.md package.json rules.json)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/stelmar-$version
mkdir "$tree"
cd "$root"
git ls-files -z --cached | grep -zv '^debian/' | while IFS= read -r -d '' file; do
    # A file deleted in the work tree but not yet in git is left out.
    [ -e "$file" ] || [ -L "$file" ] || continue
    mkdir -p "$tree/$(dirname "$file")"
    cp -P --preserve=mode "$file" "$tree/$file"
done
mkdir -p "$tree/$petrovich"
for file in "${petrovich_files[@]}"; do
    cp "$petrovich/$file" "$tree/$petrovich/$file"
done

# The last commit's time on every file, names in order, no owner: the
# tarball's bytes follow from the files alone.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
tarball=$out_dir/stelmar_$version.orig.tar.xz
tar --create --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner \
    --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
    --directory "$work" "stelmar-$version" | xz -6 --threads=1 >"$tarball.tmp"
mv "$tarball.tmp" "$tarball"
echo "$tarball"
