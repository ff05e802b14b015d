/*
 * Drives a run frame by frame. Update publishes the frame time and step in TempData, drains
 * energy, ends the run when none is left, and then updates the powerup, player, tile and gummy
 * controllers in that order. TempData is the state shared with them, and its CurrentPlayerState
 * decides whether gameplay moves at all. RestartGame begins a run, SetPlayerDead ends and records
 * it, and ExitGame leaves it for a menu.
 */
#include "game/core/game_controller.hpp"

#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/core/run_records.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/level/environment_controller.hpp"
#include "game/level/tile.hpp"
#include "game/level/tile_controller.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/ui/imenu_manager.hpp"

void GameController::Awake() {
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    instance_ = this;
}

// Clears the pointer only if it is still this object's, so a newer controller that has already run
// Awake stays registered.
void GameController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GameController::Start() {
    engine::Time::SetTargetFrameRate(120);
    RunRecords::StartLevelFileLoads();
    TempData::fromLevelEditor = false;
    RunRecords::PlayBackgroundMusic();
}

// Flying is tested first and wins: with both flags set the speed is 5.0, not the sprint's 5.5.
float GameController::CurrentRunSpeed(bool wonderNanuFlying, bool sprintActive) {
    if (wonderNanuFlying) return GameConstants::IronNanuFlyingSpeed;
    if (sprintActive) return GameConstants::PlayerRunSpeed + GameConstants::SprintSpeedMod;
    return GameConstants::PlayerRunSpeed;
}

bool GameController::IsWonderNanuFlying() const {
    return RunRecords::IsWonderNanu(TempData::currentCharacter) && playerControl && playerControl->IsAbilityActive();
}

void GameController::Update() {
    TempData::deltaTime = engine::Time::deltaTime();
    // Runs in every player state, ahead of the early return below, so menus keep working while the
    // run is paused or over.
    if (menuManager) menuManager->OnUpdate();

    if (TempData::CurrentPlayerState == PlayerState::Alive) {
        Tile* tile = TempData::playerCurrentTile;
        // Any tile with "End" in its name starts the fade. The handle test keeps it to one
        // sequence; without it each frame on the tile would start another.
        if (tile && tile->Data.Name.find("End") != std::string::npos && !tutorialFadeRoutine) {
            tutorialFadeRoutine = StartRoutine(ILevelEndSequence());
        }
        float speed = CurrentRunSpeed(IsWonderNanuFlying(), TempData::sprintActive);
        // At speed 3.5 and 1/120 second this is about 0.029 units, pointed along negative x in the
        // vector. tileTimer grows by the same distance in tiles, so by 1 for every 9.99 units.
        TempData::playerStep = TempData::deltaTime * speed;
        TempData::playerStepVec3 = {-TempData::playerStep, 0, 0};
        TempData::tileTimer += TempData::playerStep / GameConstants::TileWidth;
        // Energy drains by one unit per second, except in bonus time.
        if (!TempData::bonusTimeActive) TempData::currentPlayerEnergy -= TempData::deltaTime;
        // During the level-end fade the sequence ends the run itself; a second call from here
        // would record the end twice.
        if (TempData::currentPlayerEnergy <= 0 && !isFadingTutorial) SetPlayerDead();
    }

    // A fresh test rather than an else, because SetPlayerDead above may have ended the run in this
    // very frame. SetPlayerPaused is then called on every such frame, not just on the change.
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

void GameController::RestartGame() {
    TempData::ResetVariables();
    if (TempData::CurrentGameMode == GameMode::Endless) RunRecords::ResetCurrentMissionProgress();
    if (environmentControl) environmentControl->ResetEnvironment();
    if (tileControl) tileControl->CreateNewLevel();
    if (gummyControl) gummyControl->ClearGameGummies();
    TempData::tileTimer = 0.3f;
    if (playerControl) playerControl->ResetPlayer();
    if (menuManager) {
        menuManager->ClearToMainMenu(false);
        menuManager->DisplayHUD();
    }
    // Taken after the level is rebuilt, so that work does not count towards the run's time.
    timeStartedLevel = engine::Time::Now();
    RunRecords::OnRunStarted();
}

void GameController::SetPlayerDead() {
    double elapsed = std::chrono::duration<double>(engine::Time::Now() - timeStartedLevel).count();
    char elapsedText[32];
    std::snprintf(elapsedText, sizeof elapsedText, "%.3f", elapsed);

    if (playerControl) {
        playerControl->SetPlayerDead();
    } else {
        TempData::CurrentPlayerState = PlayerState::Dead;
        TempData::currentPlayerEnergy = 0;
    }
    TempData::magnetTimeLeft = 0;
    TempData::magnetActive = false;
    if (playerControl) playerControl->DeactivateAbility();

    RunRecords::RecordRunEnd(elapsedText);

    if (isFadingTutorial) return;  // the level-end sequence shows the summary itself

    // Energy is read after the death handling above, so the value left there decides. Only a
    // Stages run can be a forced fail.
    bool forceFail = TempData::CurrentGameMode == GameMode::Stages && TempData::currentPlayerEnergy <= 0;
    if (menuManager) menuManager->DisplayLevelSummaryMenu(forceFail);
    if (gummyControl) gummyControl->ClearGameGummies();
}

// Awaiting this holds the caller until the clip stops playing. Only the pointer is kept across
// frames, so clip must outlive the routine; the callers pass literals.
engine::Routine GameController::IPlayOverlayClip(const char* clip) {
    RunRecords::PlayOverlayClip(lightOverlay, clip);
    while (RunRecords::IsOverlayClipPlaying(lightOverlay, clip)) co_await engine::WaitForNextFrame{};
}

// The flag goes up first: it keeps Update from ending the run during the fade-in and makes
// SetPlayerDead record the end without showing the summary, which appears here after the wait.
// Flag and handle are reset at the end so that a later run can start the sequence again.
engine::Routine GameController::ILevelEndSequence() {
    isFadingTutorial = true;
    if (menuManager) menuManager->HideTopMenu();
    if (lightOverlay) lightOverlay->SetActive(true);
    co_await IPlayOverlayClip("FadeIn");
    SetPlayerDead();
    co_await GameConstants::waitForOneSecond;
    if (menuManager) menuManager->DisplayLevelSummaryMenu(false);
    co_await IPlayOverlayClip("FadeOut");
    isFadingTutorial = false;
    tutorialFadeRoutine = {};
}

// Sets the state directly instead of calling SetPlayerDead, so leaving a run records no run end
// and shows no summary.
void GameController::ExitGame() {
    TempData::CurrentPlayerState = PlayerState::Dead;
    RunRecords::StopRunLoops();
    if (!menuManager) return;
    if (TempData::CurrentGameMode == GameMode::Endless) {
        menuManager->DisplayEndlessPreGameMenu(TempData::currentEnvironment, false);
    } else if (TempData::CurrentGameMode == GameMode::Stages) {
        menuManager->DisplayStagesPreGame();
    }
}

// Places the camera once, with fixed height and depth: a target at x = 4 puts it at (6.5, 0.5,
// -5).
void GameController::SetCameraTarget(engine::Transform& target) {
    if (!cameraTrans) return;
    cameraTrans->SetLocalPosition({target.position().x + 2.5f, 0.5f, -5.0f});
}
