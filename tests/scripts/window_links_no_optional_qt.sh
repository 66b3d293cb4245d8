#!/bin/sh
# The window player starts without Qt Multimedia, Qt TextToSpeech and Qt
# Network (and what they bring): its modules load them when a game first plays
# a sound, speaks or opens a socket. Up to the demo's first frame it loads
# none of them, nor Qt's image format plugins, nor libarchive.
set -eu
window=$1
demo=$2
needed=$(readelf -d "$window" | grep NEEDED)
if echo "$needed" | grep -E 'libQt6(Multimedia|TextToSpeech|Network)'; then
  echo "$window links the libraries above"
  exit 1
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
loaded=$(HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data QT_QPA_PLATFORM=offscreen \
  KL_BENCH_FIRST_FRAME=1 LD_DEBUG=files "$window" "$demo" 2>&1 | grep 'calling init' || true)
[ -n "$loaded" ] || { echo "the window player did not start"; exit 1; }
if echo "$loaded" | grep -E 'libQt6(Multimedia|TextToSpeech|Network)|kestrelite-qt-|imageformats/|libarchive'; then
  echo "loaded before the first frame: the libraries above"
  exit 1
fi
