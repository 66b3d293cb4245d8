#!/bin/sh
# Builds the benchmarks (optimised) and runs each once: bench/NAME/main.cpp
# is the program bench_NAME; bench/NAME/bench.py is run with the player and
# the tool of the same build (KL_PLAYER, KL_TOOL).
# Usage: bench/run.sh [BUILD_DIR]   (default: build-bench beside this folder)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
# The peers of the script benches, from Debian's packages.
if ! command -v yabasic >/dev/null || ! command -v bwbasic >/dev/null || ! command -v lua5.4 >/dev/null ||
   [ ! -x /usr/bin/python3 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    yabasic bwbasic lua5.4 python3 >/dev/null
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kestrelite kestrelite-tool demo_game -j4 >/dev/null
# bench/window's reference, when the Qt player is built.
cmake --build "$build" --target bench_qt_minimal -j4 >/dev/null 2>&1 || true
export KL_PLAYER="$build/kestrelite" KL_TOOL="$build/kestrelite-tool"
# A fresh preferences folder: the demo keeps a file there.
home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/.config"
for dir in "$here"/*/; do
  name=$(basename "$dir")
  if [ -f "$dir/main.cpp" ]; then
    cmake --build "$build" --target "bench_$name" -j4 >/dev/null
    echo "== $name"
    "$build/bench/bench_$name"
  elif [ -f "$dir/bench.py" ]; then
    echo "== $name"
    python3 "$dir/bench.py"
  fi
done
rm -rf "$home"
