#!/usr/bin/env bash
# The Wine environment of the Windows tests: one Xvfb on a free display and one Wine prefix under
# the build directory, both kept in STATE_DIR and shared by every test of a run.
#   wine_env.sh start STATE_DIR        starts Xvfb and the Wine server, initialising the prefix
#   wine_env.sh run STATE_DIR EXE ARGS runs a Windows program there and returns its exit code
#   wine_env.sh stop STATE_DIR         stops the Wine server and Xvfb
set -uo pipefail
command=$1
state=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2

export WINEPREFIX="$state/prefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${WINEDEBUG:--all}
# The Chinese locale makes Wine's ANSI code page 936, as on a Chinese Windows.
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8
export XDG_RUNTIME_DIR="$state/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

start_xvfb() {
    local n
    for n in $(seq 140 199); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 &
        local pid=$!
        local i
        for i in $(seq 1 100); do
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                echo ":$n" >"$state/display"
                echo "$pid" >"$state/xvfb.pid"
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
    done
    echo "no free display for Xvfb" >&2
    return 1
}

case "$command" in
start)
    "$0" stop "$state" >/dev/null 2>&1
    start_xvfb || exit 1
    export DISPLAY=$(cat "$state/display")
    # Everything that stays running gets its output away from ours: ctest waits for every process
    # that holds the test's output open.
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i </dev/null >"$state/wineboot.log" 2>&1 || { cat "$state/wineboot.log"; exit 1; }
    fi
    # A crashing test must end with a backtrace in its log, not wait behind Wine's crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        </dev/null >>"$state/services.log" 2>&1
    # A persistent server: the tests start many short programs one after the other.
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit 0 </dev/null >"$state/services.log" 2>&1
    echo "Wine ready on $DISPLAY"
    ;;
run)
    [ -f "$state/display" ] || { echo "Wine environment not started" >&2; exit 1; }
    export DISPLAY=$(cat "$state/display")
    exec wine "$@"
    ;;
stop)
    wineserver -k >/dev/null 2>&1
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null
        rm -f "$state/xvfb.pid" "$state/display"
    fi
    exit 0
    ;;
*)
    echo "usage: $0 start|run|stop STATE_DIR ..." >&2
    exit 2
    ;;
esac
