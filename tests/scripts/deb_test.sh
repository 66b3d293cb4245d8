#!/bin/sh
# Builds the Debian package, checks what it declares and holds, unpacks it
# into a root of its own (dpkg -x) and plays the demo headless with the
# packaged player.
set -eu
build=$1
fail() { echo "$1"; exit 1; }
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || { echo "dpkg-dev is missing: skipped"; exit 77; }
out=$build/deb-test
rm -rf "$out"
mkdir -p "$out/root"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/kestrelite_*.deb)
info=$(dpkg-deb -I "$deb")
for dep in libc6 libqt6widgets6 libqt6gui6 libqt6multimedia6 libarchive13 qt6-qpa-plugins libavcodec59; do
  echo "$info" | grep -q "^ Depends:.*$dep" || fail "the package does not depend on $dep: $info"
done
echo "$info" | grep -q "^ Section: games" || fail "the package is not in games"
dpkg -x "$deb" "$out/root"
root=$out/root/usr
for f in bin/kestrelite bin/kestrelite-tool share/doc/kestrelite/README.md share/doc/kestrelite/automation.md \
         share/man/man1/kestrelite.1 share/applications/kestrelite.desktop \
         share/icons/hicolor/scalable/apps/kestrelite.svg share/mime/packages/kestrelite.xml \
         share/metainfo/invalid.kestrelite.Player.metainfo.xml \
         share/kestrelite/examples/Demo.app/Contents/Resources/kestrelite.dat; do
  [ -e "$root/$f" ] || fail "not in the package: $f"
done
# The window player's modules, loaded on first use (sound and speech, sockets).
for module in kestrelite-qt-media.so kestrelite-qt-net.so; do
  [ -e "$build/$module" ] || continue
  find "$root/lib" -path "*/kestrelite/$module" | grep -q . || fail "not in the package: $module"
done
for program in "$root"/bin/*; do
  if readelf -S "$program" | grep -q '\.debug_info'; then fail "not stripped: $program"; fi
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/invalid.kestrelite.Player.metainfo.xml" >"$out/appstream.log" 2>&1 ||
    { cat "$out/appstream.log"; fail "the AppStream metainfo is not valid"; }
fi
examples=$root/share/kestrelite/examples
XDG_CONFIG_HOME=$out/config XDG_DATA_HOME=$out/data XDG_CACHE_HOME=$out/cache "$root/bin/kestrelite" --headless \
  "$examples/Demo.app" --events "$examples/demo.events" --transcript "$out/demo.jsonl"
grep -q '"type":"quit","status":0' "$out/demo.jsonl" || fail "the packaged demo did not end normally"
rm -rf "$out"
