#!/usr/bin/env bash
# Plays the demo game. Without a display it runs the demo headless and prints its transcript.
set -euo pipefail
build=${1:-build}
game="$build/examples/Demo.app"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/kestrelite" "$game"
fi
echo "No display: playing the demo headless." >&2
exec "$build/kestrelite" --headless "$game" --events examples/demo/demo.events --transcript - --dump-state
