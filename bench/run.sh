#!/usr/bin/env bash
# Every performance measurement with one command: builds the benchmarks in
# Release (build-bench), runs the Google Benchmark suites, the whole-program
# start-up against a bare Qt window (offscreen and under Xvfb) and the
# start-up logic against `remind -q`, the windows at rest, and writes
# docs/performance.md.
#
#   bash bench/run.sh [--rounds N] [--repetitions N]
#
# About ten minutes on two cores. Other work on the machine makes the
# absolute times drift; the report's ratios are taken within one run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j2 --target benchmarks
python3 bench/measure.py build-bench docs/performance.md "$@"
