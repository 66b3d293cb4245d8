#!/usr/bin/env bash
# Plays the demo game in a window. Without a display (none set, or one that
# cannot be opened), or without the window player beside the player, it
# plays the demo headless and tells how the run went.
set -uo pipefail
build=${1:-build}
here=$(dirname "$0")
game="$build/examples/Demo.app"

headless() {
  echo "${1:-No display}: playing the demo headless." >&2
  "$build/kestrelite" --headless "$game" --events examples/demo/demo.events --transcript - |
    python3 "$here/transcript-summary.py"
  exit "${PIPESTATUS[0]}"
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  headless
fi
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$build/kestrelite" "$game" 2> >(tee "$err" >&2)
status=$?
wait
if [ "$status" -eq 1 ] && grep -q "no display could be opened" "$err"; then
  headless
fi
if [ "$status" -eq 1 ] && grep -q "cannot start the window player" "$err"; then
  headless "No window player"
fi
exit "$status"
