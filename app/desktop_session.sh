# A private desktop for tests that run the real program: a D-Bus session, the
# accessibility (AT-SPI) bus and a virtual X screen, each stopped by its PID.
# Sourced by the test scripts; a test that cannot have one skips (exit 77).
#
#   desktop_session_enter "$0" "$@"   # once, first: re-runs the script inside
#                                     # its own D-Bus session
#   desktop_session_start WxH         # the X screen and the AT-SPI bus
#   desktop_session_stop              # stops what start started (also on exit)
#
# Afterwards DISPLAY, QT_QPA_PLATFORM=xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# are exported and $PY is a Python with the AT-SPI bindings.

skip() {
  echo "SKIP: $*"
  exit 77
}

desktop_session_enter() {
  local script=$1
  shift
  if [ -n "${TOLVEK_TEST_SESSION_BUS:-}" ]; then return 0; fi
  command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (package dbus)"
  # A runtime folder of the test's own: the program finds no audio server
  # there (so it never plays into the audio server that sound tests listen
  # to), and the accessibility bus puts its socket there.
  local runtime
  runtime=$(mktemp -d /tmp/tolvek-session.XXXXXX)
  chmod 700 "$runtime"
  local rc=0
  XDG_RUNTIME_DIR=$runtime PULSE_SERVER=unix:$runtime/no-audio-server TOLVEK_TEST_SESSION_BUS=1 \
    dbus-run-session -- bash "$script" "$@" || rc=$?
  rm -rf "$runtime"
  exit "$rc"
}

DESKTOP_XVFB_PID=
DESKTOP_ATSPI_PID=
desktop_session_stop() {
  if [ -n "$DESKTOP_WM_PID" ]; then
    kill "$DESKTOP_WM_PID" 2>/dev/null || true
    wait "$DESKTOP_WM_PID" 2>/dev/null || true
    DESKTOP_WM_PID=
  fi
  if [ -n "$DESKTOP_ATSPI_PID" ]; then
    kill "$DESKTOP_ATSPI_PID" 2>/dev/null || true
    wait "$DESKTOP_ATSPI_PID" 2>/dev/null || true
    DESKTOP_ATSPI_PID=
  fi
  if [ -n "$DESKTOP_XVFB_PID" ]; then
    kill "$DESKTOP_XVFB_PID" 2>/dev/null || true
    wait "$DESKTOP_XVFB_PID" 2>/dev/null || true
    DESKTOP_XVFB_PID=
  fi
}

desktop_session_start() {
  local size=$1
  command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
  [ -x /usr/libexec/at-spi-bus-launcher ] || skip "the AT-SPI bus is not installed (package at-spi2-core)"
  PY=/usr/bin/python3
  [ -x "$PY" ] || PY=python3
  "$PY" -c "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi" 2>/dev/null ||
    skip "Python's AT-SPI bindings are not installed (packages python3-gi gir1.2-atspi-2.0)"
  export PY

  # Xvfb picks a free display itself and writes its number to the pipe.
  local fifo
  fifo=$(mktemp -u "$XDG_RUNTIME_DIR/display.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp -noreset 9>"$fifo" 2>"$XDG_RUNTIME_DIR/xvfb.log" &
  DESKTOP_XVFB_PID=$!
  local display=
  read -r -t 10 display <"$fifo" || true
  rm -f "$fifo"
  [ -n "$display" ] || { desktop_session_stop; skip "Xvfb did not start: $(tail -3 "$XDG_RUNTIME_DIR/xvfb.log")"; }
  export DISPLAY=:$display
  export QT_QPA_PLATFORM=xcb
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$XDG_RUNTIME_DIR/atspi.log" &
  DESKTOP_ATSPI_PID=$!
  local i
  for i in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    kill -0 "$DESKTOP_ATSPI_PID" 2>/dev/null || break
    sleep 0.1
  done
  desktop_session_stop
  skip "the AT-SPI bus did not start: $(tail -3 "$XDG_RUNTIME_DIR/atspi.log")"
}

# A window manager on the X screen, as a user's desktop has: windows get
# frames and are activated through it. Openbox, with its settings, cache and
# log in the test's runtime folder; stopped by desktop_session_stop. Goes on
# without one (and says so) when openbox is not installed.
DESKTOP_WM_PID=
desktop_session_window_manager() {
  if ! command -v openbox >/dev/null; then
    echo "NOTE: no window manager (package openbox); windows are activated by the program alone"
    return 0
  fi
  mkdir -p "$XDG_RUNTIME_DIR/wm-config" "$XDG_RUNTIME_DIR/wm-cache"
  XDG_CONFIG_HOME=$XDG_RUNTIME_DIR/wm-config XDG_CACHE_HOME=$XDG_RUNTIME_DIR/wm-cache \
    openbox --sm-disable >"$XDG_RUNTIME_DIR/openbox.log" 2>&1 &
  DESKTOP_WM_PID=$!
  # Running once it owns the screen's window-manager selection.
  local i
  for i in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$DESKTOP_WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "NOTE: openbox did not start: $(tail -3 "$XDG_RUNTIME_DIR/openbox.log")"
}

# Stops the process $1 started by the test and waits for it.
stop_pid() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The tests' date, given to the program through libfaketime: 1 March of a
# leap year.
when="2028-03-01 10:00:00"
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
need_faketime() {
  [ -f "$faketime_lib" ] || skip "libfaketime is not installed (package faketime)"
}

# Starts the program $2 on the Qt platform $1 on the tests' date, from
# another folder, its output to $3; its PID is left in $started.
start_tolvek() {
  (cd / && QT_QPA_PLATFORM=$1 LD_PRELOAD=$faketime_lib FAKETIME="@$when" exec "$2") >"$3" 2>&1 &
  started=$!
}

# Writes one 42-byte reminder record: day_no month day warn (16-bit, little
# endian), event (30 characters), repeat (2 characters), ann (16-bit).
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
record() {
  le16 "$1"; le16 "$2"; le16 "$3"; le16 "$4"
  printf '%-30.30s%-2.2s' "$5" "$6"
  le16 "$7"
}

# The tests' data file: a reminder due on their date, with a stale day
# number, and an anniversary three days later.
two_reminders() {
  record 1 3 1 0 "Dentist" "" 0
  record 1 3 4 5 "Anna's birthday" "A" 1990
}
