#!/usr/bin/env bash
# Installs the Debian package into a fresh dpkg root, runs the game from there headless
# to its main menu, removes the package and checks that nothing of it is left.
# Usage: check-package.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# The root has no other packages, so the libraries the package depends on are not
# there: dpkg is told to go on, and the game runs with the host's libraries.
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >/dev/null 2>&1 ||
  fail "dpkg -i failed: $(dpkg --root="$root" --force-depends -i "$deb" 2>&1 | tail -3)"
dpkg --root="$root" -s cranky-nanu | grep -q '^Status: install ok installed' || fail "not installed"
mkdir -p "$root/home"
summary=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$root/home XDG_DATA_HOME= \
  "$root/usr/bin/cranky-nanu" --headless --scene MainScene --frames 240 --summary 2>/dev/null)
case $summary in
  *'"menu":"MainMenuPanel"'*) ;;
  *) fail "the packaged game did not reach its main menu: $summary" ;;
esac
grep -q "content from $root/usr/share/cranky-nanu/content" "$root/home/.local/share/cranky-nanu/cranky-nanu.log" ||
  fail "the packaged game did not read its packaged content"
files=$(dpkg --root="$root" -L cranky-nanu | wc -l)
dpkg --root="$root" --force-depends -r cranky-nanu >/dev/null
if [ -d "$root/usr" ] && [ -n "$(find "$root/usr" -mindepth 1 -not -type d)" ]; then
  fail "left behind after removal: $(find "$root/usr" -mindepth 1 -not -type d | head)"
fi
if dpkg --root="$root" -s cranky-nanu 2>/dev/null | grep -q '^Status: install ok installed'; then
  fail "still installed"
fi
echo "check-package: $(basename "$deb"): $files paths installed into a fresh root, ran to the main menu, removed cleanly"
