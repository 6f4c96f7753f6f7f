#!/usr/bin/env bash
# Sets up this machine, builds Tolvek and runs every test, with the real
# audio and print servers that the tests use started for the run, private to
# it. Afterwards it checks that the machine is as the run found it: the
# system's printers and the list of processes (scripts/suite.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build
exec bash scripts/suite.sh build
