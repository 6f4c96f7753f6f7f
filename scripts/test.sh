#!/usr/bin/env bash
# Sets up this machine, builds Tolvek and runs every test, with the real
# audio and print servers that the tests use started for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

source scripts/services.sh
trap stop_services EXIT
start_services

cd build
ctest --output-on-failure -j2
