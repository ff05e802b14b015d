#pragma once
// Where the run controller meets the subsystems around it: the level files,
// the music, the stored records of a run's end.
#include <string>

#include "engine/scene/game_object.hpp"

struct CharacterRecord;

namespace RunRecords {

void StartLevelFileLoads();
void PlayBackgroundMusic();
void StopRunLoops();
bool IsWonderNanu(const CharacterRecord* character);
void ResetCurrentMissionProgress();
void OnRunStarted();
// Stores the top score or the stage reached and logs "LevelCompleted".
void RecordRunEnd(const std::string& elapsedSeconds);
void PlayOverlayClip(engine::GameObject* overlay, const char* clip);
bool IsOverlayClipPlaying(engine::GameObject* overlay, const char* clip);

bool HasCompletedInitialTutorial();
// The saved coin balance.
int WalletCoins();

// Runs started since the process began (the summary line reports it).
int RunsStarted();

}  // namespace RunRecords
