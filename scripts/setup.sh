#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine, then the interface's
# npm packages. Safe to run again: it installs only what is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
    build-essential cmake pkg-config
    libgtk-3-dev libwebkit2gtk-4.1-dev libfontconfig-dev
    libsoup-3.0-dev libsodium-dev nlohmann-json3-dev libzstd-dev libcpp-httplib-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick sqlite3 chromium fonts-dejavu-core webkit2gtk-driver
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
fi
if ((${#missing[@]})); then
    echo "Installing Debian packages: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

# npm ci only when the lock file changed since the last install.
stamp="$ROOT/ui/node_modules/.noctavo-lock"
if [[ ! -f "$stamp" ]] || ! cmp -s "$ROOT/ui/package-lock.json" "$stamp"; then
    (cd "$ROOT/ui" && npm ci --no-audit --no-fund)
    cp "$ROOT/ui/package-lock.json" "$stamp"
fi
