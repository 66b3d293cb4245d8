#!/bin/sh
# Builds the benchmarks (optimised) and runs each once.
# Usage: bench/run.sh [BUILD_DIR]   (default: build-bench beside this folder)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
for dir in "$here"/*/; do
  name=$(basename "$dir")
  cmake --build "$build" --target "bench_$name" -j6 >/dev/null
  echo "== $name"
  "$build/bench/bench_$name"
done
