#!/usr/bin/env bash
# Installs the Debian 12 packages the player, its tools and its tests need.
# Does nothing when they are all present. Uses sudo when not root.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin
  libqt6svg6 qt6-image-formats-plugins
  libgtest-dev libutf8proc-dev nlohmann-json3-dev libpng-dev python3 libavcodec-dev libavutil-dev
  libjpeg62-turbo-dev libtiff-dev
  libavformat-dev libswscale-dev libswresample-dev  # movies: demuxing, picture and sample conversion
  libfreetype-dev     # the glyphs of the text in pictures
  libfontconfig-dev   # finds the font files of that text
  clang-16 libclang-rt-16-dev
  fonts-dejavu-core fonts-urw-base35
  ffmpeg
  libarchive-dev     # games packed as .zip or .tar
  appstream dpkg-dev  # make deb, and its test (appstreamcli validate, dpkg-shlibdeps)
  xvfb openbox xdotool x11-utils imagemagick   # tests in a real X window (keys, focus, full screen)
  wmctrl              # the window manager's full-screen request, in the window tests
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
