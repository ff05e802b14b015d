/*
 * Forwards the run controller's requests for music, loop sounds, the tutorial flag and the coin
 * balance to the audio player and the saved data, and counts the runs started.
 */
#include "game/core/run_records.hpp"

#include "game/progression/player_inventory.hpp"
#include "game/progression/save_data.hpp"
#include "game/services/game_audio_player.hpp"

namespace {
// Raised by OnRunStarted and never reset or saved, so it starts at 0 with each process.
int runsStarted = 0;
}

namespace RunRecords {

void StartLevelFileLoads() {}
void PlayBackgroundMusic() { GameAudioPlayer::PlayBackgroundMusic(); }
void StopRunLoops() {
    GameAudioPlayer::StopSlide();
    GameAudioPlayer::StopSuperNanuAbilityLooping();
}
bool IsWonderNanu(const CharacterRecord*) { return false; }
void ResetCurrentMissionProgress() {}
void OnRunStarted() { ++runsStarted; }
void RecordRunEnd(const std::string&) {}
void PlayOverlayClip(engine::GameObject*, const char*) {}
bool IsOverlayClipPlaying(engine::GameObject*, const char*) { return false; }
bool HasCompletedInitialTutorial() { return SaveData::HasCompletedInitialTutorial.Get(); }
int WalletCoins() { return PlayerInventory::coins.Get(); }
int RunsStarted() { return runsStarted; }

}  // namespace RunRecords
