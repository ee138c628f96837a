#!/usr/bin/env bash
# Installs everything Spotwise needs to build, run and test on a fresh Debian machine (as root).
# Safe to run again: apt-get skips what is there already.
set -euo pipefail
packages=(
    build-essential cmake ninja-build ccache pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libgl-dev
    libpng-dev libjpeg62-turbo-dev libtiff-dev libgif-dev
    libx11-dev libx11-xcb-dev libxcb1-dev libxcb-xtest0-dev libxcb-shm0-dev libxcb-keysyms1-dev
    libxtst-dev libxext-dev
    xvfb x11-utils xdotool openbox fonts-wqy-zenhei imagemagick
    clang libclang-rt-14-dev
    mingw-w64 libz-mingw-w64-dev wine64 wine locales
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -o DPkg::Lock::Timeout=600
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
# Wine needs the Chinese locale so that its ANSI code page is 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
