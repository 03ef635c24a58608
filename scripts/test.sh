#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" all
bash "$root/scripts/build.sh"
cd "${STELMAR_BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "$(nproc)"
