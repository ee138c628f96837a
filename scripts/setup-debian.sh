#!/usr/bin/env bash
# Installs what Spotwise needs on a fresh Debian machine (as root, or with sudo). Safe to run
# again: apt-get skips what is there already.
#   setup-debian.sh --run   building and running the program (and the demo without a display)
#   setup-debian.sh         everything: also the test toolchain (what scripts/test.sh needs)
# One list per purpose; add a package to the list of what needs it.
set -euo pipefail

# Building and running.
build_packages=(build-essential cmake ninja-build ccache pkg-config git)
# Every build configures the test folder, which needs GoogleTest's headers.
build_test_headers=(libgtest-dev libgmock-dev)
desktop_packages=(qt6-base-dev libgl-dev)
codec_packages=(libpng-dev libjpeg62-turbo-dev libtiff-dev libgif-dev)
x11_packages=(
    libx11-dev libx11-xcb-dev libxcb1-dev libxcb-xtest0-dev libxcb-shm0-dev libxcb-keysyms1-dev
    libxtst-dev libxext-dev
)
# The demo that scripts/run.sh runs when there is no display: its own X server, Chinese texts.
demo_packages=(xvfb fonts-wqy-zenhei)

# Testing.
# x11-xserver-utils: xrandr, which splits the test screen into two monitors, and xsetroot.
desktop_test_packages=(x11-utils x11-xserver-utils xdotool openbox imagemagick)
sanitizer_fuzz_packages=(clang libclang-rt-14-dev)
# The format and clang-tidy stages; the MSVC syntax check (clang-cl comes with clang, Python reads
# the compile commands).
style_packages=(clang-format clang-tidy clang python3)
# OpenCV is only the benchmark's peer; Python writes docs/performance.md (scripts/perf-report.sh).
bench_packages=(libbenchmark-dev libopencv-dev python3)
windows_test_packages=(mingw-w64 libz-mingw-w64-dev wine64 wine locales)
package_test_packages=(nsis lintian file dpkg-dev unzip)
# Real photographs that the finder's puzzles are cut from.
finder_test_packages=(mate-backgrounds)

packages=("${build_packages[@]}" "${build_test_headers[@]}" "${desktop_packages[@]}"
          "${codec_packages[@]}" "${x11_packages[@]}" "${demo_packages[@]}")
with_tests=1
case "${1:-}" in
    --run) with_tests=0 ;;
    --test | "") ;;
    *)
        echo "usage: $0 [--run | --test]" >&2
        exit 2
        ;;
esac
if [ "$with_tests" -eq 1 ]; then
    packages+=("${desktop_test_packages[@]}" "${sanitizer_fuzz_packages[@]}" "${style_packages[@]}"
               "${bench_packages[@]}"
               "${windows_test_packages[@]}" "${package_test_packages[@]}"
               "${finder_test_packages[@]}")
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -o DPkg::Lock::Timeout=600
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

[ "$with_tests" -eq 1 ] || exit 0
# Wine needs the Chinese locale so that its ANSI code page is 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
    $SUDO sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
