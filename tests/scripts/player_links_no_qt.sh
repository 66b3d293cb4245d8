#!/bin/sh
# The player that plays headless loads neither Qt nor libavcodec when it
# starts (libavcodec is loaded when a compressed sound is first decoded).
set -eu
player=$1
libs=$(ldd "$player")
if echo "$libs" | grep -E 'libQt|libavcodec|libavutil'; then
  echo "$player loads the libraries above at start-up"
  exit 1
fi
