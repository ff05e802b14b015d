#!/usr/bin/env bash
# Prints the CTest name pattern of the tests CI runs in the Release build only:
# minutes-long replays of whole runs and the checks of every shipped stage, which
# under the sanitizers take ten times as long. Shorter tests take the same code
# through the sanitizers (one check of the shipped content among them);
# `make test-asan` runs everything.
set -euo pipefail
long=(
  'Replay\.EveryShippedStagesAutoplayRunReproduces'
  'Replay\.AFiveMinuteEndlessAutoplayRunReproducesExactly'
  'RunDeterminismTest\.'
  'ContentCheck\.(EveryStageIsScored|AStageWhoseThreeStars|AStageLongerThanHerEnergy|AnImpossiblePlace|ASegmentNaming|ATileOverItsPieceBudget)'
  'Cli\.CheckContentPasses'
  'TileFairness\.AnUnfairTileFailsTheContentCheck'
)
(IFS='|'; echo "^(${long[*]})")
