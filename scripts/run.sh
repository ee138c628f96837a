#!/usr/bin/env bash
# Builds Spotwise (Release) and runs it. With DISPLAY set it runs on your desktop. Without one it
# runs a demo on its own Xvfb beside the test game: it saves PNG screenshots of every window, in
# Chinese and in English (the main window, the hotkey panel, the blinking overlay shown and
# hidden, the marks of the find chord, the picker during a drag and with its selection) into a
# folder it prints, and ends. It installs only what building and running need (the test toolchain comes
# with scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh --run
build=build/release
# The desktop program and the test game always: a build folder configured before without them
# would otherwise lack the targets below.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPOTWISE_DESKTOP=ON -DSPOTWISE_TESTS=ON >/dev/null
cmake --build "$build" --target spotwise spotwise_test_game spotwise_desktop_suite
program="$build/src/main/spotwise"
if [ -n "${DISPLAY:-}" ]; then
    exec "$program"
fi
shots="${SPOTWISE_DEMO_DIR:-$PWD/build/demo-screenshots}"
echo "No DISPLAY: running the demo on its own X server."
exec "$build/tests/desktop/spotwise_desktop_suite" --program "$program" \
    --game "$build/tests/desktop/spotwise_test_game" --wm none --demo "$shots"
