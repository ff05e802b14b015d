#!/usr/bin/env bash
# Installs the built game into a temporary prefix, moves that prefix elsewhere (an
# installed game must not rely on where it was built or installed) and runs it there
# headless to its main menu.  Usage: check-install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
id=org.crankynanu.Frenzy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
p=$tmp/moved
for f in bin/cranky-nanu share/cranky-nanu/content/LevelData_Tiles.json \
         share/cranky-nanu/content/LevelData_Segments.json share/cranky-nanu/content/catalogue.json \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$p/$f" ] || fail "missing $f"
done
grep -qx "Exec=cranky-nanu" "$p/share/applications/$id.desktop" || fail "desktop entry does not start cranky-nanu"
grep -qx "Icon=$id" "$p/share/applications/$id.desktop" || fail "desktop entry names another icon"
grep -q "<release version=\"$version\"" "$p/share/metainfo/$id.metainfo.xml" || fail "metainfo lacks release $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$p/share/metainfo/$id.metainfo.xml" >/dev/null || fail "metainfo does not validate"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop entry does not validate"
fi

out=$("$p/bin/cranky-nanu" --version)
[ "$out" = "cranky-nanu $version" ] || fail "--version printed '$out'"

summary=$("$p/bin/cranky-nanu" --headless --scene MainScene --frames 240 --data "$tmp/data" --summary 2>/dev/null)
case $summary in
  *'"scene":"MainScene"'*'"menu":"MainMenuPanel"'*) ;;
  *) fail "the installed game did not reach its main menu: $summary" ;;
esac
grep -q "content from $p/share/cranky-nanu/content" "$tmp/data/cranky-nanu.log" ||
  fail "the installed game did not read its installed content: $(grep 'content from' "$tmp/data/cranky-nanu.log")"
echo "check-install: installed, moved and ran to the main menu from $p"
