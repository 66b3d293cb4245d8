#!/bin/sh
# Installs the build into a fresh prefix and plays the installed demo headless
# with the installed player: the installation is usable on its own.
set -eu
build=$1
prefix=$build/install-test
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kestrelite bin/kestrelite-tool share/man/man1/kestrelite.1 share/man/man1/kestrelite-tool.1 \
         share/doc/kestrelite/automation.md share/doc/kestrelite/game-format.md \
         share/kestrelite/examples/Demo.app/Contents/Resources/kestrelite.dat share/kestrelite/examples/demo.events \
         share/applications/kestrelite.desktop share/icons/hicolor/scalable/apps/kestrelite.svg \
         share/mime/packages/kestrelite.xml; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# A build with windows installs the window player beside the player.
if [ -e "$build/kestrelite-window" ] && [ ! -x "$prefix/bin/kestrelite-window" ]; then
  echo "not installed: bin/kestrelite-window"; exit 1
fi
# ... and its modules, loaded on first use, in the installation's module folder.
for module in kestrelite-qt-media.so kestrelite-qt-net.so; do
  if [ -e "$build/$module" ] && ! find "$prefix" -path "*/kestrelite/$module" | grep -q .; then
    echo "not installed: $module"; exit 1
  fi
done
examples=$prefix/share/kestrelite/examples
# The demo keeps its best escape in the preferences folder, and the player a
# record of its shipped files in its data folder: both the test's own.
XDG_CONFIG_HOME=$prefix/config XDG_DATA_HOME=$prefix/data "$prefix/bin/kestrelite" --headless "$examples/Demo.app" --events "$examples/demo.events" \
  --transcript "$prefix/demo.jsonl"
grep -q '"type":"quit","status":0' "$prefix/demo.jsonl" || { echo "the installed demo did not end normally"; exit 1; }
if [ -e "$build/examples/door.mov" ]; then
  grep -q '"type":"movie","action":"play","name":"door.mov"' "$prefix/demo.jsonl" || { echo "the installed demo did not play its door film"; exit 1; }
fi
"$prefix/bin/kestrelite-tool" info "$examples/Demo.app" | grep -q '^Game: ' || { echo "kestrelite-tool info failed"; exit 1; }
rm -rf "$prefix"
