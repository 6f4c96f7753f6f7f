#!/bin/bash
# The desktop notification through a real notification server, dunst, on a
# session bus and a virtual screen of the run's own:
#   - what dunst received (`dunstctl history`): one notification from
#     "Tolvek", summary "Due today", the reminders due today in its body,
#     none more after Edit and Return;
#   - activating it (dunst's default action) brings the main window to the
#     front;
#   - with no server on the bus, or a server that does not answer, the load
#     does not wait and nothing is written to the terminal.
#   notification_test.sh DRIVER [SCREENSHOT]
# With SCREENSHOT, saves a picture of the screen while dunst shows the
# notification. Skips (exit 77) without Xvfb, dunst or dbus-daemon.
# Everything it starts is stopped by its PID at the end.
set -euo pipefail
driver=$(readlink -f "${1:?usage: notification_test.sh DRIVER [SCREENSHOT]}")
shot=${2:-}
skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in Xvfb dunst dunstctl dbus-daemon python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

run=$(mktemp -d /tmp/tolvek-notify.XXXXXX)
chmod 700 "$run"
xvfb= bus= server=
stop_server() {
  if [ -n "$server" ]; then
    kill -CONT "$server" 2>/dev/null || true
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  server=
}
stop() {
  stop_server
  for pid in $bus $xvfb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap 'stop; rm -rf "$run"' EXIT
export HOME=$run XDG_CONFIG_HOME=$run/config XDG_CACHE_HOME=$run/cache XDG_RUNTIME_DIR=$run
export XDG_DATA_HOME=$run/data
unset SESSION_MANAGER
mkdir -p "$run/config" "$run/folder"

fifo=$run/display
mkfifo "$fifo"
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$fifo" 2>"$run/xvfb.log" &
xvfb=$!
display=
read -r -t 10 display <"$fifo" || true
[ -n "$display" ] || skip "Xvfb did not start: $(tail -3 "$run/xvfb.log")"
export DISPLAY=:$display

# A session bus of the run's own that starts no service by itself: the
# notification server runs only when this script starts it (an installed
# server's activation file would otherwise bring one up on the first call).
cat >"$run/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$run/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$run/bus.conf" --nofork >"$run/bus.log" 2>&1 &
bus=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"
for _ in $(seq 100); do [ -S "$run/bus" ] && break; sleep 0.05; done

start_server() {
  dunst >"$run/dunst.log" 2>&1 &
  server=$!
  for _ in $(seq 100); do dunstctl is-paused >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "dunst did not start:"; cat "$run/dunst.log"; exit 1
}
fail() {
  echo "FAIL: $*"
  exit 1
}
export QT_QPA_PLATFORM=xcb

# 1. What the server received, once, also after Edit and Return.
start_server
"$driver" "$run/folder" edit-return >"$run/out1" 2>"$run/err1" &
drv=$!
for _ in $(seq 100); do [ "$(dunstctl count displayed)" -ge 1 ] && break; sleep 0.05; done
if [ -n "$shot" ]; then sleep 0.3; import -window root "$shot"; fi
wait "$drv" || fail "the driver failed: $(cat "$run/err1")"
dunstctl close-all
dunstctl history >"$run/history.json"
python3 - "$run/history.json" <<'PY'
import json, sys
items = json.load(open(sys.argv[1]))["data"][0]
got = [(i["appname"]["data"], i["summary"]["data"], i["body"]["data"]) for i in items]
want = [("Tolvek", "Due today", "Mother's birthday, 75 Years\nWater the plants")]
print("received:", got)
sys.exit(0 if got == want else "dunst received %r, expected %r" % (got, want))
PY
grep -q "board shown" "$run/out1" || fail "the main window did not come back: $(cat "$run/out1")"
[ ! -s "$run/err1" ] || fail "the driver wrote to the terminal: $(cat "$run/err1")"

# 2. Activating the notification brings the main window to the front.
"$driver" "$run/folder" activate >"$run/out2" 2>"$run/err2" &
drv=$!
for _ in $(seq 200); do grep -q ready "$run/out2" && [ "$(dunstctl count displayed)" -ge 1 ] && break; sleep 0.05; done
dunstctl action 0
wait "$drv" || fail "the driver failed: $(cat "$run/err2")"
grep -q "main window in front" "$run/out2" || fail "$(cat "$run/out2")"
stop_server

# 3. No server on the bus, then a server that does not answer: no wait,
# nothing said.
for how in "no server" "a server that hangs"; do
  if [ "$how" = "a server that hangs" ]; then
    start_server
    kill -STOP "$server"
  fi
  "$driver" "$run/folder" edit-return >"$run/out3" 2>"$run/err3" || fail "$how: the driver failed"
  ms=$(awk '/^load_ms/ {print $2}' "$run/out3")
  echo "$how: load ${ms} ms"
  # A call that waited would take the bus's or the call's timeout: 10 s or more.
  [ "$ms" -lt 5000 ] || fail "$how: the load took $ms ms"
  [ ! -s "$run/err3" ] || fail "$how: the driver wrote to the terminal: $(cat "$run/err3")"
  stop_server
done
echo "notification_test: passed"
