#!/usr/bin/env bash
# Builds Spotwise and runs every test: unit and scenario tests (also under ASan + UBSan), the
# desktop suite on its own Xvfb, the Windows build under Wine, bounded fuzzing and a short
# benchmark run, and the packages (.deb, Windows zip and installer) built and installed as a
# user would. Installs what it needs first. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
bash scripts/setup-debian.sh || { echo "setup failed"; echo "0 passed, 1 failed"; exit 1; }

passed=0
failed=0
log_dir="$root/build/logs"
mkdir -p "$log_dir"

# ctest_stage NAME BUILD_DIR CTEST_ARGS...: runs ctest, adds its counts.
ctest_stage() {
    local name=$1 dir=$2
    shift 2
    echo "== $name"
    ctest --test-dir "$dir" --output-on-failure --timeout 600 "$@" 2>&1 | tee "$log_dir/$name.log"
    local line total nfail
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log_dir/$name.log" | tail -n 1)
    if [ -z "$line" ]; then
        if grep -q 'No tests were found' "$log_dir/$name.log"; then return; fi
        echo "$name: ctest did not finish"
        failed=$((failed + 1))
        return
    fi
    nfail=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - nfail))
    failed=$((failed + nfail))
}

# build_stage NAME DIR CMAKE_ARGS...: configures and builds; a failure counts as one failed test.
build_stage() {
    local name=$1 dir=$2
    shift 2
    echo "== build $name"
    # The build writes its log whole; only then are its first warnings shown. (Cutting a pipe
    # from the build short would stop the build itself.)
    if cmake -S "$root" -B "$dir" -G Ninja "$@" >"$log_dir/configure-$name.log" 2>&1 &&
        cmake --build "$dir" -j "$jobs" >"$log_dir/build-$name.log" 2>&1; then
        grep -E 'error|warning' "$log_dir/build-$name.log" | head -n 40
        return 0
    fi
    tail -n 60 "$log_dir/configure-$name.log" "$log_dir/build-$name.log" 2>/dev/null
    echo "build $name failed"
    failed=$((failed + 1))
    return 1
}

# check_stage NAME COMMAND...: a check that passes or fails as a whole (one test).
check_stage() {
    local name=$1
    shift
    echo "== $name"
    if "$@" >"$log_dir/$name.log" 2>&1; then
        passed=$((passed + 1))
    else
        head -n 60 "$log_dir/$name.log"
        echo "$name failed"
        failed=$((failed + 1))
    fi
}

# Every C++ source laid out as the repository's .clang-format says.
format_check() {
    find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run -Werror
}
check_stage format format_check
check_stage includes bash scripts/check-includes.sh

# Every build of CI's (release, asan, mingw, fuzz, bench) warns about shadowing, lossy conversions
# and extensions too, and stops on any warning.
strict=(-DSPOTWISE_STRICT_WARNINGS=ON -DSPOTWISE_WERROR=ON)

release_built=0
mingw_built=0
if build_stage release build/release -DCMAKE_BUILD_TYPE=Release "${strict[@]}"; then
    release_built=1
    ctest_stage unit-scenario build/release -L 'unit|scenario'
    ctest_stage desktop build/release -L desktop
    # The chosen checks of .clang-tidy over our own sources, with the release build's flags.
    check_stage tidy run-clang-tidy -p build/release -j "$jobs" -quiet -extra-arg=-Wno-error "^$root/src/"
fi

if build_stage asan build/asan -DCMAKE_BUILD_TYPE=Debug -DSPOTWISE_SANITIZE=ON -DSPOTWISE_DESKTOP=OFF \
    "${strict[@]}"; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest_stage asan build/asan -L 'unit|scenario'
fi

if [ -f cmake/mingw-w64-x86_64.cmake ]; then
    if build_stage mingw build/mingw -DCMAKE_BUILD_TYPE=Release "${strict[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"; then
        mingw_built=1
        ctest_stage wine build/mingw -L wine
        # The MSVC build as far as this machine allows: clang-cl, syntax only, mingw's headers.
        check_stage msvc-syntax bash scripts/check-msvc-syntax.sh build/mingw
    fi
fi

if [ -d fuzz ] && [ -f fuzz/CMakeLists.txt ]; then
    # Under clang the strict set leaves out the sign changes that GCC's leaves out (CMakeLists.txt).
    if build_stage fuzz build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPOTWISE_FUZZ=ON \
        -DSPOTWISE_DESKTOP=OFF -DSPOTWISE_TESTS=OFF "${strict[@]}" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++; then
        for target in build/fuzz/fuzz/fuzz_*; do
            [ -x "$target" ] || continue
            name=$(basename "$target")
            corpus="$root/build/fuzz/corpus-$name"
            mkdir -p "$corpus"
            seeds="$root/fuzz/seeds/${name#fuzz_}"
            [ -d "$seeds" ] || seeds=""
            echo "== $name (${FUZZ_SECONDS:-60} s)"
            if "$target" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=4096 -timeout=30 \
                "$corpus" $seeds >"$log_dir/$name.log" 2>&1; then
                passed=$((passed + 1))
            else
                tail -n 40 "$log_dir/$name.log"
                failed=$((failed + 1))
            fi
        done
    fi
fi

if [ -f bench/CMakeLists.txt ]; then
    if build_stage bench build/bench -DCMAKE_BUILD_TYPE=Release -DSPOTWISE_BENCH=ON \
        -DSPOTWISE_TESTS=OFF -DSPOTWISE_DESKTOP=OFF "${strict[@]}"; then
        for b in build/bench/bench/spotwise_bench*; do
            [ -x "$b" ] || continue
            if "$b" --benchmark_min_time=0.01 >"$log_dir/bench.log" 2>&1; then
                passed=$((passed + 1))
            else
                tail -n 20 "$log_dir/bench.log"
                failed=$((failed + 1))
            fi
        done
    fi
fi

# package_step NAME COMMAND...: one counted step; its PASS/FAIL/INFO lines are shown.
package_step() {
    local name=$1
    shift
    echo "== $name"
    if "$@" >"$log_dir/$name.log" 2>&1; then
        passed=$((passed + 1))
        grep -E '^(INFO|  suite: INFO)' "$log_dir/$name.log"
    else
        grep -E '^FAIL' "$log_dir/$name.log"
        tail -n 40 "$log_dir/$name.log"
        failed=$((failed + 1))
    fi
}

if [ -f cmake/packaging.cmake ]; then
    if [ "$release_built" -eq 1 ]; then
        rm -f build/release/spotwise_*.deb
        package_step package-deb bash -c 'cd build/release && cpack -G DEB'
        deb=$(ls build/release/spotwise_*_amd64.deb 2>/dev/null | head -n 1)
        if [ -n "$deb" ]; then
            echo "INFO $(basename "$deb"): $(stat -c %s "$deb") bytes"
            package_step lintian lintian --fail-on error,warning --display-info "$deb"
            package_step deb-install bash packaging/tests/deb_install_test.sh "$deb" build/release
        fi
    fi
    if [ "$mingw_built" -eq 1 ]; then
        rm -f build/mingw/spotwise-*-win64*
        package_step package-windows bash -c 'cd build/mingw && cpack'
        for p in build/mingw/spotwise-*-win64.zip build/mingw/spotwise-*-win64-setup.exe; do
            [ -f "$p" ] && echo "INFO $(basename "$p"): $(stat -c %s "$p") bytes"
        done
        package_step windows-install bash packaging/tests/windows_install_test.sh build/mingw
    fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
