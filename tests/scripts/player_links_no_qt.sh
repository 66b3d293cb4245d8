#!/bin/sh
# The player that plays headless loads neither Qt nor libavcodec nor libtiff
# when it starts (those two are loaded when a compressed sound or a TIFF image
# is first decoded).
set -eu
player=$1
libs=$(ldd "$player")
if echo "$libs" | grep -E 'libQt|libavcodec|libavutil|libtiff'; then
  echo "$player loads the libraries above at start-up"
  exit 1
fi
