# Starts and stops the real services the tests use, each private to the test
# run: a PulseAudio server with a null sink, and a print server (cupsd) with a
# queue "PDF" whose printed jobs land as files in the run's own folder.
#
# Source this file; call start_services, and stop_services when done (the
# test scripts trap EXIT, INT and TERM for it). Everything lives in one
# temporary folder, removed at the end; each service is stopped by the process
# id it was started with. The machine's own print server, its queues and its
# default printer, and its sound settings, are never touched: the tests and
# the program reach the private servers through XDG_RUNTIME_DIR and
# CUPS_SERVER alone.

start_pulseaudio() {
  local dir=$TOLVEK_SERVICE_DIR/pulse
  mkdir -p -m 700 "$dir/runtime" "$dir/state"
  export XDG_RUNTIME_DIR=$dir/runtime
  # Server state and the authentication cookie stay in the run's folder,
  # not in the user's home.
  export PULSE_STATE_PATH=$dir/state
  export PULSE_COOKIE=$dir/cookie
  pulseaudio --daemonize=no --exit-idle-time=-1 --system=false --use-pid-file=no \
    --log-target=file:"$dir/pulse.log" >/dev/null 2>&1 &
  PULSE_PID=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then
    echo "services: PulseAudio did not start (see $dir/pulse.log)" >&2
    return 1
  fi
  pactl load-module module-null-sink sink_name=test_null >/dev/null
  pactl set-default-sink test_null
  export TOLVEK_TEST_PULSE=1
}

# The print server's program folder: the system's filters and helpers, and a
# backend of our own in place of the system's backends, so that a printed job
# is a file in this run's folder and nothing leaves the machine.
make_cups_server_bin() {
  local bin=$1 out=$2
  mkdir -p "$bin/backend"
  for entry in /usr/lib/cups/*; do
    [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$bin/"
  done
  cat >"$bin/backend/capture" <<EOF
#!/bin/sh
# Without arguments a backend lists the devices it offers.
if [ \$# -eq 0 ]; then echo 'direct capture "Unknown" "Test capture"'; exit 0; fi
# Arguments: job id, user, title, copies, options, and the file (or stdin).
part="$out/job-\$1.part"
if [ -n "\$6" ]; then cat "\$6" >"\$part"; else cat >"\$part"; fi || exit 1
mv "\$part" "$out/job-\$1.pdf"
EOF
  # A backend that only its owner can run is run as that owner: the job's
  # file can then be written into this run's private folder.
  chmod 700 "$bin/backend/capture"
}

start_cups() {
  local dir=$TOLVEK_SERVICE_DIR/cups
  mkdir -p "$dir/conf" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
  make_cups_server_bin "$dir/bin" "$dir/out"
  cat >"$dir/conf/cupsd.conf" <<EOF
Listen $dir/cups.sock
WebInterface No
Browsing Off
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
  cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
EOF
  # The server's one queue, its default: without a driver it passes the job
  # through as the program made it (a PDF), and the backend keeps it as a file.
  cat >"$dir/conf/printers.conf" <<EOF
<DefaultPrinter PDF>
DeviceURI capture:/
State Idle
Accepting Yes
</DefaultPrinter>
EOF
  cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  CUPS_PID=$!
  export CUPS_SERVER=$dir/cups.sock
  for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.05; done
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    echo "services: the test print server did not start (see $dir/log)" >&2
    return 1
  fi
  export TOLVEK_TEST_CUPS=1
  export TOLVEK_TEST_PRINT_OUT=$dir/out
}

start_services() {
  TOLVEK_SERVICE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tolvek-services.XXXXXX")
  export TOLVEK_SERVICE_DIR
  start_pulseaudio
  start_cups
}

stop_services() {
  if [ -n "${PULSE_PID:-}" ]; then kill "$PULSE_PID" 2>/dev/null; wait "$PULSE_PID" 2>/dev/null; fi
  if [ -n "${CUPS_PID:-}" ]; then kill "$CUPS_PID" 2>/dev/null; wait "$CUPS_PID" 2>/dev/null; fi
  PULSE_PID=; CUPS_PID=
  if [ -n "${TOLVEK_SERVICE_DIR:-}" ] && [ -d "$TOLVEK_SERVICE_DIR" ]; then
    rm -rf "$TOLVEK_SERVICE_DIR"
  fi
  TOLVEK_SERVICE_DIR=
  return 0
}
