#!/bin/sh
# A window player whose modules are missing says so once and plays the demo
# to its end, silent: a broken installation loses the sounds, not the game.
set -eu
window=$1
demo=$2
events=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$window" "$dir/kestrelite-window"
status=0
HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data QT_QPA_PLATFORM=offscreen \
  "$dir/kestrelite-window" "$demo" --events "$events" --transcript "$dir/t.jsonl" 2>"$dir/err" || status=$?
[ "$status" -eq 0 ] || { cat "$dir/err"; echo "the demo ended with status $status"; exit 1; }
grep -q '"type":"quit","status":0' "$dir/t.jsonl" || { echo "the demo did not end normally"; exit 1; }
[ "$(grep -c 'kestrelite-qt-media.so cannot be loaded' "$dir/err")" -eq 1 ] ||
  { cat "$dir/err"; echo "the missing sound module was not told once"; exit 1; }
