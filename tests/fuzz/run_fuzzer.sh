#!/usr/bin/env bash
# run_fuzzer.sh <source dir> <fuzz build dir> <clang++> <seconds>
set -euo pipefail
src=$1
build=$2
cxx=$3
seconds=$4
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DHELIVANE_BUILD_FUZZ=ON -DHELIVANE_BUILD_TESTS=OFF -DHELIVANE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_project_file
corpus="$build/corpus"
mkdir -p "$corpus"
cp -n "$src"/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
"$build/fuzz/fuzz_project_file" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/" "$corpus"
