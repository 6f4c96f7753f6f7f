# Starts and stops the real services the tests use: a PulseAudio server with
# a null sink, and a CUPS server with a PDF queue as the default printer.
# Source this file; call start_services, and stop_services when done. Each
# service is stopped by the process id it was started with.

TOLVEK_SERVICE_DIR=${TOLVEK_SERVICE_DIR:-/tmp/tolvek-services}

start_pulseaudio() {
  export XDG_RUNTIME_DIR=$TOLVEK_SERVICE_DIR/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  pulseaudio --daemonize=no --exit-idle-time=-1 --system=false \
    --log-target=file:"$TOLVEK_SERVICE_DIR/pulse.log" >/dev/null 2>&1 &
  PULSE_PID=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then
    echo "services: PulseAudio did not start (see $TOLVEK_SERVICE_DIR/pulse.log)" >&2
    return 1
  fi
  pactl load-module module-null-sink sink_name=test_null >/dev/null
  pactl set-default-sink test_null
  export TOLVEK_TEST_PULSE=1
}

start_cups() {
  mkdir -p /run/cups
  cupsd -f >/dev/null 2>&1 &
  CUPS_PID=$!
  for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.05; done
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    echo "services: CUPS did not start" >&2
    return 1
  fi
  lpadmin -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  lpadmin -d PDF
  lpadmin -p PDF -o pdftops-renderer-default=pdftocairo
  export TOLVEK_TEST_CUPS=1
}

start_services() {
  mkdir -p "$TOLVEK_SERVICE_DIR"
  start_pulseaudio
  start_cups
}

stop_services() {
  if [ -n "${PULSE_PID:-}" ]; then kill "$PULSE_PID" 2>/dev/null; wait "$PULSE_PID" 2>/dev/null; fi
  if [ -n "${CUPS_PID:-}" ]; then kill "$CUPS_PID" 2>/dev/null; wait "$CUPS_PID" 2>/dev/null; fi
  PULSE_PID=; CUPS_PID=
}
