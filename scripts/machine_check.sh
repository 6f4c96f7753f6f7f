# Checks that a test run leaves the machine as it found it: the system's print
# server (its queues and its default printer) and the list of processes are
# the same before and after the suite.
#
# Source this file; call machine_snapshot DIR before the suite starts any
# service and machine_check DIR after every service has been stopped. Every
# process the suite starts inherits TOLVEK_TEST_RUN, so one that outlives the
# suite is found by that mark even on a busy desktop. Under CI, where nothing
# else runs, any process that was not there before also counts.

export TOLVEK_TEST_RUN=${TOLVEK_TEST_RUN:-$$-$(date +%s%N)}

# The system's print server as a user sees it: its queues and its default.
# CUPS_SERVER is cleared so that this asks the system, not a test server.
system_printers() {
  { env -u CUPS_SERVER LC_ALL=C lpstat -v -d 2>&1 || true; } | sort
}

# Processes other than kernel threads and this shell's own children (ps).
process_list() {
  ps -e -o pid=,ppid=,args= | awk -v self=$$ '$1 != 2 && $2 != 2 && $1 != self && $2 != self' | sort
}

machine_snapshot() {
  local dir=$1
  mkdir -p "$dir"
  system_printers >"$dir/printers.before"
  process_list >"$dir/processes.before"
}

# Processes, other than this shell, that carry this run's mark.
marked_processes() {
  local pid
  for env_file in /proc/[0-9]*/environ; do
    pid=${env_file#/proc/}; pid=${pid%/environ}
    [ "$pid" = $$ ] && continue
    tr '\0' '\n' <"$env_file" 2>/dev/null | grep -qx "TOLVEK_TEST_RUN=$TOLVEK_TEST_RUN" || continue
    # This shell's own children (the pipeline above) are no leftovers.
    [ "$(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null)" = $$ ] && continue
    ps -o pid=,args= -p "$pid" 2>/dev/null
  done
}

machine_check() {
  local dir=$1 status=0
  system_printers >"$dir/printers.after"
  process_list >"$dir/processes.after"
  echo "machine check: the system's print server before and after the suite:"
  sed 's/^/  /' "$dir/printers.before"
  if ! diff -u "$dir/printers.before" "$dir/printers.after"; then
    echo "machine check: FAILED: the suite changed the system's printers" >&2
    status=1
  fi
  local left
  left=$(marked_processes)
  if [ -n "$left" ]; then
    echo "machine check: FAILED: processes of the suite still running:" >&2
    echo "$left" >&2
    status=1
  fi
  # Lines of processes that are new after the suite (by process id and command).
  local new
  new=$(comm -13 "$dir/processes.before" "$dir/processes.after")
  if [ -n "$new" ]; then
    if [ "${CI:-}" = true ]; then
      echo "machine check: FAILED: processes that were not there before the suite:" >&2
      echo "$new" >&2
      status=1
    else
      echo "machine check: note: $(echo "$new" | wc -l) processes started meanwhile by others (not the suite's), for example:"
      echo "$new" | head -5 | cut -c1-120 | sed 's/^/  /'
    fi
  fi
  local gone
  gone=$(comm -23 "$dir/processes.before" "$dir/processes.after")
  if [ -n "$gone" ]; then
    echo "machine check: note: $(echo "$gone" | wc -l) processes ended during the suite, for example:"
    echo "$gone" | head -5 | cut -c1-120 | sed 's/^/  /'
  fi
  [ $status = 0 ] && echo "machine check: the same printers and processes before and after the suite"
  return $status
}
