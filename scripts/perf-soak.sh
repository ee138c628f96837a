#!/usr/bin/env bash
# Ten minutes (or MINUTES) of comparison of two 800 x 600 pictures on an Xvfb of its own, with
# the program's memory sampled every minute; writes build/perf/soak.json, which
# scripts/perf-report.sh puts into docs/performance.md. Not part of scripts/test.sh: it takes
# the whole time it measures.
# Usage: bash scripts/perf-soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
out="$(pwd)/build/perf"
mkdir -p "$out"
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPOTWISE_BENCH=ON \
    -DSPOTWISE_BENCH_OPENCV=ON -DSPOTWISE_TESTS=ON >"$out/configure.log"
cmake --build "$out/build" --target spotwise spotwise_test_game desktop_figures -j "${JOBS:-2}" \
    >"$out/build-soak.log"
"$out/build/bench/desktop_figures" --program "$out/build/src/main/spotwise" \
    --game "$out/build/tests/desktop/spotwise_test_game" --soak-minutes "$minutes" \
    >"$out/soak.json.new"
mv "$out/soak.json.new" "$out/soak.json"
cat "$out/soak.json"
