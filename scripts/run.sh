#!/usr/bin/env bash
# Installs what building and running Tolvek needs, builds it and starts it.
# The program keeps its reminder file, "Tolvek.Dat", beside itself: started
# from here, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
# A build folder made here has no tests (they need packages of their own);
# one that scripts/test.sh made keeps them.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build --target tolvek
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting Tolvek on a virtual screen (Xvfb)" >&2
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./build/tolvek
fi
exec ./build/tolvek
