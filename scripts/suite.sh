#!/usr/bin/env bash
# Runs the whole test suite of a build folder with the real audio and print
# servers that the tests use started for the run, private to it, and checks
# afterwards that the machine is as the run found it: the system's printers
# and the list of processes. scripts/test.sh and scripts/sanitize.sh call it
# once they have built.
#
# Usage: suite.sh BUILD_FOLDER [CTEST_ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift

source scripts/services.sh
source scripts/machine_check.sh
check_dir=$(mktemp -d "${TMPDIR:-/tmp}/tolvek-check.XXXXXX")
machine_snapshot "$check_dir"

finish() {
  local status=$?
  trap - EXIT INT TERM
  stop_services
  machine_check "$check_dir" || status=1
  rm -rf "$check_dir"
  exit $status
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
start_services

cd "$build"
ctest --output-on-failure -j2 "$@"
