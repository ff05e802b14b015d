/*
 * Powerups live in two lists per kind, one for those in use and one for those at rest, and move
 * between them as they are spawned and given back. SpawnPowerup settles a Random request into a
 * real kind, takes an object and shows it. CollectPowerup applies the effect, mostly by writing
 * flags and remaining times into TempData, and only hides the object; DestroyPowerup is the step
 * that returns it to the pool. OnUpdate then runs the timed flags down frame by frame and tells
 * the player when a sprint has ended.
 */
#include "game/gameplay/powerup_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/pickup_pool.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/run_missions.hpp"
#include "game/gameplay/powerup.hpp"
#include "game/level/tile_controller.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/services/game_audio_player.hpp"

namespace {


// One countdown: the flag clears on the first frame after the time has run out.
void CountDown(bool& active, float& timeLeft) {
    if (!active) return;
    // With 0.01 s left and a frame of 0.016 s the time drops to -0.006 and the flag stays set; the
    // next frame zeroes the time and clears the flag.
    if (timeLeft > 0) {
        timeLeft -= TempData::deltaTime;
    } else {
        timeLeft = 0;
        active = false;
    }
}

}  // namespace

void PowerupController::Awake() { Publish(); }

void PowerupController::OnDestroy() {
    Withdraw();
}

void PowerupController::Start() { BuildPools(); }

void PowerupController::BuildPools() {
    // Start and SpawnPowerup both come here, so whichever runs first builds the pools and the
    // other finds them ready.
    if (poolsBuilt_) return;
    poolsBuilt_ = true;
    for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
        auto type = static_cast<PowerupType>(i);
        // Indexing the map creates an empty list for the kind, Random included.
        activePowerups[type];
        inactivePowerups[type];
        if (type != PowerupType::Random) ExpandPool(type, InitialPoolSize);
    }
}

void PowerupController::ExpandPool(PowerupType type, int count) {
    size_t t = static_cast<size_t>(type);
    // The template list may be shorter than the enum, so the index is checked before use; a
    // missing template leaves that pool as it was.
    engine::GameObject* source = t < powerupTemplates.size() ? powerupTemplates[t].Get() : nullptr;
    if (!source) {
        engine::Log::Error(std::string("PowerupController:: No template for ") + std::string(EnumName(type)));
        return;
    }
    PickupPool::Fill(inactivePowerups[type], activePowerups[type], *source, transform(), type, count);
}

PowerupType PowerupController::ResolveRandom(int r, EnvironmentType environment) {
    if (r == 0) return PowerupType::Energy;
    bool park = environment == EnvironmentType::Park;
    if (r == 1) return park ? PowerupType::Magnet : PowerupType::Giant;
    // Any r other than 0 or 1 lands here: r = 2 gives Sprint in the park and Coin elsewhere.
    return park ? PowerupType::Sprint : PowerupType::Coin;
}

Powerup* PowerupController::SpawnPowerup(PowerupType type) {
    BuildPools();
    if (type == PowerupType::Random) {
        // The draw comes from the shared generator, whose state a run replay restores, so adding
        // or dropping a draw here shifts the ones after it.
        type = ResolveRandom(engine::Random::Shared().Range(0, 3), TempData::currentEnvironment);
    }
    Powerup* powerup =
        PickupPool::Take(inactivePowerups[type], activePowerups[type], [&] { ExpandPool(type, PoolGrowth); });
    // Callers must expect null, as when a kind has no template to grow its pool from.
    if (!powerup) return nullptr;
    powerup->gameObject().SetActive(true);
    return powerup;
}

void PowerupController::CollectPowerup(Powerup* powerup) {
    // A hidden powerup was collected already; a late contact does nothing.
    if (!powerup || !powerup->gameObject().activeSelf()) return;
    RunMissions::Add(MissionType::CollectPowerups);
    auto* player = PlayerController::Instance();
    switch (powerup->type) {
        case PowerupType::Energy:
            RunMissions::Add(MissionType::CollectHealthPowerups);
            TempData::currentPlayerEnergy += GameConstants::EnergyGainedFromPickup;
            GameAudioPlayer::PlayEnergyPowerupPickup();
            break;
        case PowerupType::Magnet:
            // The time is set, not added: a second magnet starts the full time again.
            TempData::magnetTimeLeft = GameConstants::MagnetMaxTime;
            TempData::magnetActive = true;
            if (player) player->ActivateMagnet();
            GameAudioPlayer::PlayMagnetPowerupPickup();
            break;
        case PowerupType::Coin:
            if (auto* tiles = TileController::Instance()) tiles->ActivateCoinPowerup();
            GameAudioPlayer::PlayCoinPowerupPickup();
            break;
        case PowerupType::Sprint:
            TempData::sprintTimeLeft = GameConstants::SprintMaxTime;
            // Invincibility has a countdown of its own, so it can end at another moment than the
            // sprint.
            TempData::invincibilityTimeLeft = SprintInvincibilityTime;
            TempData::sprintActive = true;
            TempData::isInvincible = true;
            if (player) player->SetActiveSprint(true);
            GameAudioPlayer::PlayBoostPowerupPickup();
            break;
        case PowerupType::Giant:
            TempData::giantTimeLeft = GameConstants::GiantMaxTime;
            TempData::giantActive = true;
            if (player) player->ActivateGiant();
            GameAudioPlayer::PlayGiantPowerupPickup();
            break;
        case PowerupType::Random: break;  // resolved at spawn
    }
    // The object stays in the active list until DestroyPowerup; being hidden is what makes a
    // second contact return early above.
    powerup->gameObject().SetActive(false);
}

void PowerupController::DestroyPowerup(Powerup* powerup) {
    if (!powerup) return;
    powerup->gameObject().SetActive(false);
    powerup->transform().SetParent(&transform(), false);
    PickupPool::Return(activePowerups[powerup->type], inactivePowerups[powerup->type], powerup);
}

void PowerupController::OnUpdate() {
    // In this mode the countdown is skipped, so invincibility does not run out.
    if (!TempData::devModeInvisible) CountDown(TempData::isInvincible, TempData::invincibilityTimeLeft);
    CountDown(TempData::magnetActive, TempData::magnetTimeLeft);
    // Remembered before the countdown so that the end of a sprint is noticed in the one frame
    // where the flag falls.
    bool sprinting = TempData::sprintActive;
    CountDown(TempData::sprintActive, TempData::sprintTimeLeft);
    if (sprinting && !TempData::sprintActive) {
        if (auto* player = PlayerController::Instance()) player->SetActiveSprint(false);
    }
    CountDown(TempData::giantActive, TempData::giantTimeLeft);
}
