#!/usr/bin/env bash
# The same three autoplay runs (an endless Park run, City stage 1, the first launch on a
# fresh data folder) played by the host's build and by the arm64 build under qemu, their
# summaries side by side. Fails if any figure of the run differs; the physics digest is
# compared too, but only reported, since it also holds the last bits of the physics
# library, which Debian builds differently for arm64.
# Usage: compare-arm64.sh HOST_PROGRAM ARM64_PROGRAM
set -euo pipefail
host=$1 arm=$2
qemu=(qemu-aarch64-static -L "${QEMU_LD_PREFIX:-/}")
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

runs=(
  "park|--scene MainScene --start endless --env Park --frames 7200 --seed 3"
  "city1|--scene MainScene --start stages:1 --env City --frames 9000"
  "first|--frames 6000"
)
status=0
for run in "${runs[@]}"; do
  name=${run%%|*}
  read -r -a args <<<"${run#*|}"
  mkdir -p "$tmp/$name-host" "$tmp/$name-arm"
  a=$("$host" --headless --autoplay --summary "${args[@]}" --data "$tmp/$name-host" 2>/dev/null)
  b=$("${qemu[@]}" "$arm" --headless --autoplay --summary "${args[@]}" --data "$tmp/$name-arm" 2>/dev/null)
  echo "$name x86-64: $a"
  echo "$name arm64:  $b"
  strip() { sed -E 's/,"physics":"[0-9a-f]*"//' <<<"$1"; }
  if [ "$(strip "$a")" != "$(strip "$b")" ]; then
    echo "compare-arm64: $name: the runs differ" >&2
    status=1
  elif [ "$a" != "$b" ]; then
    echo "compare-arm64: $name: the same run; the physics digests differ in the last bits"
  else
    echo "compare-arm64: $name: the same run, bit for bit"
  fi
done
exit $status
