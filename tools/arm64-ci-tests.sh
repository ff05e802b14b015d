#!/usr/bin/env bash
# Prints the CTest name pattern of the arm64 tests that CI runs under the emulator:
# every engine test (its suites are read from tests/engine, so new ones join by
# themselves) and the run: the command line, the autoplay runs of the endless Park,
# the first launch and one stage of each world, the main scene's endless run, and the
# installed game. `make test-arm64` runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
engine=$(grep -rhoE '^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*[A-Za-z0-9_]+' tests/engine |
  sed -E 's/.*\(\s*//' | sort -u | paste -sd'|')
run='Cli|AutoplayEndless|AutoplayFirstLaunch|ProgressOwner'
stages='EveryStage/AutoplayStages\.[A-Za-z]+/(Park1|City1)([^0-9]|$)'
scene='MainSceneGameplayTest\.AnEndlessRunPutsCrankyNanuOnTheGround'
echo "^([A-Za-z0-9_]+/)?($engine|$run)\.|^$stages|^$scene|^installed_game$"
