#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the NSIS installer of the laid-out Windows folder:
#   make-installer.sh FOLDER VERSION OUTFILE [LICENSE]
# Every file of FOLDER is listed by name, for the installer to put in place
# and the uninstaller to take away again (and nothing else).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$(cd "$1" && pwd)
version=$2
outfile=$3
licence=${4:-}
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

windows_path() { printf '%s' "${1//\//\\}"; }
(
    cd "$folder"
    find . -mindepth 1 -type d | sort | sed 's#^\./##' >"$lists/folders"
    find . -type f | sort | sed 's#^\./##' >"$lists/files"
)
{
    echo 'SetOutPath "$INSTDIR"'
    while IFS= read -r file; do
        dir=$(dirname "$file")
        if [ "$dir" = . ]; then
            echo 'SetOutPath "$INSTDIR"'
        else
            echo "SetOutPath \"\$INSTDIR\\$(windows_path "$dir")\""
        fi
        echo "File \"$folder/$file\""
    done <"$lists/files"
} >"$lists/files.nsh"
{
    while IFS= read -r file; do
        echo "Delete \"\$INSTDIR\\$(windows_path "$file")\""
    done <"$lists/files"
    # The deepest folders first.
    sort -r "$lists/folders" | while IFS= read -r dir; do
        echo "RMDir \"\$INSTDIR\\$(windows_path "$dir")\""
    done
} >"$lists/unfiles.nsh"

defines=(-DVERSION="$version" -DFOLDER="$folder" -DOUTFILE="$outfile"
    -DFILES="$lists/files.nsh" -DUNFILES="$lists/unfiles.nsh" -DICON="$here/../../app/stelmar.ico")
[ -n "$licence" ] && [ -f "$licence" ] && defines+=(-DLICENSE="$licence")
makensis -V2 -INPUTCHARSET UTF8 "${defines[@]}" "$here/stelmar.nsi"
echo "Installer: $outfile"
