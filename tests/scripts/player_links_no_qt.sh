#!/bin/sh
# The player that plays headless loads neither Qt nor libavcodec nor libtiff
# nor FreeType and fontconfig nor libarchive when it starts (those are loaded
# when a compressed sound, a TIFF image or the text of a picture is first
# decoded, or a packed game first unpacked).
set -eu
player=$1
libs=$(ldd "$player")
if echo "$libs" | grep -E 'libQt|libavcodec|libavutil|libtiff|libfreetype|libfontconfig|libarchive'; then
  echo "$player loads the libraries above at start-up"
  exit 1
fi
