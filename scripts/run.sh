#!/usr/bin/env bash
# Sets up this machine, builds Tolvek and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tolvek
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting Tolvek on a virtual screen (Xvfb)" >&2
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./build/tolvek
fi
exec ./build/tolvek
