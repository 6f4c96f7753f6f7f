#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own and runs the whole test suite there, with the same
# services and machine check as scripts/test.sh (scripts/suite.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVEK_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-asan

# Some tests start the program with libfaketime preloaded: the sanitizer's
# runtime then no longer comes first among the libraries, which is harmless.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec bash scripts/suite.sh build-asan
