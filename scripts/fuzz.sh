#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, replays the saved regression inputs
# (fuzz/regressions/TARGET/, each on its own, showing the output of one that
# fails), then fuzzes each target for a bounded time (FUZZ_SECONDS, default
# 60), starting from the saved inputs.
#
# Everything a run writes stays in the build folder build-fuzz/, so that the
# source tree is left as it was: a failing input the fuzzing finds is kept in
# build-fuzz/failing/TARGET/, and the run says how to add it to the saved
# regression inputs once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DTOLVEK_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

seconds=${FUZZ_SECONDS:-60}
status=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in build-fuzz/*_fuzz; do
  name=$(basename "$target")
  regressions=fuzz/regressions/$name
  seeds=()
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    seeds=("$regressions")
    echo "fuzz: $name: replaying $(ls "$regressions" | wc -l) saved inputs"
    for input in "$regressions"/*; do
      # A crash's artifact is written to the scratch folder, not here.
      if ! "$target" -artifact_prefix="$scratch/" "$input" >"$scratch/replay.log" 2>&1; then
        echo "fuzz: $name: the saved input $input FAILS:"
        tail -40 "$scratch/replay.log" | sed 's/^/  /'
        status=1
      fi
    done
  fi
  echo "fuzz: $name: fuzzing for ${seconds}s"
  corpus=$scratch/$name-corpus
  failing=build-fuzz/failing/$name
  mkdir -p "$corpus" "$failing"
  # New inputs go to the first folder, the scratch corpus; the saved
  # inputs are only read.
  if "$target" -max_total_time="$seconds" -artifact_prefix="$failing/" -print_final_stats=1 \
       "$corpus" "${seeds[@]}" >"$scratch/$name.log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$scratch/$name.log" | sed "s/^/fuzz: $name: /"
  else
    echo "fuzz: $name: FOUND A FAILING INPUT, kept in $failing/:"
    tail -40 "$scratch/$name.log" | sed 's/^/  /'
    echo "fuzz: $name: once mended, keep it as a regression input: cp $failing/* $regressions/"
    status=1
  fi
done
exit $status
