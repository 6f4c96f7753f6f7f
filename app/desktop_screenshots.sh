#!/bin/bash
# Photographs the three windows of the real program under high-DPI scale
# factors (1.25 and 2) on a virtual X screen, for the README:
#   app/desktop_screenshots.sh BUILD_FOLDER OUTPUT_FOLDER
# Writes main-window-SCALE.png, editor-SCALE.png and help-SCALE.png, and
# prints each window's size in device pixels.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source "$here/desktop_session.sh"
build=$(cd "${1:?usage: desktop_screenshots.sh BUILD_FOLDER OUTPUT_FOLDER}" && pwd)
mkdir -p "${2:?usage: desktop_screenshots.sh BUILD_FOLDER OUTPUT_FOLDER}"
out=$(cd "$2" && pwd)
need_faketime
command -v xdotool >/dev/null || skip "xdotool is not installed"
command -v import >/dev/null || skip "import is not installed (package imagemagick)"
desktop_session_enter "$here/desktop_screenshots.sh" "$build" "$out"

desktop_session_start 1600x1200
program=
trap 'stop_pid "$program"; desktop_session_stop' EXIT

# Photographs the shown window titled $1 into $2.
shoot() {
  local id
  PYTHONPATH=$here "$PY" -c "import atspi_probe as p; p.window('$1')" >/dev/null
  sleep 0.7  # let it paint
  id=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  import -window "$id" "$2"
  echo "$(basename "$2"): $(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')"
}
# Presses the button $2 of the window titled $1 through the accessibility bus.
press() {
  PYTHONPATH=$here "$PY" -c "import atspi_probe as p; p.press(p.control(p.window('$1'), 'push button', '$2'))"
}

for scale in 1.25 2; do
  work=$(mktemp -d "$XDG_RUNTIME_DIR/program.XXXXXX")
  cp "$build/tolvek" "$build/Tolvek.wav" "$work/"
  two_reminders >"$work/Tolvek.Dat"
  QT_SCALE_FACTOR=$scale start_tolvek xcb "$work/tolvek" "$work/program.log"
  program=$started
  shoot " Tolvek V3.6" "$out/main-window-$scale.png"
  press " Tolvek V3.6" Help
  shoot "About Tolvek" "$out/help-$scale.png"
  press "About Tolvek" OK
  press " Tolvek V3.6" Edit
  shoot "Tolvek Change Form" "$out/editor-$scale.png"
  stop_pid "$program"
  program=
done
