#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Stelmar needs for the given purposes, only
# those that are missing; apt-get runs through sudo when not root.
#   install-deps.sh [--print] [PURPOSE...]
# PURPOSE is one or more of:
#   run      build the program and the batch tool, and run them (the default)
#   test     build and run the tests (the window tests and the packaging checks)
#   analyse  the benchmarks, the fuzzers and the sanitizer build
#   package  make the Debian packages (debian/, and cpack's .deb) and check them
#            in a clean Debian 12 root
#   all      everything above
#   windows  cross-build for Windows, test under Wine, make the installer
#            (not part of all: the MinGW compilers and Wine are large)
# --print lists the packages instead of installing them.
set -euo pipefail

print=false
purposes=()
for argument in "$@"; do
    case $argument in
    --print) print=true ;;
    run | test | analyse | package | windows) purposes+=("$argument") ;;
    all) purposes+=(run test analyse package) ;;
    *)
        echo "install-deps.sh: unknown purpose '$argument' (run, test, analyse, package, windows, all)" >&2
        exit 2
        ;;
    esac
done
[ ${#purposes[@]} -eq 0 ] && purposes=(run)

packages=()
for purpose in "${purposes[@]}"; do
    case $purpose in
    run)
        packages+=(
            cmake ninja-build g++ pkg-config
            qt6-base-dev qt6-base-dev-tools libgl-dev
            fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n qt6-l10n-tools
            libnuspell-dev hunspell-ru fonts-liberation2 zlib1g-dev
        )
        ;;
    test) packages+=(xvfb xauth desktop-file-utils appstream poppler-utils unzip man-db) ;;
    analyse) packages+=(libbenchmark-dev clang clang-tidy clang-format libclang-rt-14-dev libhunspell-dev time) ;;
    package) packages+=(dpkg-dev file debhelper lintian mmdebstrap xvfb x11-utils poppler-utils unzip) ;;
    # The Russian dictionary and the Liberation fonts are copied beside the
    # Windows programs from hunspell-ru and fonts-liberation2 (run).
    windows) packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 nsis zstd) ;;
    esac
done
# Each package once, in the order first named.
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')

if $print; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

# The npm packages the build reads, whatever Debian packages are missing.
bash "$(dirname "$0")/install-npm-deps.sh"

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
