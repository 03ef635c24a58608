# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by check-deb.sh and check-deb-clean-root.sh; sourced, not run.

# The .deb to check: the one given, or the newest in build/. Prints its
# absolute path; exits when there is none.
choose_deb() {
    local root=$1 given=${2:-}
    local deb=${given:-$(ls -t "$root"/build/stelmar_*.deb 2>/dev/null | head -1 || true)}
    if [ -n "$given" ] && [ ! -f "$given" ]; then
        echo "No such file: $given" >&2
        exit 2
    fi
    if [ -z "$deb" ]; then
        echo "No .deb given and none in $root/build; run cpack in the build folder first." >&2
        exit 2
    fi
    echo "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
}

require_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root: $1." >&2
        exit 2
    fi
}

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs those of the packages named that are missing.
install_missing() {
    local missing=() package
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}
