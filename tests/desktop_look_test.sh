#!/bin/bash
# Runs desktop_look_test on a virtual X screen of its own with a window
# manager (openbox), as a user's desktop has one: first on a 1024 x 768
# screen, then the frames' places again at scale factor 2 on 1280 x 800.
#   desktop_look_test.sh TEST_PROGRAM
# Skips (exit 77) when Xvfb, openbox or xdotool is missing. Everything it
# starts is private to the run (its own display, home and runtime folder)
# and stopped by its PID at the end.
set -euo pipefail
program=$(readlink -f "${1:?usage: desktop_look_test.sh TEST_PROGRAM}")
skip() {
  echo "SKIP: $*"
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (package openbox)"
command -v xdotool >/dev/null || skip "xdotool is not installed (package xdotool)"
command -v xprop >/dev/null || skip "xprop is not installed (package x11-utils)"

run=$(mktemp -d /tmp/tolvek-look.XXXXXX)
chmod 700 "$run"
xvfb= wm=
stop() {
  for pid in $wm $xvfb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  xvfb= wm=
}
trap 'stop; rm -rf "$run"' EXIT
# The window manager keeps its settings and caches in this run's own home.
export HOME=$run XDG_CONFIG_HOME=$run/config XDG_CACHE_HOME=$run/cache XDG_RUNTIME_DIR=$run
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER

# Starts a screen of size $1 with the window manager on it.
start() {
  local fifo=$run/display display=
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 "$1x24" -nolisten tcp -noreset 9>"$fifo" 2>"$run/xvfb.log" &
  xvfb=$!
  read -r -t 10 display <"$fifo" || true
  rm -f "$fifo"
  [ -n "$display" ] || skip "Xvfb did not start: $(tail -3 "$run/xvfb.log")"
  export DISPLAY=:$display
  openbox --sm-disable >"$run/openbox.log" 2>&1 &
  wm=$!
  local i
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox did not start:"
  cat "$run/openbox.log"
  exit 1
}

rc=0
start 1024x768
# The test holds the window manager still for a moment (a loaded machine's
# late answer) by its process id.
TOLVEK_TEST_WM_PID=$wm QT_QPA_PLATFORM=xcb "$program" || rc=$?
stop
start 1280x800
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$program" windowsAreCentredByTheirFrames || rc=$?
exit "$rc"
