/*
 * Turns the current tile's name and the frame time into the heroine's speed, and hands the
 * resulting step to the other controllers through TempData. Awake either redirects to the main
 * scene, which leaves Start, Update and LateUpdate idle, or installs the hooks through which
 * PlayerController asks about this run. Update lets UpdateStop raise the stop before UpdateSpeed
 * acts on it, so a new stop already slows that frame's step. RestartGame begins a run; OnRunFailed
 * leads back to the pre-game panel, while ITutorialEndSequence saves the completion and changes
 * scene.
 */
#include "game/run/tutorial_game_controller.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_constants.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/level/environment_controller.hpp"
#include "game/level/tile.hpp"
#include "game/level/tile_controller.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/save_data.hpp"
#include "game/tutorial/tutorial_menus.hpp"
#include "game/services/player_options.hpp"

namespace {
constexpr float kStopAt = 0.4f;        // how far into a stop tile she is held
constexpr float kSlowDownRate = 0.5f;  // slowtimer per second: a full halt after 2 s
}  // namespace

void TutorialGameController::Awake() {
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    // Returning before Publish and SetCurrent keeps this object from becoming the current run
    // while the main scene is on its way.
    if (SaveData::HasCompletedInitialTutorial.Get()) {
        engine::Log::Info("TutorialGameController:: The tutorial is done already, opening the main scene");
        redirected_ = true;
        engine::SceneManager::Instance().LoadScene(GameScenes::MainScene);
        return;
    }
    TempData::isFirstPlay = true;
    Publish();
    SetCurrent(this);
    TempData::currentEnvironment = EnvironmentType::Park;
    canCollide = true;
    // The heroine asks the scene's run controller through these while she is in the tutorial.
    if (auto* player = PlayerController::Instance()) {
        player->isTutorialScene = true;
        // The hooks look up Instance() at each call instead of capturing this, so a call with no
        // published run still has an answer: collisions are allowed, no stop is hit, and the two
        // commands do nothing.
        player->tutorial.canCollide = [] {
            auto* run = Instance();
            return !run || run->canCollide;
        };
        player->tutorial.hitFirstStop = [] {
            auto* run = Instance();
            return run && run->hitFirstStop;
        };
        player->tutorial.stopPlayer = [](bool stop) {
            if (auto* run = Instance()) run->StopPlayer(stop);
        };
        player->tutorial.setCameraTarget = [](engine::Transform& target) {
            if (auto* run = Instance()) run->SetCameraTarget(target);
        };
    }
}

void TutorialGameController::OnDestroy() {
    if (!Withdraw()) return;
    SetCurrent(nullptr);
    if (auto* player = PlayerController::Instance()) player->tutorial = {};
}

void TutorialGameController::Start() {
    if (!redirected_) StartRunScene();
}

void TutorialGameController::Update() {
    if (redirected_) return;
    TempData::deltaTime = engine::Time::deltaTime();

    // The step and tileTimer keep their last values once she is not Alive. OnRunFailed clears
    // running_, so it is called once per failed run, and ending_ keeps a death during the closing
    // fade from bringing the pre-game panel back.
    if (TempData::CurrentPlayerState != PlayerState::Alive) {
        if (playerControl) playerControl->SetPlayerPaused();
        if (running_ && !ending_) OnRunFailed();
        return;
    }

    if (!SaveData::HasCompletedInitialTutorial.Get() && CurrentTileNameHas("End") && !tutorialFadeRoutine) {
        tutorialFadeRoutine = StartRoutine(ITutorialEndSequence());
    }
    UpdateStop();
    UpdateSpeed();

    // Written before the controllers below are updated, so what they read from TempData belongs to
    // this frame. At multiplier 0 the step is 0 and tileTimer stands still.
    TempData::playerStep = tutorialSpeedMultiplier * GameConstants::PlayerRunSpeed * TempData::deltaTime;
    TempData::playerStepVec3 = {-TempData::playerStep, 0, 0};
    TempData::tileTimer += TempData::playerStep / GameConstants::TileWidth;

    if (powerupControl) powerupControl->OnUpdate();
    if (playerControl && cameraTrans) playerControl->OnUpdate(*cameraTrans);
    if (tileControl) tileControl->OnUpdate();
    if (gummyControl) gummyControl->OnUpdate();
}

void TutorialGameController::LateUpdate() {
    if (redirected_) return;
    // After every object's per-frame update.
    if (environmentControl) environmentControl->OnUpdate();
}

// hitFirstStop stays set while the tile's name has "Stop", so a release at tileTimer 0.5 does not
// catch her again on the same tile. Two such tiles in a row count as one stop.
void TutorialGameController::UpdateStop() {
    // Each stop tile holds her once; the next tile without "Stop" arms the next stop.
    if (hitFirstStop) {
        if (!CurrentTileNameHas("Stop")) hitFirstStop = false;
    } else if (CurrentTileNameHas("Stop") && TempData::tileTimer >= kStopAt) {
        hitFirstStop = true;
        stopped = true;
        canCollide = false;
        engine::Log::Info("TutorialGameController:: Stop on " + TempData::playerCurrentTile->Data.Name + " at frame " +
                          std::to_string(engine::Time::frameCount()));
    }
}

void TutorialGameController::UpdateSpeed() {
    if (!stopped) {
        // Running uses energy; held at a stop she uses none.
        TempData::currentPlayerEnergy -= TempData::deltaTime;
        // A multiplier below 1 means she was slowing or held until now, so this runs once per
        // release. Her velocity is left alone, or a jump begun since the release would be
        // cancelled.
        if (tutorialSpeedMultiplier < 1) {
            slowtimer = 0;
            tutorialSpeedMultiplier = 1;
            SetHeroineHanging(false, false);
        }
    } else if (tutorialSpeedMultiplier > 0) {
        slowtimer += TempData::deltaTime * kSlowDownRate;
        // The Lerp starts from the already lowered multiplier, so speed falls faster than in a
        // straight line: with 0.1 s frames slowtimer goes 0.05, 0.10, 0.15 and the multiplier
        // 0.95, 0.855, about 0.727. Once slowtimer reaches 1 the result is 0 and this branch is no
        // longer entered.
        tutorialSpeedMultiplier = engine::Lerp(tutorialSpeedMultiplier, 0.0f, std::min(slowtimer, 1.0f));
        SetHeroineHanging(true, true);
    }
}

void TutorialGameController::SetHeroineHanging(bool hanging, bool stopMoving) {
    Player* heroine = playerControl ? playerControl->currentCharacter : nullptr;
    if (!heroine || !heroine->playerRigidBody) return;
    heroine->playerRigidBody->SetGravityScale(hanging ? 0.0f : GameConstants::StandardGravity);
    if (stopMoving) heroine->playerRigidBody->SetVelocity({0, 0});
}

void TutorialGameController::StopPlayer(bool stop) {
    stopped = stop;
    slowtimer = 0;
    canCollide = false;
    SetHeroineHanging(stop, true);
}

void TutorialGameController::RestartGame() {
    TempData::ResetVariables();
    // A run after a failed one starts from a clean script.
    hitFirstStop = false;
    stopped = false;
    canCollide = true;
    slowtimer = 0;
    tutorialSpeedMultiplier = 1;
    if (environmentControl) environmentControl->ResetEnvironment();
    if (tileControl) tileControl->CreateNewLevel();
    if (gummyControl) gummyControl->ClearGameGummies();
    // Set after CreateNewLevel, so the run begins at 0.3 whatever the level set-up did to the
    // timer. A first tile named "Stop" would hold her 0.1 of a tile width later.
    TempData::tileTimer = 0.3f;
    if (playerControl) playerControl->ResetPlayer();
    if (auto* menus = TutorialMenus::Instance()) menus->ShowHUD();
    running_ = true;
}

void TutorialGameController::OnRunFailed() {
    running_ = false;
    engine::Log::Warning("TutorialGameController:: The heroine's run ended before the tutorial's end; "
                         "it starts again from the pre-game panel");
    StartRoutine(IReturnToPreGame());
}

engine::Routine TutorialGameController::IReturnToPreGame() {
    co_await engine::WaitForSeconds{failedRunPause};
    if (auto* menus = TutorialMenus::Instance()) menus->ShowPreGame();
}

engine::Routine TutorialGameController::ITutorialEndSequence() {
    // Set before the wait below, because Update keeps the run going under the fade.
    ending_ = true;
    if (auto* menus = TutorialMenus::Instance()) menus->HideHUD();
    if (lightOverlay) lightOverlay->SetActive(true);
    co_await GameController::IPlayOverlayClip(lightOverlay, GameController::FadeClip(true));
    EndTutorial();
    tutorialFadeRoutine = {};
    if (playerControl) playerControl->isTutorialScene = false;
    // Saved before the scene change; Awake reads this flag and skips the tutorial from then on.
    SaveData::HasCompletedInitialTutorial.Set(true);
    engine::Log::Info("TutorialGameController:: Tutorial completed, opening the main scene");
    engine::SceneManager::Instance().LoadScene(GameScenes::MainScene);
}

void TutorialGameController::EndTutorial() {
    TempData::tileTimer = 0.3f;
    // Cleared before SetPlayerDead, so that Update does not take this death for a failed run.
    running_ = false;
    if (playerControl) playerControl->SetPlayerDead();
    KWAnalytics::LogEvent("Tutorial", {{"Level", "TutorialScene"}, {"Stage", "Completed"}});
}

void TutorialGameController::SetCameraTarget(engine::Transform& target) { PlaceCameraBy(target); }
