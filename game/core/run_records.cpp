#include "game/core/run_records.hpp"

namespace {
int runsStarted = 0;
}

namespace RunRecords {

void StartLevelFileLoads() {}
void PlayBackgroundMusic() {}
void StopRunLoops() {}
bool IsWonderNanu(const CharacterRecord*) { return false; }
void ResetCurrentMissionProgress() {}
void OnRunStarted() { ++runsStarted; }
void RecordRunEnd(const std::string&) {}
void PlayOverlayClip(engine::GameObject*, const char*) {}
bool IsOverlayClipPlaying(engine::GameObject*, const char*) { return false; }
bool HasCompletedInitialTutorial() { return false; }
int WalletCoins() { return 0; }
int RunsStarted() { return runsStarted; }

}  // namespace RunRecords
