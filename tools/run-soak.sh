#!/usr/bin/env bash
# The soak: SOAK_SECONDS of simulated play (default an hour) of the game in BUILD
# (the sanitizer build) on a fresh data folder, from the first launch on. The
# game's soak driver prints its figures and fails when live objects, heap or file
# handles grew; the sanitizers fail it on any error or leak.
set -euo pipefail
build=${1:-build/Asan}
seconds=${SOAK_SECONDS:-3600}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
start=$(date +%s)
status=0
"$build/cranky-nanu" --headless --soak "$seconds" --seed 1 --data "$data" 2>"$data/soak.err" | grep '^Soak::' || status=$?
echo "soak: $(( $(date +%s) - start )) s of wall time"
if [ "$status" -ne 0 ]; then
  echo "soak FAILED; the last lines of its log:"
  tail -40 "$data/soak.err"
  exit 1
fi
