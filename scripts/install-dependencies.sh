#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Brisvale need; only what is
# missing, so a second run costs nothing. Needs root (or sudo) on Debian 12.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang-format pkg-config
    qt6-base-dev qt6-declarative-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-httpserver-dev qt6-websockets-dev qt6-5compat-dev
    qt6-image-formats-plugins qt6-svg-dev qcoro-qt6-dev qt6-shadertools-dev qt6-shader-baker
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window
    qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qttest
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qt5compat-graphicaleffects qml6-module-qtquick-dialogs
    qml6-module-qt-labs-folderlistmodel qt6-webengine-dev qml6-module-qtwebengine
    fonts-inter fonts-noto-core fonts-noto-cjk bootstrap-icons xvfb xauth libgl1-mesa-dri
    libjpeg62-turbo-dev libvips-tools hyperfine openssl xdg-utils curl iproute2
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    sudo=""
    if ((EUID != 0)); then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The npm peers (a CouchDB-protocol server), exactly as the committed lockfile says; again only
# when the lockfile changed since the last install.
peers="$(dirname "$0")/../tools/npm-peers"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "Node.js 20.19 or newer with npm is needed for the local peers (tools/npm-peers)." >&2
    exit 1
fi
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number);
              process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)'; then
    echo "Node.js $(node --version) is too old: the local peers need 20.19 or newer." >&2
    exit 1
fi
if ! cmp -s "$peers/package-lock.json" "$peers/node_modules/.installed-from-lockfile"; then
    echo "Installing the npm peers"
    (cd "$peers" && npm ci --no-audit --no-fund --loglevel=error &&
        cp package-lock.json node_modules/.installed-from-lockfile)
fi
