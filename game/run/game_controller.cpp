/*
 * Drives a run from start to summary. Update turns frame time into the shared step in TempData,
 * drains energy and then updates the power-up, player, tile and gummy controllers, but only while
 * the player state is Alive. A run ends through SetPlayerDead, called when energy runs out or by
 * the level-end sequence, and runEnded_ lets that happen once until RestartGame clears it. Normal
 * deaths show the summary after a delay, while the level end shows it from its own fade.
 * RunReplays is told when a run starts, ends or is abandoned, and a watched run is neither
 * recorded nor summarised here.
 */
#include "game/run/game_controller.hpp"

#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/gameplay/run_replays.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/animator.hpp"
#include "game/level/environment_controller.hpp"
#include "game/level/level_files_watcher.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile.hpp"
#include "game/level/tile_controller.hpp"
#include "game/level/tile_loader.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/services/game_audio_player.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/services/player_options.hpp"

void GameController::Awake() {
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    Publish();
    SetCurrent(this);
    // The callback captures this controller, so OnDestroy has to clear it.
    RunReplays::watchEnded = [this](const std::string& why) { WatchEnded(why); };
}

void GameController::OnDestroy() {
    if (Withdraw()) {
        // Cleared before the watch is stopped, so that stopping cannot call back into a controller
        // that is being destroyed.
        RunReplays::watchEnded = nullptr;
        RunReplays::StopWatching();
        RunReplays::RunAbandoned();
    }
    // Another controller may have become the current one by now; its registration must stay.
    if (Current() == this) SetCurrent(nullptr);
}

void GameController::Start() {
    RunReplays::HashContentAhead();
    StartRunScene();
}

float GameController::CurrentRunSpeed(bool wonderNanuFlying, bool sprintActive) {
    if (wonderNanuFlying) return GameConstants::IronNanuFlyingSpeed;
    if (sprintActive) return GameConstants::PlayerRunSpeed + GameConstants::SprintSpeedMod;
    return GameConstants::PlayerRunSpeed;
}

bool GameController::IsWonderNanuFlying() const {
    // Compares addresses, not contents: currentCharacter has to point at the very record inside
    // CharacterData.
    bool wonderNanu = CharacterData::Instance && TempData::currentCharacter == &CharacterData::Instance->wonderNanu;
    return wonderNanu && playerControl && playerControl->IsAbilityActive();
}

void GameController::Update() {
    TempData::deltaTime = engine::Time::deltaTime();
    // Menus update in every player state, so they keep working when no run is going on.
    if (menuManager) menuManager->OnUpdate();

    if (TempData::CurrentPlayerState == PlayerState::Alive) {
        Tile* tile = TempData::playerCurrentTile;
        // The player can stand on the end tile for many frames; the routine handle keeps the
        // sequence from starting again on each of them.
        if (tile && tile->Data.Name.find("End") != std::string::npos && !tutorialFadeRoutine) {
            tutorialFadeRoutine = StartRoutine(ILevelEndSequence());
        }
        float speed = CurrentRunSpeed(IsWonderNanuFlying(), TempData::sprintActive);
        TempData::playerStep = TempData::deltaTime * speed;
        TempData::playerStepVec3 = {-TempData::playerStep, 0, 0};
        // Counts distance in tile widths: a step of half a tile adds 0.5.
        TempData::tileTimer += TempData::playerStep / GameConstants::TileWidth;
        // Energy is measured in seconds: 10 units last 10 seconds if nothing is gained, and longer
        // when bonus time halts the drain.
        if (!TempData::bonusTimeActive) TempData::currentPlayerEnergy -= TempData::deltaTime;
        // During the level-end fade, running out of energy does not end the run, because the
        // sequence calls SetPlayerDead itself.
        if (TempData::currentPlayerEnergy <= 0 && !isFadingTutorial) SetPlayerDead();
    }

    // Tests the state again instead of using an else, so a death in the block above stops the
    // controllers below in the same frame.
    if (TempData::CurrentPlayerState != PlayerState::Alive) {
        if (playerControl) playerControl->SetPlayerPaused();
        return;
    }

    if (powerupControl) powerupControl->OnUpdate();
    if (playerControl && cameraTrans) playerControl->OnUpdate(*cameraTrans);
    if (tileControl) tileControl->OnUpdate();
    if (gummyControl) gummyControl->OnUpdate();
}

void GameController::LateUpdate() {
    // After every object's per-frame update.
    if (environmentControl) environmentControl->OnUpdate();
}

// The order matters: the pending summary is cancelled, the replay and TempData are reset, the
// level is built, and only then are the player and HUD set up. Without a level the method leaves
// early, so a refused run is not counted in runsStarted_.
void GameController::RestartGame() {
    // A new run never gets the last one's summary.
    if (deathRoutine) {
        StopRoutine(deathRoutine);
        deathRoutine = {};
    }
    // Before anything draws from the random source: the replay starts from here.
    RunReplays::RunStarting();
    TempData::ResetVariables();
    if (TempData::CurrentGameMode == GameMode::Endless && ObjectivesManager::Instance) {
        ObjectivesManager::Instance->ResetMissionProgress();
    }
    if (environmentControl) environmentControl->ResetEnvironment();
    // Before the new level: the last run's bonus time must not outlive it.
    if (auto* letters = LetterController::Instance()) letters->ResetForNewRun();
    // Level files saved since the last run (the editor beside the game) play from this one.
    if (LevelFilesWatcher::Instance) LevelFilesWatcher::Instance->TakeChangedFiles();
    if (tileControl) tileControl->CreateNewLevel();
    // No current tile after the build means no level was made. RunStarting has already been
    // called, so the replay must be told that this run is abandoned.
    if (tileControl && !TempData::playerCurrentTile) {
        RunReplays::RunAbandoned();
        RefuseRunWithoutLevel();
        return;
    }
    if (gummyControl) gummyControl->ClearGameGummies();
    // In tile widths, like the steps Update adds, so the timer reaches 1 after another 0.7 of a
    // tile.
    TempData::tileTimer = 0.3f;
    if (playerControl) playerControl->ResetPlayer();
    if (menuManager) {
        menuManager->ClearToMainMenu(false);
        menuManager->DisplayHUD();
    }
    timeStartedLevel = engine::Time::Now();
    // Lets SetPlayerDead work again for the new run.
    runEnded_ = false;
    ++runsStarted_;
}

void GameController::RefuseRunWithoutLevel() {
    // Started anyway, she would die at once and an autoplay would restart for ever.
    std::string where = EnumName(TempData::CurrentGameMode) + " in " + EnumName(TempData::currentEnvironment);
    // Stage numbers count from 0 inside the game and from 1 in messages, so number 0 reads as
    // "stage 1".
    if (TempData::CurrentGameMode == GameMode::Stages) where += " stage " + std::to_string(TempData::currentStageNumber + 1);
    std::string why = "the level files hold no playable segment for " + where;
    if (TileLoader::Instance && TileLoader::Instance->loadingProgress == TileLoadingProgress::Error) {
        why = "the tiles file could not be loaded";
    }
    // Static, so it keeps its state from one refusal to the next, even across controllers.
    static engine::RepeatedLine refused;
    refused.Write(engine::LogLevel::Error, "GameController:: no run started: " + why);
    // Keeps Update from running the frame loop without a level.
    TempData::CurrentPlayerState = PlayerState::Dead;
    if (!refusedShown_) {
        refusedShown_ = true;
        KWMsgBox::Show("No Level", "There is no level to play here: " + why + ".");
    }
}

void GameController::SetPlayerDead() {
    // Once per run: a fall during the level-end fade must not record the run twice.
    if (runEnded_) return;
    runEnded_ = true;
    double elapsed = std::chrono::duration<double>(engine::Time::Now() - timeStartedLevel).count();
    char elapsedText[32];
    // Three decimals, so 12.3456 seconds is logged as "12.346".
    std::snprintf(elapsedText, sizeof elapsedText, "%.3f", elapsed);

    // Without a player controller the state and energy are set here, so that Update still stops
    // the run.
    if (playerControl) {
        playerControl->SetPlayerDead();
    } else {
        TempData::CurrentPlayerState = PlayerState::Dead;
        TempData::currentPlayerEnergy = 0;
    }
    TempData::magnetTimeLeft = 0;
    TempData::magnetActive = false;
    if (playerControl) playerControl->DeactivateAbility();
    // A watched run counts nothing and shows no summary: the watch ends with its
    // recording and goes back to the summary of the run that was played.
    if (RunReplays::watching()) return;

    RecordRunEnd(elapsedText);
    RunReplays::RunEnded();

    if (isFadingTutorial) return;  // the level-end sequence shows the summary itself

    // Read after the death has been handled above, so it sees the energy left by that. A Stages
    // run with none left is a forced fail.
    bool forceFail = TempData::CurrentGameMode == GameMode::Stages && TempData::currentPlayerEnergy <= 0;
    GameAudioPlayer::PlayRunOver();
    if (deathRoutine) StopRoutine(deathRoutine);
    deathRoutine = StartRoutine(ISummaryAfterDeath(forceFail));
}

engine::Routine GameController::ISummaryAfterDeath(bool forceFail) {
    co_await engine::WaitForSeconds{DeathShownSeconds};
    // Cleared before the summary opens, so that a restart or exit from there finds no routine to
    // stop.
    deathRoutine = {};
    if (menuManager) menuManager->DisplayLevelSummaryMenu(forceFail);
    if (gummyControl) gummyControl->ClearGameGummies();
}

void GameController::RecordRunEnd(const std::string& elapsedSeconds) {
    CharacterRecord* character =
        CharacterData::Instance ? CharacterData::Instance->FindCharacter(TempData::currentCharacter) : nullptr;
    int score = TempData::ScoreThisRun();
    std::string environment = EnumName(TempData::currentEnvironment);
    if (TempData::CurrentGameMode == GameMode::Endless) {
        // Only a better score counts: equalling a top score of 500 stores nothing and logs no
        // event.
        if (!character || score <= character->EndlessTopScore()) return;
        character->SetEndlessTopScore(score);
        KWAnalytics::LogEvent("LevelCompleted", {{"Level", environment + "Endless"},
                                                 {"Stage", 0},
                                                 {"Score", std::to_string(score)},
                                                 {"TimePlayed", elapsedSeconds}});
    } else if (TempData::CurrentGameMode == GameMode::Stages) {
        // The furthest stage moves on when a run on it ends, passed or not; the
        // summary judges the stage by its score.
        auto* objectives = ObjectivesManager::Instance;
        if (character && objectives && objectives->currentStageArray) {
            auto& stages = *objectives->currentStageArray;
            int k = character->CurrentStage();
            size_t stageSegments =
                SegmentLoader::Instance
                    ? SegmentLoader::Instance->SegmentsOf(TempData::currentEnvironment, SegmentType::Stages).size()
                    : 0;
            // The pointer comparison limits progress to the character's current stage; replaying
            // an earlier one changes nothing. With ten stages, ending the one at index 9 stores
            // 10, and the range check then stops any further move. Without a SegmentLoader the
            // segment count is 0, so the stage never advances.
            if (k >= 0 && k < static_cast<int>(stages.size()) && &stages[k] == objectives->currentStage &&
                TempData::currentStageNumber < static_cast<int>(stageSegments)) {
                character->SetCurrentStage(k + 1);
            }
        }
        // Logged for a Stages run whether or not the furthest stage moved.
        KWAnalytics::LogEvent("LevelCompleted", {{"Level", environment},
                                                 {"Stage", std::to_string(TempData::currentStageNumber + 1)},
                                                 {"Score", std::to_string(score)},
                                                 {"TimePlayed", elapsedSeconds}});
    }
}

const char* GameController::FadeClip(bool fadeIn) {
    if (PlayerOptions::ReduceFlashing()) return fadeIn ? "FadeInSoft" : "FadeOutSoft";
    return fadeIn ? "FadeIn" : "FadeOut";
}

engine::Routine GameController::IPlayOverlayClip(engine::GameObject* overlay, const char* clip) {
    engine::Animator* animator = overlay ? overlay->GetComponent<engine::Animator>() : nullptr;
    // A missing overlay, animator or clip ends the routine at once, so the level end carries on
    // without the fade.
    if (!animator || !animator->HasClip(clip)) co_return;
    animator->Play(clip);
    while (animator->IsPlaying(clip) && animator->normalizedTime() < 1) co_await engine::WaitForNextFrame{};
}

engine::Routine GameController::ILevelEndSequence() {
    // Read once at the start, because the watch may be over by the time the waits below have
    // passed.
    const bool watched = RunReplays::watching();
    // Set before the first wait: while it is true, Update ignores empty energy and SetPlayerDead
    // leaves the summary to this sequence.
    isFadingTutorial = true;
    ++levelEndsReached_;
    if (menuManager) menuManager->HideTopMenu();
    if (lightOverlay) lightOverlay->SetActive(true);
    co_await IPlayOverlayClip(lightOverlay, FadeClip(true));
    // Does nothing if the run already ended during the fade; the summary below is still shown.
    SetPlayerDead();
    co_await GameConstants::waitForOneSecond;
    if (menuManager && !watched) menuManager->DisplayLevelSummaryMenu(false);
    co_await IPlayOverlayClip(lightOverlay, FadeClip(false));
    isFadingTutorial = false;
    // Frees the handle, so the next end tile can start a sequence.
    tutorialFadeRoutine = {};
}

// Leaves without calling RecordRunEnd, so a run given up midway stores no score or stage. The
// pending summary is stopped first, or it would open over the menu shown here.
void GameController::ExitGame() {
    if (deathRoutine) {
        StopRoutine(deathRoutine);
        deathRoutine = {};
    }
    RunReplays::RunAbandoned();
    TempData::CurrentPlayerState = PlayerState::Dead;
    GameAudioPlayer::StopSlide();
    GameAudioPlayer::StopSuperNanuAbilityLooping();
    if (!menuManager) return;
    if (TempData::CurrentGameMode == GameMode::Endless) {
        menuManager->DisplayEndlessPreGameMenu(TempData::currentEnvironment, false);
    } else if (TempData::CurrentGameMode == GameMode::Stages) {
        menuManager->DisplayStagesPreGame();
    }
}

void GameController::SetCameraTarget(engine::Transform& target) { PlaceCameraBy(target); }

bool GameController::WatchLastRun(std::string& why) {
    std::string path = engine::Files::UserDataPath(RunReplays::LastRunFile());
    // RestartGame is handed over as the way to start, so a watched run is set up along the same
    // path as a played one.
    return RunReplays::Watch(path, [this] { RestartGame(); }, why);
}

void GameController::WatchEnded(const std::string& why) {
    GameAudioPlayer::StopSlide();
    GameAudioPlayer::StopSuperNanuAbilityLooping();
    if (playerControl) playerControl->SetPlayerPaused();
    if (menuManager) menuManager->DisplayLevelSummaryAgain();
    // An empty reason shows no message box.
    if (!why.empty()) KWMsgBox::Show("Replay", why);
}
