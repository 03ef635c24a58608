#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Windows installer under Wine as an IT person would: a silent
# install with the desktop shortcut, the program started from where it was
# installed, the batch tool run there on a sample class, and a silent
# uninstall that leaves nothing of it behind.
#   check-installer.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)
export STELMAR_WINDOWS_BUILD_DIR=$build_dir
wine_run=$root/scripts/wine-run.sh
installer=$(ls "$build_dir"/stelmar-*-setup.exe | head -n 1)
# A prefix of its own, so that nothing the tests left counts.
export STELMAR_WINEPREFIX=$build_dir/wine-installer
rm -rf "$STELMAR_WINEPREFIX"
drive=$STELMAR_WINEPREFIX/drive_c
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

failures=0
fail() {
    echo "FAIL (installer): $*"
    failures=$((failures + 1))
}

# Into a folder with Cyrillic letters, where every path the programs hand
# on (the dictionary's to Nuspell, the fonts') must be wide to be found.
"$wine_run" "$installer" /S /DESKTOP '/D=C:\Программы\Стелмар'
WINEPREFIX=$STELMAR_WINEPREFIX "$wineserver" -w
installed=$drive/Программы/Стелмар
menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Стелмар
desktop=$drive/users/Public/Desktop/Стелмар.lnk
for file in stelmar.exe stelmar-batch.exe stelmar-batch-documents.exe Uninstall.exe Qt6Core.dll \
    platforms/qwindows.dll platforms/qoffscreen.dll dictionaries/ru_RU.dic fonts/LiberationSerif-Regular.ttf \
    translations/qtbase_ru.qm doc/guide/README.md; do
    [ -f "$installed/$file" ] || fail "$file is not installed"
done
for link in "$menu/Стелмар.lnk" "$menu/Руководство учителя.lnk" "$menu/Удалить Стелмар.lnk" "$desktop"; do
    [ -f "$link" ] || fail "the shortcut $link is missing"
done
"$wine_run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Stelmar' /v DisplayVersion 2>/dev/null |
    grep -q "$(sed -n 's/^project(stelmar VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ||
    fail "the uninstall entry does not give the version"

# The batch tool from the installed folder, PDF included (its fonts and its
# helper beside it).
out=$drive/users/Public/out
"$wine_run" "$installed/stelmar-batch.exe" --places --format pdf "$root/docs/samples/class-7a-utf8.csv" \
    'C:\users\Public\out' >"$drive/batch.out" 2>"$drive/batch.err" || fail "the installed batch tool failed"
# The dictionary was found in the Cyrillic folder: no word goes unchecked.
if grep -q "unknown words are not listed" "$drive/batch.err"; then
    fail "the installed batch tool found no dictionary: $(cat "$drive/batch.err")"
fi
rm -f "$drive/batch.out" "$drive/batch.err"
[ "$(ls "$out"/*.pdf 2>/dev/null | wc -l)" = 4 ] || fail "the installed batch tool wrote no 4 PDFs"
pdffonts "$out"/Иванова_Анна_Сергеевна.pdf 2>/dev/null | grep -q LiberationSerif ||
    fail "the installed batch tool's PDF embeds no font"
rm -rf "$out"

# The program starts and keeps running until it is stopped (offscreen:
# CI has no display).
(WINEQT_QPA_PLATFORM=offscreen QT_QPA_PLATFORM=offscreen "$wine_run" "$installed/stelmar.exe" >/dev/null 2>&1) &
program=$!
sleep 8
if kill -0 "$program" 2>/dev/null; then
    echo "the installed program runs"
else
    fail "the installed program ended by itself"
fi
WINEPREFIX=$STELMAR_WINEPREFIX "$wineserver" -k || true
wait "$program" 2>/dev/null || true

"$wine_run" "$installed/Uninstall.exe" /S
# The uninstaller runs a copy of itself from the temporary folder.
WINEPREFIX=$STELMAR_WINEPREFIX "$wineserver" -w
[ ! -e "$installed" ] || fail "the uninstall left $(find "$installed" | head -n 5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstall left the Start-menu folder"
[ ! -e "$desktop" ] || fail "the uninstall left the desktop shortcut"
if "$wine_run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Stelmar' >/dev/null 2>&1; then
    fail "the uninstall left its registry entry"
fi
WINEPREFIX=$STELMAR_WINEPREFIX "$wineserver" -k || true
rm -rf "$STELMAR_WINEPREFIX"
if [ "$failures" -eq 0 ]; then
    echo "Installer: silent install, the program, the batch tool and silent uninstall all right"
fi
[ "$failures" -eq 0 ]
