#!/usr/bin/env bash
# Builds the fuzz targets with clang (only the readers they test, not the game)
# and runs each for FUZZ_SECONDS over its corpus in tests/fuzz/corpus/<name>.
# New inputs go to a scratch folder, so the repository's corpora stay as they are;
# a crash leaves its input in build/fuzz/crashes and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-15}
jobs=${JOBS:-$(nproc)}
cxx=${FUZZ_CXX:-clang++-14}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets
mkdir -p "$build/crashes"
status=0
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="$build/tests/fuzz/${name}_fuzz"
  scratch=$(mktemp -d)
  log="$build/${name}.log"
  if "$target" "$scratch" "$corpus" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$build/crashes/${name}-" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
    features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
    echo "fuzz: $name: $runs runs in ${seconds} s, coverage $cov edges, $features features, clean"
  else
    echo "fuzz: $name FAILED; see $log and $build/crashes"
    tail -30 "$log"
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
