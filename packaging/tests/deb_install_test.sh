#!/usr/bin/env bash
# Installs the .deb as a user would (apt-get, as root), checks what it put in place, runs the
# desktop suite's main steps against the installed /usr/bin/spotwise and removes the package
# again. The program must write nothing under /usr (its settings go to $XDG_CONFIG_HOME), and
# purging must leave nothing of the package behind.
#   deb_install_test.sh PACKAGE.deb BUILD_DIR     (BUILD_DIR: the release build with the suite)
# Prints PASS/FAIL lines and INFO timings; exit status 0 when every check passed.
set -uo pipefail
deb=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d /tmp/spotwise-deb-test-XXXXXX)
source "$(dirname "$0")/checks.sh"
apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=600 "$@" >>"$work/apt.log" 2>&1
}

version=$(dpkg-deb -f "$deb" Version)
# A package left by an interrupted run would hide what this one installs.
dpkg-query -W spotwise >/dev/null 2>&1 && apt purge spotwise

start=$(now)
check "apt-get installs the package" apt install "$deb"
echo "INFO install: $(ms_since "$start") ms"
dpkg-query -L spotwise 2>/dev/null | sort >"$work/files"
for f in /usr/bin/spotwise /usr/bin/spotwise-image /usr/bin/spotwise-find \
    /usr/share/applications/spotwise.desktop \
    /usr/share/icons/hicolor/scalable/apps/spotwise.svg /usr/share/doc/spotwise/user-guide.html \
    /usr/share/doc/spotwise/copyright /usr/share/man/man1/spotwise.1.gz \
    /usr/share/man/man1/spotwise-image.1.gz; do
    check "installed: $f" test -f "$f"
done
for c in spotwise spotwise-image spotwise-find; do
    check "$c has a manual page" test -f "/usr/share/man/man1/$c.1.gz"
    check "$c --version prints $version" test "$(PATH=/usr/bin "$c" --version)" = "$c $version"
done
check "the user guide shows the version" grep -q "Version $version<" /usr/share/doc/spotwise/user-guide.html

# The program runs where it is installed; whatever it writes while it runs is newer than this.
touch "$work/before-run"
sleep 1
start=$(now)
"$build/tests/desktop/spotwise_desktop_suite" --program /usr/bin/spotwise \
    --game "$build/tests/desktop/spotwise_test_game" --wm none --installed yes >"$work/suite.log" 2>&1
suite=$?
grep -E '^(PASS|FAIL|INFO)' "$work/suite.log" | sed 's/^/  suite: /'
check "the desktop suite passes against /usr/bin/spotwise" test "$suite" -eq 0
echo "INFO desktop suite against the installed program: $(ms_since "$start") ms"
written=$(find /usr -newer "$work/before-run" \( -name config.ini -o -name '*.she' -o -path '*spotwise*' \) 2>/dev/null)
check "nothing written under /usr while it ran" test -z "$written"
[ -z "$written" ] || echo "$written"

start=$(now)
check "apt-get purge removes the package" apt purge spotwise
echo "INFO purge: $(ms_since "$start") ms"
check "the package is gone" bash -c '! dpkg-query -W -f="\${Status}" spotwise 2>/dev/null | grep -q installed'
left=$(while read -r f; do [ -f "$f" ] || [ -L "$f" ] && echo "$f"; done <"$work/files")
check "no file of the package is left" test -z "$left"
[ -z "$left" ] || echo "$left"
for d in /usr/share/doc/spotwise /usr/share/spotwise; do
    check "no folder $d is left" test ! -e "$d"
done

[ "$failed" -eq 0 ] && rm -rf "$work" || echo "logs in $work"
exit "$failed"
