#!/bin/bash
# A walk through Tolvek with a real screen reader, keys only, printing what
# the reader says at each step:
#   orca_walk.sh BUILD_FOLDER [TRANSCRIPT]
#
# The desktop is private to the walk: its own D-Bus session, a virtual X
# screen, openbox, the accessibility bus, and Orca with its settings in the
# walk's own folder. Orca speaks into nothing: what it would say is read from
# its debug output (the lines "SPEECH OUTPUT: '...'"). Keys are typed through
# the X server with xdotool; each step waits until Orca has been quiet for
# three seconds, and says how long after the key Orca spoke. The program runs
# on four reminders, on 1 March 2028 (libfaketime), from a folder of its own.
#
# Needs the packages orca, at-spi2-core, dconf-gsettings-backend, xvfb,
# openbox, xdotool, faketime and python3-gi. It takes three to five minutes and
# needs a screen reader that CI does not install, so it is no ctest test:
# app/accessibility_test.sh checks the same facts over the accessibility bus
# and runs with every test run; this walk shows what a reader makes of them.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source "$here/desktop_session.sh"
build=$(cd "${1:?usage: orca_walk.sh BUILD_FOLDER [TRANSCRIPT]}" && pwd)
transcript=${2:-}
[ -z "$transcript" ] || transcript=$(readlink -f "$transcript")
need_faketime
command -v orca >/dev/null || skip "orca is not installed (package orca)"
command -v xdotool >/dev/null || skip "xdotool is not installed (package xdotool)"
desktop_session_enter "$here/orca_walk.sh" "$build" "$transcript"

# A home of the walk's own: Orca's and dconf's settings go there.
export HOME=$XDG_RUNTIME_DIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
# No speech service: Orca says what it would speak into its debug output only.
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/no-speech-service

work=$(mktemp -d "$XDG_RUNTIME_DIR/program.XXXXXX")
cp "$build/tolvek" "$build/Tolvek.wav" "$work/"
{
  record 1 3 1 0 "Dentist" "" 0
  record 1 3 4 5 "Anna's birthday" "A" 1990
  record 1 6 10 3 "Car service" "" 0
  record 1 12 24 20 "Christmas Eve" "A" 0
} >"$work/Tolvek.Dat"

desktop_session_start 1024x768
desktop_session_window_manager
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true

speech=$XDG_RUNTIME_DIR/orca-debug.txt
orca_pid=
program=
cleanup() {
  [ -z "$transcript" ] || cp "$speech" "${transcript%.*}.orca-debug.txt" 2>/dev/null || true
  stop_pid "$program"
  stop_pid "$orca_pid"
  desktop_session_stop
}
trap cleanup EXIT

# Orca runs once per user, whatever the session: a walk that just ended may
# still be stopping its own; another one (a user's desktop reader) is left
# alone, and the walk does not run.
for _ in $(seq 20); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 0.5
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "Another Orca runs for this user; the walk needs its own. Stop it first."
  exit 1
fi

# Orca with its debug output written line by line, so that each step's
# speech is in the file when the step ends.
"$PY" - "$speech" "$XDG_CONFIG_HOME/orca" >"$XDG_RUNTIME_DIR/orca.log" 2>&1 <<'EOF' &
import builtins, sys
debug_file, prefs = sys.argv[1], sys.argv[2]
real_open = builtins.open
def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, 1)
    return real_open(file, mode, *args, **kwargs)
builtins.open = open_line_buffered
sys.argv = ["orca", "--debug-file", debug_file, "-u", prefs]
exec(compile(real_open("/usr/bin/orca").read(), "/usr/bin/orca", "exec"))
EOF
orca_pid=$!
for _ in $(seq 100); do
  grep -q "SPEECH OUTPUT" "$speech" 2>/dev/null && break
  kill -0 "$orca_pid" 2>/dev/null || { cat "$XDG_RUNTIME_DIR/orca.log"; echo "Orca did not start"; exit 1; }
  sleep 0.2
done
sleep 2

out() {
  if [ -n "$transcript" ]; then printf '%s\n' "$*" >>"$transcript"; fi
  printf '%s\n' "$*"
}
[ -z "$transcript" ] || : >"$transcript"

# What Orca said since the last call, one utterance a line.
said_lines=$(grep -c "SPEECH OUTPUT" "$speech" || true)
said() {
  local all
  all=$(grep "SPEECH OUTPUT" "$speech" || true)
  printf '%s\n' "$all" | tail -n +"$((said_lines + 1))" |
    sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *[{[].*\$//" -e '/^ *$/d' -e 's/^/    /'
  said_lines=$(printf '%s\n' "$all" | grep -c "SPEECH OUTPUT" || true)
}

# Waits until Orca has said nothing new for three seconds (at most 20 s): a
# window's load may take a while on a busy machine.
settle() {
  local before now quiet=0
  before=$(grep -c "SPEECH OUTPUT" "$speech" || true)
  for _ in $(seq 40); do
    sleep 0.5
    now=$(grep -c "SPEECH OUTPUT" "$speech" || true)
    if [ "$now" = "$before" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    before=$now
    [ "$quiet" -lt 6 ] || return 0
  done
}

# Prints what Orca said since the last call.
report() {
  said >"$XDG_RUNTIME_DIR/said.txt"
  out "$(cat "$XDG_RUNTIME_DIR/said.txt")"
}

# Seconds from clock time $1 to clock time $2 (HH:MM:SS.fraction).
since() {
  echo "$1 $2" | awk '{ split($1, a, ":"); split($2, b, ":");
    printf "%.2f", (b[1] * 3600 + b[2] * 60 + b[3]) - (a[1] * 3600 + a[2] * 60 + a[3]) }'
}

# Presses the keys, waits for Orca, prints what it said and how long after
# the last key it began to speak.
step() {
  local what=$1 sent first last
  shift
  for key in "$@"; do
    sleep 0.4
    sent=$(date +%H:%M:%S.%N)
    xdotool key "$key"
  done
  settle
  first=$(grep "SPEECH OUTPUT" "$speech" | tail -n +"$((said_lines + 1))" | head -1 | cut -c1-15)
  last=$(grep "SPEECH OUTPUT" "$speech" | tail -n +"$((said_lines + 1))" | tail -1 | cut -c1-15)
  out "## $what"
  if [ -n "$first" ]; then
    out "    (spoke from $(since "$sent" "$first") s to $(since "$sent" "$last") s after the key)"
  else
    out "    (nothing)"
  fi
  report
}

start_tolvek xcb "$work/tolvek" "$work/program.log"
program=$started
sleep 2
settle
out "## start: the main window opens"
report

# Tabs (Shift+Tab when $3 says so) until the control named $2 of window $1
# holds the focus; what the reader says on the way is not part of the walk.
focus_on() {
  local name key=${3:-Tab}
  for _ in $(seq 40); do
    name=$(PYTHONPATH=$here "$PY" -c "
import atspi_probe as p
f = p.focus_in(p.window('$1', timeout=5))
print(f.get_name() if f else '')" 2>/dev/null || true)
    if [ "$name" = "$2" ]; then
      settle
      said >/dev/null
      return 0
    fi
    xdotool key "$key"
    sleep 0.3
  done
  out "(could not reach $2 in $1)"
  return 1
}

MAIN=" Tolvek V3.6"
EDITOR="Tolvek Change Form"
step "Down: the board's next row" Down
step "KP_Enter: where am I" KP_Enter
step "Down: past the last row" Down
step "KP_Subtract: flat review of the main window" KP_Subtract
step "KP_Subtract: flat review ends" KP_Subtract
focus_on "$MAIN" Year
step "(Tab to the year bar) Down: the next year" Down
focus_on "$MAIN" Jun
step "Enter on the month button Jun" Return
focus_on "$MAIN" Today
step "Enter on Today" Return
focus_on "$MAIN" Edit
step "Enter on Edit: the editor opens" Return
step "Shift+Tab: the grid" shift+Tab
step "Down: the next row" Down
step "Enter: the row's reminder comes into the boxes" Return
step "KP_Subtract: flat review of the editor" KP_Subtract
step "KP_Subtract: flat review ends" KP_Subtract
focus_on "$EDITOR" Next
step "Enter on Next" Return
focus_on "$EDITOR" Add
step "Enter on Add: the shown reminder is added again, the boxes empty" Return
focus_on "$EDITOR" Previous
step "Enter on Previous" Return
focus_on "$EDITOR" Delete
step "Enter on Delete" Return
focus_on "$EDITOR" Sort
step "Enter on Sort" Return
focus_on "$EDITOR" Help
step "Enter on Help: the help window opens" Return
step "Tab: the help text" Tab
step "Enter on OK: back to the main window, loaded afresh" shift+Tab Return
focus_on "$MAIN" Edit
step "Enter on Edit" Return
focus_on "$EDITOR" Return
step "Enter on Return: the main window again" Return
focus_on "$MAIN" EXIT
step "Enter on EXIT: the program ends" Return

out "## the program's output"
out "$(sed -e 's/^/    /' "$work/program.log")"
