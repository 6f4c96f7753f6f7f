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

# Processes, other than this shell, that carry this run's mark. A process
# that ends meanwhile, or one whose environment is not ours to read, is
# passed over in silence.
marked_processes() {
  local env_file pid
  for env_file in /proc/[0-9]*/environ; do
    pid=${env_file#/proc/}; pid=${pid%/environ}
    [ "$pid" = $$ ] && continue
    { tr '\0' '\n' <"$env_file"; } 2>/dev/null | grep -qx "TOLVEK_TEST_RUN=$TOLVEK_TEST_RUN" || continue
    # This shell's own children (the pipeline above) are no leftovers.
    [ "$({ awk '{print $4}' "/proc/$pid/stat"; } 2>/dev/null)" = $$ ] && continue
    ps -o pid=,args= -p "$pid" 2>/dev/null || true
  done
}

# A passing check prints one line, its verdict; a failing one says what
# changed.
machine_check() {
  local dir=$1 status=0
  system_printers >"$dir/printers.after"
  process_list >"$dir/processes.after"
  if ! cmp -s "$dir/printers.before" "$dir/printers.after"; then
    echo "machine check: FAILED: the suite changed the system's printers:" >&2
    diff -u "$dir/printers.before" "$dir/printers.after" >&2 || true
    status=1
  fi
  local left
  left=$(marked_processes)
  if [ -n "$left" ]; then
    echo "machine check: FAILED: processes of the suite still running:" >&2
    echo "$left" >&2
    status=1
  fi
  # Under CI nothing else runs: a process that is new after the suite (by
  # process id and command) is the suite's. On a desktop others start
  # processes all the time; the mark above finds the suite's.
  local new
  new=$(comm -13 "$dir/processes.before" "$dir/processes.after")
  if [ -n "$new" ] && [ "${CI:-}" = true ]; then
    echo "machine check: FAILED: processes that were not there before the suite:" >&2
    echo "$new" >&2
    status=1
  fi
  [ $status = 0 ] && echo "machine check: the system's printers and the processes as the suite found them"
  return $status
}
