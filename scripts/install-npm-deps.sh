#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the npm packages the build reads: the rules for declining Russian
# names (petrovich, MIT licence), pinned in third_party/petrovich/package-lock.json.
# npm itself comes from Debian when the machine has none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder="$root/third_party/petrovich"

if [ -f "$folder/node_modules/petrovich/rules.json" ] \
    && grep -q '"version": "0.2.1"' "$folder/node_modules/petrovich/package.json"; then
    exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "npm is missing and neither root nor sudo is available" >&2
        exit 1
    fi
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm
fi

cd "$folder"
npm ci --no-audit --no-fund --ignore-scripts
