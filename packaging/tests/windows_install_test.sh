#!/usr/bin/env bash
# The Windows packages as a user gets them, under Wine in a fresh prefix of their own: the
# portable zip unpacked and its commands run; the installer run silently (/S) without
# administrator rights, the installed spotwise.exe started and closed, the uninstaller run
# silently. Afterwards only the user's settings (%LOCALAPPDATA%\Spotwise) may be left.
#   windows_install_test.sh BUILD_DIR     (BUILD_DIR: the mingw build, after cpack)
# Prints PASS/FAIL lines and INFO timings; exit status 0 when every check passed.
set -uo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
wine_env="$here/../../tests/wine/wine_env.sh"
state="$build/package-wine"
source "$here/checks.sh"
in_wine() { bash "$wine_env" run "$state" "$@" </dev/null 2>>"$state/wine.log"; }

zip=$(ls "$build"/spotwise-*-win64.zip 2>/dev/null | head -n 1)
setup=$(ls "$build"/spotwise-*-win64-setup.exe 2>/dev/null | head -n 1)
helper="$build/spotwise_start_and_close.exe"
version=$(basename "$zip" -win64.zip)
version=${version#spotwise-}
check "the zip and the installer were built" test -f "$zip" -a -f "$setup" -a -f "$helper"
[ "$failed" -eq 0 ] || exit 1

rm -rf "$state"
start=$(now)
bash "$wine_env" start "$state" >"$state.start.log" 2>&1
check "a fresh Wine prefix starts" test $? -eq 0
echo "INFO fresh Wine prefix: $(ms_since "$start") ms"
user_dir="$state/prefix/drive_c/users/$(id -un)"
local_app_data="$user_dir/AppData/Local"

# The portable zip: one folder with the commands, the guide and the readme.
unpacked="$state/portable"
mkdir -p "$unpacked"
check "the zip unpacks" unzip -q "$zip" -d "$unpacked"
portable="$unpacked/spotwise-$version-win64"
for f in spotwise.exe spotwise-image.exe spotwise-find.exe docs/user-guide.html README.txt; do
    check "zip holds $f" test -f "$portable/$f"
done
for c in spotwise-image spotwise-find; do
    check "the portable $c.exe --version" \
        test "$(in_wine "$portable/$c.exe" --version | tr -d '\r')" = "$c $version"
done

# The installer, silently, as the user; nothing asks for administrator rights.
start=$(now)
in_wine "$setup" /S
check "the installer ends with exit code 0" test $? -eq 0
echo "INFO silent install: $(ms_since "$start") ms"
installed="$local_app_data/Programs/Spotwise"
for f in spotwise.exe spotwise-image.exe spotwise-find.exe docs/user-guide.html uninstall.exe; do
    check "installed: $f" test -f "$installed/$f"
done
check "a Start-menu entry" \
    test -f "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Spotwise.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Spotwise'
check "listed in the user's installed programs" bash -c \
    "bash '$wine_env' run '$state' reg query '$key' /v UninstallString </dev/null 2>/dev/null | grep -q uninstall.exe"
check "the installed spotwise.exe --version" \
    test "$(in_wine "$installed/spotwise.exe" --version | tr -d '\r')" = "spotwise $version"

start=$(now)
in_wine "$helper" "$installed/spotwise.exe" Spotwise >"$state/start-and-close.log"
code=$?
sed 's/^/  /' "$state/start-and-close.log"
check "the installed program starts and closes with exit code 0" test "$code" -eq 0
echo "INFO start and close: $(ms_since "$start") ms"
# The program makes its settings folder when it decides where config.ini goes; the installer
# does not make it.
check "it chose %LOCALAPPDATA%\\Spotwise for its settings" test -d "$local_app_data/Spotwise"
check "nothing written beside the installed program" test ! -e "$installed/config.ini"
# Settings as the user would have saved them, to see that the uninstaller leaves them alone.
printf '[rirarevozur]\r\nx1=80\r\n' >"$local_app_data/Spotwise/config.ini"

# The uninstaller copies itself away and returns at once: wait for the folder to go.
start=$(now)
in_wine "$installed/uninstall.exe" /S
for _ in $(seq 1 300); do
    [ -e "$installed" ] || break
    sleep 0.1
done
check "the uninstaller removes the installed folder" test ! -e "$installed"
echo "INFO silent uninstall: $(ms_since "$start") ms"
check "the Start-menu entry is gone" \
    test ! -e "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Spotwise.lnk"
check "the uninstall entry is gone" bash -c \
    "! bash '$wine_env' run '$state' reg query '$key' </dev/null >/dev/null 2>&1"
check "the user's settings stay" test -f "$local_app_data/Spotwise/config.ini"

bash "$wine_env" stop "$state" >/dev/null 2>&1
[ "$failed" -eq 0 ] && rm -rf "$state" "$state.start.log"
exit "$failed"
