#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what running needs, builds the program and the batch tool (not the
# tests), and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run
bash "$root/scripts/build.sh" stelmar stelmar-batch
exec "${STELMAR_BUILD_DIR:-$root/build}/app/stelmar" "$@"
