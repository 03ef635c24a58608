#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds Stelmar for Windows x86_64 with Debian's MinGW-w64 into
# build-windows/ (or $STELMAR_WINDOWS_BUILD_DIR), from the Qt and ICU/Nuspell
# prefixes in ../shared/toolchains/ (or $STELMAR_WINDOWS_TOOLCHAINS), then
# lays out in <build>/Stelmar/ the folder a Windows PC runs the programs
# from: stelmar.exe, stelmar-batch.exe and stelmar-batch-documents.exe with
# every DLL, plugin, font and dictionary they load.
#   build-windows.sh [--installer] [TARGET...]
# --installer also makes the NSIS installer <build>/stelmar-<version>-setup.exe.
# TARGETs are built instead of everything (the folder is laid out only for a
# full build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${STELMAR_WINDOWS_BUILD_DIR:-$root/build-windows}
toolchains=${STELMAR_WINDOWS_TOOLCHAINS:-$root/../shared/toolchains}
installer=false
targets=()
for argument in "$@"; do
    case $argument in
    --installer) installer=true ;;
    *) targets+=(--target "$argument") ;;
    esac
done

bash "$root/scripts/install-deps.sh" run windows

# The prefixes go into the build folder, not /opt: CI's shared folder is
# read-only and the machine's /opt is not the build's to change. Qt's CMake
# files find their prefix from where they are, and the chain-loaded
# toolchain file is named on the command line. The stamp unpacks them again
# when a tarball changes.
qt_tarball=$toolchains/qt6.4.2-mingw-x86_64-shared.tar.zst
icu_tarball=$toolchains/icu-nuspell-mingw-x86_64.tar.zst
for file in "$qt_tarball" "$icu_tarball" "$toolchains/mingw-x86_64-posix.cmake"; do
    if [ ! -f "$file" ]; then
        echo "build-windows.sh: $file is missing (set STELMAR_WINDOWS_TOOLCHAINS to the toolchains folder)" >&2
        exit 1
    fi
done
unpacked=$build_dir/toolchains
stamp=$(cat "$qt_tarball" "$icu_tarball" "$toolchains/mingw-x86_64-posix.cmake" | sha256sum | cut -d' ' -f1)
if [ "$(cat "$unpacked/stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "Unpacking the Windows toolchains into $unpacked"
    rm -rf "$unpacked"
    mkdir -p "$unpacked"
    tar --zstd -xf "$qt_tarball" -C "$unpacked"
    tar --zstd -xf "$icu_tarball" -C "$unpacked"
    cp "$toolchains/mingw-x86_64-posix.cmake" "$unpacked/"
    echo "$stamp" >"$unpacked/stamp"
fi

# The preset names the default build folder; another one is given whole.
cmake --preset windows -S "$root" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$unpacked/qt6-mingw/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$unpacked/mingw-x86_64-posix.cmake" \
    -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$unpacked/prefix"
cmake --build "$build_dir" --parallel "${targets[@]}"
[ ${#targets[@]} -eq 0 ] || exit 0

# Qt 6.4 has no windeployqt for a Linux host: the folder is the install
# tree, whose rules copy every DLL the programs name (see
# packaging/windows/).
folder=$build_dir/Stelmar
rm -rf "$folder"
cmake --install "$build_dir" --prefix "$folder" --strip
echo "Windows programs laid out in $folder"

if $installer; then
    cmake --build "$build_dir" --target windows-installer
fi
