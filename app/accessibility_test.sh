#!/bin/bash
# Starts the real program under a virtual X screen with the accessibility
# bus and a window manager, on two reminders, and runs accessibility_test.py
# against it (which also reads the data file):
#   accessibility_test.sh BUILD_FOLDER
# Skips (exit 77) when the X screen or the accessibility bus cannot start.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source "$here/desktop_session.sh"
build=$(cd "${1:?usage: accessibility_test.sh BUILD_FOLDER}" && pwd)
need_faketime
desktop_session_enter "$here/accessibility_test.sh" "$build"

# The program in a folder of its own, beside its data file.
work=$(mktemp -d "$XDG_RUNTIME_DIR/program.XXXXXX")
cp "$build/tolvek" "$build/Tolvek.wav" "$work/"
two_reminders >"$work/Tolvek.Dat"

desktop_session_start 1024x768
desktop_session_window_manager
program=
trap 'stop_pid "$program"; desktop_session_stop' EXIT
start_tolvek xcb "$work/tolvek" "$work/program.log"
program=$started

rc=0
TOLVEK_TEST_DATA_FILE=$work/Tolvek.Dat PYTHONPATH=$here "$PY" "$here/accessibility_test.py" || rc=$?
kill -0 "$program" 2>/dev/null || { echo "The program ended early:"; cat "$work/program.log"; rc=1; }
exit "$rc"
