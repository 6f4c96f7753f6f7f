#!/bin/bash
# Installs Tolvek from a build folder into a fresh program folder, as a user
# would, and starts the installed copy there against a reminder due today:
#   install_test.sh BUILD_FOLDER
# It checks the folder's files and desktop entry, the autostart switch, that
# the installed program (offscreen) opens the data file beside itself, moves
# its day numbers on and keeps running, and, under a virtual X screen, what
# the board shows a screen reader.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source "$here/desktop_session.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The first record's day number, read back from the file.
day_no() { od -An -t d2 -N 2 --endian=little "$1" | tr -d ' '; }

# Starts the installed program on the Qt platform $1 with the fixed date,
# from another folder.
start_program() {
  start_tolvek "$1" "$prefix/tolvek" "$work/program.log"
  program=$started
}

# The board, read over AT-SPI under a virtual X screen (inside a D-Bus session).
if [ "${1:-}" = "--board" ]; then
  prefix=$2 work=$3
  desktop_session_start 1024x768
  program=
  trap 'stop_pid "$program"; desktop_session_stop' EXIT
  start_program xcb
  "$PY" "$here/atspi_probe.py" board 4 >"$work/board.txt" || fail "no board over AT-SPI: $(cat "$work/program.log")"
  {
    printf ' Today\tMar. \t01\tDentist\t\n'
    printf ' In 3 Days   \tMar. \t04\t%s\t38 Years\n' "Anna's birthday"
  } >"$work/board.expected"
  diff -u "$work/board.expected" "$work/board.txt" || fail "the board shows other rows"
  echo "The board over AT-SPI:"
  cat "$work/board.txt"
  exit 0
fi

build=$(cd "${1:?usage: install_test.sh BUILD_FOLDER}" && pwd)
need_faketime
work=$(mktemp -d /tmp/tolvek-install.XXXXXX)
program=
trap 'stop_pid "$program"; rm -rf "$work"' EXIT

# A folder name with blanks, quotes and shell characters: the desktop
# entries must still name it exactly.
prefix="$work/it's my \$folder & \"more\""
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"

# The program folder.
for f in tolvek tolvek-autostart; do [ -x "$prefix/$f" ] || fail "$f is missing or not executable"; done
for f in Tolvek.wav tolvek.png tolvek-print.so tolvek-ical.so tolvek.desktop tolvek.desktop.in; do [ -s "$prefix/$f" ] || fail "$f is missing"; done
[ "$(head -c 4 "$prefix/Tolvek.wav")" = RIFF ] || fail "Tolvek.wav is no wave file"
[ "$(od -An -c -N 4 "$prefix/tolvek.png" | tr -d ' ')" = "211PNG" ] || fail "tolvek.png is no PNG picture"
[ ! -e "$prefix/Tolvek.Dat" ] || fail "the install brought a data file"
# The terminal commands from the installed folder, with no display: the
# export finds its module beside the program, and neither creates a data file.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/tolvek" --export-ics - >"$work/export.ics" ||
  fail "the installed program does not export"
head -1 "$work/export.ics" | grep -q '^BEGIN:VCALENDAR' || fail "the export is no iCalendar file"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/tolvek" --list)" = "No Events Scheduled." ] ||
  fail "the installed program does not list"
[ ! -e "$prefix/Tolvek.Dat" ] || fail "a terminal command made a data file"

# The desktop entry: valid, and read back by the desktop's own library it
# names the installed program, its folder and its icon.
check_entry() {
  local file=$1
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$file" || fail "$file is not a valid desktop entry"
  fi
  if "${PY:-/usr/bin/python3}" -c "import gi; gi.require_version('Gio', '2.0')" 2>/dev/null; then
    "${PY:-/usr/bin/python3}" - "$file" "$prefix" <<'EOF' || fail "$file does not start the installed program"
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
file, folder = sys.argv[1], sys.argv[2]
entry = Gio.DesktopAppInfo.new_from_filename(file)
assert entry is not None, "not loadable"
ok, argv = GLib.shell_parse_argv(entry.get_commandline())
assert argv == [folder + "/tolvek"], argv
assert entry.get_string("Path") == folder, entry.get_string("Path")
assert entry.get_string("Icon") == folder + "/tolvek.png", entry.get_string("Icon")
assert entry.get_name() == "Tolvek"
EOF
  else
    grep -qxF "Name=Tolvek" "$file" || fail "$file names no Tolvek"
  fi
}
check_entry "$prefix/tolvek.desktop"

# Starting with the session: the script writes the entry into the autostart
# folder (XDG_CONFIG_HOME, or ~/.config) and takes it away again.
export HOME="$work/home"
mkdir -p "$HOME"
(unset XDG_CONFIG_HOME; "$prefix/tolvek-autostart" on) >/dev/null
check_entry "$HOME/.config/autostart/tolvek.desktop"
(unset XDG_CONFIG_HOME; "$prefix/tolvek-autostart" off) >/dev/null
[ ! -e "$HOME/.config/autostart/tolvek.desktop" ] || fail "autostart off left the entry"
[ -d "$HOME/.config/autostart" ] || fail "autostart off removed the autostart folder"
XDG_CONFIG_HOME="$work/config" "$prefix/tolvek-autostart" on >/dev/null
check_entry "$work/config/autostart/tolvek.desktop"
[ ! -e "$HOME/.config/autostart/tolvek.desktop" ] || fail "autostart on ignored XDG_CONFIG_HOME"
XDG_CONFIG_HOME="$work/config" "$prefix/tolvek-autostart" off >/dev/null
[ ! -e "$work/config/autostart/tolvek.desktop" ] || fail "autostart off left the entry"
XDG_CONFIG_HOME="$work/config" "$prefix/tolvek-autostart" off >/dev/null || fail "autostart off twice failed"
if "$prefix/tolvek-autostart" sideways 2>/dev/null; then fail "autostart took an unknown word"; fi

# A data file beside the program: a reminder due today with a stale day
# number, and an anniversary in three days.
two_reminders >"$prefix/Tolvek.Dat"
[ "$(stat -c %s "$prefix/Tolvek.Dat")" = 84 ] || fail "the test's records are not 42 bytes each"

# The installed program, offscreen, started from another folder: it opens
# the file beside itself, rewrites the day numbers (1 March of a leap year
# is day 61) and keeps running until it is stopped.
start_program offscreen
for i in $(seq 100); do
  [ "$(day_no "$prefix/Tolvek.Dat")" = 61 ] && break
  kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
  sleep 0.1
done
[ "$(day_no "$prefix/Tolvek.Dat")" = 61 ] || fail "the day number was not rewritten: $(day_no "$prefix/Tolvek.Dat")"
[ "$(od -An -t d2 -j 42 -N 2 --endian=little "$prefix/Tolvek.Dat" | tr -d ' ')" = 64 ] ||
  fail "the second record's day number was not rewritten"
sleep 1
kill -0 "$program" 2>/dev/null || fail "the program did not keep running: $(cat "$work/program.log")"
stop_pid "$program"
program=
[ ! -e /Tolvek.Dat ] || fail "the program made a data file in the folder it was started from"

# The board itself, read as a screen reader reads it (needs an X screen:
# offscreen windows are not on the AT-SPI bus).
desktop_session_enter "$here/install_test.sh" --board "$prefix" "$work"
