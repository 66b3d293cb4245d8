#!/bin/sh
# The window player starts without Qt Multimedia, Qt TextToSpeech and Qt
# Network (and what they bring): its modules load them when a game first plays
# a sound, speaks or opens a socket.
set -eu
window=$1
needed=$(readelf -d "$window" | grep NEEDED)
if echo "$needed" | grep -E 'libQt6(Multimedia|TextToSpeech|Network)'; then
  echo "$window links the libraries above"
  exit 1
fi
