#!/bin/sh
# Builds the benchmarks (optimised) and runs each once.
# Usage: bench/run.sh [BUILD_DIR]   (default: build-bench beside this folder)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
# The reference interpreters of script_loop, from Debian's packages.
if ! command -v yabasic >/dev/null || ! command -v bwbasic >/dev/null; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends yabasic bwbasic >/dev/null
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
for dir in "$here"/*/; do
  name=$(basename "$dir")
  cmake --build "$build" --target "bench_$name" -j6 >/dev/null
  echo "== $name"
  "$build/bench/bench_$name"
done
