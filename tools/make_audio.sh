#!/usr/bin/env bash
# Regenerates content/audio/: builds the synthesizer, renders WAV files, converts
# them to OGG Vorbis with sox (a development tool, not a game dependency) and
# prints each clip's length, peak and RMS.
#   tools/make_audio.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/Release}"
out="$root/content/audio"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

command -v sox >/dev/null || { echo "make_audio: sox is needed (apt-get install sox libsox-fmt-base)"; exit 1; }
if [ -x "$build/tools/synth_audio" ]; then
  synth="$build/tools/synth_audio"
else
  # The tool needs only the standard library; build it on its own when no build exists.
  synth="$tmp/synth_audio"
  c++ -std=c++20 -O2 -Wall -Wextra "$root/tools/synth_audio.cpp" -o "$synth"
fi
"$synth" "$tmp" >/dev/null

mkdir -p "$out"
printf '%-30s %8s %8s %8s %8s\n' clip seconds peak_dB rms_dB KiB
for wav in "$tmp"/*.wav; do
  name="$(basename "$wav" .wav)"
  # Music is stereo and long: a lower quality keeps it to a few hundred KiB.
  case "$name" in music_*) quality=1 ;; *) quality=4 ;; esac
  sox "$wav" -C "$quality" "$out/$name.ogg"
  stats="$(sox "$out/$name.ogg" -n stats 2>&1)"
  peak="$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")"
  rms="$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")"
  secs="$(soxi -D "$out/$name.ogg")"
  kib=$(( $(stat -c %s "$out/$name.ogg") / 1024 ))
  printf '%-30s %8.3f %8s %8s %8d\n' "$name" "$secs" "$peak" "$rms" "$kib"
done
