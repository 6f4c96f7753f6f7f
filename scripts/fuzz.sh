#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, replays the saved regression inputs, then fuzzes
# each target for a bounded time (FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DTOLVEK_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

seconds=${FUZZ_SECONDS:-60}
status=0
for target in build-fuzz/*_fuzz; do
  name=$(basename "$target")
  regressions=fuzz/regressions/$name
  corpus=$(mktemp -d)
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "fuzz: $name: replaying $(ls "$regressions" | wc -l) saved inputs"
    "$target" "$regressions"/* >/dev/null 2>&1 || { echo "fuzz: $name: a saved input fails"; status=1; }
  fi
  echo "fuzz: $name: fuzzing for ${seconds}s"
  if "$target" -max_total_time="$seconds" -artifact_prefix="$corpus/" -print_final_stats=1 \
       "$corpus" >"$corpus/log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$corpus/log" | sed "s/^/fuzz: $name: /"
  else
    echo "fuzz: $name: FOUND A FAILING INPUT"; tail -40 "$corpus/log"
    mkdir -p "$regressions"; cp "$corpus"/crash-* "$corpus"/leak-* "$corpus"/timeout-* "$regressions"/ 2>/dev/null || true
    status=1
  fi
  rm -rf "$corpus"
done
exit $status
