#!/usr/bin/env bash
# Regenerates docs/performance.md from one run on this machine: builds the benchmark with its
# OpenCV peers, runs every pair interleaved (ours, peer and memcpy within the same iterations),
# measures the desktop figures on an Xvfb of its own, and fills bench/performance_template.md.
# Takes the soak's figures from build/perf/soak.json when scripts/perf-soak.sh has run.
# Usage: bash scripts/perf-report.sh [REPETITIONS] [MIN_TIME_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
reps=${1:-7}
min_time=${2:-0.3}
out="$root/build/perf"
mkdir -p "$out"

cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPOTWISE_BENCH=ON \
    -DSPOTWISE_BENCH_OPENCV=ON -DSPOTWISE_TESTS=ON >"$out/configure.log"
targets=(spotwise_bench_opencv)
if grep -q '^SPOTWISE_DESKTOP:BOOL=ON' "$out/build/CMakeCache.txt"; then
    targets+=(spotwise spotwise_test_game)
    grep -q desktop_figures "$out/build/build.ninja" && targets+=(desktop_figures)
fi
cmake --build "$out/build" --target "${targets[@]}" -j "${JOBS:-2}" >"$out/build.log"

machine_json() {
    local load_before=$1 load_after=$2 command=$3
    python3 - "$load_before" "$load_after" "$command" "$out/build/CMakeCache.txt" <<'PY'
import json, os, platform, re, subprocess, sys
def first(pattern, text, default="?"):
    m = re.search(pattern, text, re.M)
    return m.group(1).strip() if m else default
cpuinfo = open("/proc/cpuinfo").read()
flags = set(first(r"^flags\s*:(.*)$", cpuinfo, "").split())
vectors = [n for n, f in (("AVX2", "avx2"), ("AVX-512 BW", "avx512bw"), ("AVX-512 VBMI", "avx512vbmi")) if f in flags]
cache = open(sys.argv[4]).read()
def pkg(name):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True).stdout or "?"
    except OSError:
        return "?"
os_name = first(r'^PRETTY_NAME="(.*)"', open("/etc/os-release").read())
compiler = subprocess.run([first(r"^CMAKE_CXX_COMPILER:\w+=(.*)$", cache, "c++"), "--version"], capture_output=True, text=True).stdout.splitlines()[0]
def getconf(name):
    try:
        v = subprocess.run(["getconf", name], capture_output=True, text=True).stdout.strip()
        return int(v) if v.isdigit() else 0
    except OSError:
        return 0
caches = [(label, getconf(name)) for label, name in (("L1 data", "LEVEL1_DCACHE_SIZE"), ("L2", "LEVEL2_CACHE_SIZE"), ("L3", "LEVEL3_CACHE_SIZE"))]
print(json.dumps({
    "caches": ", ".join(f"{label} {size // 1024} KiB" for label, size in caches if size),
    "cpu": first(r"^model name\s*:(.*)$", cpuinfo),
    "cores": os.cpu_count(),
    "vectors": ", ".join(vectors) or "baseline x86-64",
    "load_before": sys.argv[1], "load_after": sys.argv[2],
    "os": os_name, "compiler": compiler,
    "opencv": subprocess.run(["pkg-config", "--modversion", "opencv4"], capture_output=True, text=True).stdout.strip() or "?",
    "benchmark": pkg("libbenchmark-dev").split("-")[0],
    "date": subprocess.run(["date", "-u", "+%Y-%m-%d %H:%M UTC"], capture_output=True, text=True).stdout.strip(),
    "command": sys.argv[3],
}))
PY
}

loadavg() { cut -d' ' -f1-3 /proc/loadavg | sed 's/ /, /g'; }

bench_args=(--benchmark_min_time="$min_time" --benchmark_repetitions="$reps"
    --benchmark_format=json --benchmark_out_format=json --benchmark_out="$out/run.json")
before=$(loadavg)
echo "benchmark: $reps repetitions, load $before"
"$out/build/bench/spotwise_bench_opencv" "${bench_args[@]}" >/dev/null
after=$(loadavg)
machine_json "$before" "$after" \
    "spotwise_bench_opencv --benchmark_min_time=$min_time --benchmark_repetitions=$reps" \
    >"$out/machine.json"

desktop=-
if [ -x "$out/build/bench/desktop_figures" ]; then
    echo "desktop figures"
    "$out/build/bench/desktop_figures" --program "$out/build/src/main/spotwise" \
        --game "$out/build/tests/desktop/spotwise_test_game" --runs 5 >"$out/desktop.json"
    desktop="$out/desktop.json"
fi
soak=-
[ -f "$out/soak.json" ] && soak="$out/soak.json"

python3 bench/perf_report.py bench/performance_template.md "$out/run.json" "$out/machine.json" \
    --desktop "$desktop" --soak "$soak" >docs/performance.md.new
mv docs/performance.md.new docs/performance.md
echo "wrote docs/performance.md"
