#!/usr/bin/env bash
# Fuzzes the mesh and point-cloud file readers with libFuzzer: builds the fuzz targets in
# build-fuzz (clang with address and undefined-behaviour checks, MORVANE_BUILD_FUZZERS) and
# runs each for the given seconds, from a corpus seeded with the tests' fixture files.
# Needs clang (apt-get install clang); the normal build and tests do not.
# Usage: scripts/fuzz.sh [seconds per target] [target name pattern]
# Inputs that fail land in build-fuzz/fuzz-runs/<target>/: keep each as a fixture in
# tests/data/mesh/fuzz/crashers/ (named after what it broke) with a test in the normal suite.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-180}
pattern=${2:-}

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE_BUILD_FUZZERS=ON -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCH=OFF > /dev/null
cmake --build build-fuzz --target reader_fuzzers -j2

data=tests/data
# The seeds of a target: every fixture, hand-made seed and kept crasher of its extension.
seed() {
  local corpus=$1 ext=$2
  mkdir -p "$corpus"
  find "$data/mesh" "$data/image/formats/viff" -type f -iname "*.$ext" -exec cp {} "$corpus/" \;
}

runs=build-fuzz/fuzz-runs
for program in build-fuzz/tests/tools/fuzz/fuzz_*; do
  target=$(basename "$program")
  [[ -n "$pattern" && "$target" != *$pattern* ]] && continue
  ext=${target##*_}
  out="$runs/$target"
  mkdir -p "$out/tmp"
  seed "$out/corpus" "$ext"
  echo "== $target ($seconds s)"
  # Inputs are written below the run's own folder; a failing input stops the run.
  TMPDIR="$root/$out/tmp" "$program" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$out/" \
    "$out/corpus" 2> "$out/log.txt" || echo "   failed: see $out/log.txt"
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^(==[0-9]+==)?ERROR|^SUMMARY|Done [0-9]+ runs" \
    "$out/log.txt" | sed 's/^/   /' || true
done
