#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Brisvale need; only what is
# missing, so a second run costs nothing. Needs root (or sudo) on Debian 12.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang-format pkg-config
    qt6-base-dev qt6-declarative-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-httpserver-dev qt6-websockets-dev qt6-networkauth-dev qt6-5compat-dev
    qt6-image-formats-plugins qt6-svg-dev qcoro-qt6-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window
    qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qttest
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qt5compat-graphicaleffects qml6-module-qtquick-dialogs
    qml6-module-qt-labs-folderlistmodel qt6-webengine-dev qml6-module-qtwebengine
    fonts-inter bootstrap-icons xvfb xauth libgl1-mesa-dri
    libjpeg62-turbo-dev libvips-tools hyperfine openssl
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=""
if ((EUID != 0)); then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
