#!/usr/bin/env bash
# Starts the program under a window manager on an X server: the window opens maximized, and once
# restored its frame, title bar included, has the bounds of the layout: left 149, top 175,
# 1097 × 797. Closing it from the title bar ends the program.
#
# Usage (on a virtual X server):
#   xvfb-run -a -s "-screen 0 1280x1024x24" window_frame_e2e.sh BAHNWENDER
set -euo pipefail

program=$1
restored_frame="149 175 1097 797"   # left top width height

for tool in openbox wmctrl xdotool xwininfo xprop; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no X display (run under xvfb-run)"; exit 77; }

wm="" pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null || true
    [ -n "$wm" ] && kill "$wm" 2> /dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:intercept_strndup=0"; fi

openbox --sm-disable > /dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do wmctrl -m > /dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m > /dev/null 2>&1 || fail "the window manager did not start"

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Bahnwender' | head -n 1) \
    || fail "the window did not appear"

# "left top width height" of the window's frame: its client area widened by the frame extents
# that the window manager reports.
frame_bounds() {
    local left right top bottom
    IFS=', ' read -r left right top bottom <<< "$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')"
    xwininfo -id "$window" |
        awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
            /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF}
            END {print x - l, y - t, w + l + r, h + t + b}'
}
# Waits until the window's state does (or with "not", does not) hold MAXIMIZED.
wait_for_state() {
    for _ in $(seq 50); do
        if xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; then
            [ "$1" = maximized ] && return
        else
            [ "$1" = restored ] && return
        fi
        sleep 0.1
    done
    fail "the window is not $1: $(xprop -id "$window" _NET_WM_STATE)"
}

wait_for_state maximized
echo "ok: opens maximized, frame at $(frame_bounds)"

wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
wait_for_state restored
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
echo "frame extents (left, right, top, bottom): $extents"
[ -n "$(tr -d ' ,0' <<< "$extents")" ] || fail "the window manager reports no frame: nothing to test"
shown=""
for _ in $(seq 50); do
    shown=$(frame_bounds)
    [ "$shown" = "$restored_frame" ] && break
    sleep 0.1
done
[ "$shown" = "$restored_frame" ] || fail "the restored frame is $shown, not $restored_frame"
echo "ok: restored, frame at $shown"

# The title bar's close button, as the window manager asks.
wmctrl -i -c "$window"
for _ in $(seq 50); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2> /dev/null && fail "the program did not end when its window was closed"
wait "$pid" || fail "the program ended with status $?"
pid=""
echo "PASS"
