#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the cross build under Wine, as CTest does for
# every test (the windows preset's CMAKE_CROSSCOMPILING_EMULATOR):
#   wine-run.sh PROGRAM.exe [ARGUMENT...]
# The Wine prefix is the build's own ($STELMAR_WINEPREFIX, else wine/ in the
# folder of the toolchains this script finds beside the program's build),
# made once with the crash dialog off, so that a program that fails ends
# instead of waiting for a click. Qt's variables reach a Windows program only
# as WINEQT_* (Wine keeps QT_* for the Unix Qt it may run), and Qt's and
# Qt Test's messages reach the terminal only with WINEQT_FORCE_STDERR_LOGGING.
set -euo pipefail
program=$1
shift
build_dir=${STELMAR_WINDOWS_BUILD_DIR:-}
if [ -z "$build_dir" ]; then
    # The build folder is the nearest one above the program with a cache.
    build_dir=$(cd "$(dirname "$program")" && pwd)
    while [ ! -f "$build_dir/CMakeCache.txt" ] && [ "$build_dir" != / ]; do
        build_dir=$(dirname "$build_dir")
    done
fi
toolchains=$build_dir/toolchains
export WINEPREFIX=${STELMAR_WINEPREFIX:-$build_dir/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# Debian's wine64 puts no wine on PATH.
wine=${STELMAR_WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Parallel tests: one makes the prefix, the others wait for it.
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX/.made.lock"
flock 9
if [ ! -f "$WINEPREFIX/.made" ]; then
    "$wine" wineboot -i >/dev/null 2>&1 || true
    # No crash dialog and no debugger: a crash is an exit status.
    "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    "$wine" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1 || true
    "$wineserver" -w
    touch "$WINEPREFIX/.made"
fi
flock -u 9
exec 9>&-
# The DLLs of Qt, ICU, Nuspell and the MinGW runtime, where the build
# tree's programs find them (the laid-out folder has its own copies).
dll_dirs=("$toolchains/qt6-mingw/bin" "$toolchains/prefix/bin"
    /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
path=""
for dir in "${dll_dirs[@]}"; do
    path+="${path:+;}Z:${dir//\//\\}"
done
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
export WINEQT_PLUGIN_PATH="Z:${toolchains//\//\\}\\qt6-mingw\\plugins"
export WINEQT_FORCE_STDERR_LOGGING=1
# Every QT_* variable of the caller (the tests' QT_QPA_PLATFORM among them).
# A value that is a Unix path becomes the Z: path Wine shows it as.
for name in $(compgen -e); do
    case $name in
    QT_*)
        value=${!name}
        [ "${value#/}" != "$value" ] && value="Z:${value//\//\\}"
        export "WINE$name=$value"
        ;;
    esac
done
exec "$wine" "$program" "$@"
