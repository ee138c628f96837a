#!/usr/bin/env bash
# The MSVC build, checked as far as a Linux machine allows: every translation unit of src/ that the
# Windows build compiles (the core, the shared platform parts, platform/win32, the entry points)
# is parsed by clang-cl in MSVC mode (target x86_64-pc-windows-msvc, _MSC_VER 1930, MS
# compatibility), syntax only, with the flags and include folders the mingw build gives it.
#   check-msvc-syntax.sh BUILD_DIR    BUILD_DIR: a configured mingw build (compile_commands.json)
# Prints each file that fails with clang-cl's errors and fails; prints "msvc syntax: ok (N files)"
# otherwise.
#
# The Windows SDK and MSVC's standard library cannot be had here, so the headers are mingw-w64's
# (the Windows API and the C runtime) and mingw's libstdc++. Three flags make those headers parse in
# MSVC mode; each is what the headers expect, not a change to our code:
# - __GNUC__ is defined (-fgnuc-version): without it mingw's _mingw.h defines __attribute__(x) away,
#   which breaks clang's own intrinsic headers that windows.h includes;
# - __declspec is a macro of itself: mingw's _mingw.h only defines __MINGW_IMPORT (used by
#   time.h) when __declspec is a macro, as it is under GCC; the keyword's meaning is unchanged;
# - __STRICT_ANSI__, as clang and GCC define it for -std=c++20: libstdc++ then knows __int128's
#   traits, which it otherwise expects from GCC's own predefined macros.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: check-msvc-syntax.sh BUILD_DIR}
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "no $commands: configure the mingw build first" >&2; exit 1; }

clang_cl=$(command -v clang-cl || ls /usr/lib/llvm-*/bin/clang-cl 2>/dev/null | sort -V | tail -n 1)
[ -x "$clang_cl" ] || { echo "clang-cl not found (Debian package clang)" >&2; exit 1; }
resource_dir=$("$(dirname "$clang_cl")/clang" -print-resource-dir)
mingw_cxx=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++)
[ -n "$mingw_cxx" ] || { echo "mingw-w64 g++ not found" >&2; exit 1; }

# The system include folders of the mingw compiler, but GCC's own (intrinsics, fixed headers):
# clang-cl brings its own.
system_dirs=()
while IFS= read -r dir; do
    dir=$(realpath "$dir")
    case "$dir" in
        */gcc/*/include | */gcc/*/include-fixed) continue ;;
    esac
    system_dirs+=(-imsvc "$dir")
done < <(echo | "$mingw_cxx" -xc++ -E -v - 2>&1 |
    sed -n '/#include <...> search starts here/,/End of search list/p' | sed -n 's/^ //p')
system_dirs+=(-imsvc "$resource_dir/include")

msvc_flags=(--target=x86_64-pc-windows-msvc -fms-compatibility-version=19.30 /Zs /EHsc /X
            /clang:-fgnuc-version=12 /D__STRICT_ANSI__ /D__declspec=__declspec "${system_dirs[@]}")

# One line per translation unit of src/: the file, then its -I, -isystem, -D, -U and -std flags
# in clang-cl's spelling, separated by tabs.
units=$(python3 - "$commands" "$root/src/" <<'EOF'
import json, shlex, sys
entries = json.load(open(sys.argv[1]))
src = sys.argv[2]
for e in entries:
    f = e["file"]
    if not f.startswith(src) or not f.endswith(".cpp"):
        continue
    args = shlex.split(e["command"]) if "command" in e else e["arguments"]
    flags, i = [], 0
    while i < len(args):
        a = args[i]
        if a in ("-I", "-isystem", "-D", "-U") and i + 1 < len(args):
            a, i = a + args[i + 1], i + 1
        if a.startswith("-isystem"):
            flags += ["-imsvc", a[len("-isystem"):]]
        elif a.startswith(("-I", "-D", "-U")):
            flags.append(a)
        elif a.startswith("-std=c++"):
            flags.append("/std:c++" + a[len("-std=c++"):])
        i += 1
    print("\t".join([f] + flags))
EOF
) || exit 1

# Extra flags for one file, where mingw-w64's headers and MSVC mode cannot meet:
# - host_files.cpp: shlobj.h brings shobjidl.h, whose inline helpers of Windows 7 (the shell
#   library ones) take __uuidof of COM interfaces that mingw-w64 declares without the uuid that
#   MSVC's __uuidof reads (the SDK's headers attach it). Shell declarations newer than IE 6 are
#   left out there; the file uses none of them, and one it used would fail as undeclared.
extra_flags() {
    case "$1" in
        */src/platform/win32/host_files.cpp) echo /D_WIN32_IE=0x0600 ;;
    esac
}

# check_unit FILE FLAGS...: clang-cl's output goes to the file's log; a failure leaves a mark.
out_dir=$(mktemp -d)
trap 'rm -rf "$out_dir"' EXIT
check_unit() {
    local file=$1 log
    shift
    log="$out_dir/$(tr / _ <<<"${file#"$root"/}")"
    echo "== ${file#"$root"/}" >"$log"
    # -- ends the options: clang-cl would read an absolute path as an option.
    # shellcheck disable=SC2046
    if ! "$clang_cl" "${msvc_flags[@]}" "$@" $(extra_flags "$file") -- "$file" >>"$log" 2>&1; then
        mv "$log" "$log.failed"
    fi
}

parallel=${JOBS:-$(nproc)}
checked=0
while IFS=$'\t' read -r -a unit; do
    [ ${#unit[@]} -gt 0 ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
    check_unit "${unit[@]}" &
    checked=$((checked + 1))
done <<<"$units"
wait

[ "$checked" -gt 0 ] || { echo "no translation unit of src/ in $commands" >&2; exit 1; }
failed=0
for log in "$out_dir"/*.failed; do
    [ -e "$log" ] || continue
    head -n 41 "$log"
    failed=$((failed + 1))
done
if [ "$failed" -gt 0 ]; then
    echo "msvc syntax: $failed of $checked files fail"
    exit 1
fi
echo "msvc syntax: ok ($checked files)"
