/*
 * Makes the pet trail its target, fires its ability at intervals and lets it collect gummies
 * during the magnet. OnUpdate counts up to AbilityActivateTime and starts IDoAbility, which
 * repeats the ability's action until its time is used up. ActivateMagnet starts a second routine
 * that shifts the follow offset until the magnet ends. OnCreate turns following on and ResetPet
 * turns it off.
 */
#include "game/gameplay/pet.hpp"

#include "engine/core/time.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/particle_emitter.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/player_controller.hpp"

void Pet::Awake() {
    petAnims = gameObject().GetComponent<engine::Animator>();
    if (auto* magnet = transform().Find("MagnetParticles")) {
        petMagnetParticles = magnet->gameObject().GetComponent<engine::ParticleEmitter>();
    }
}

void Pet::OnCreate() {
    followPlayer = true;
    abilityActive = false;
    followFinalOffset = followMainOffset;
}

void Pet::OnUpdate() {
    auto* controller = PlayerController::Instance();
    bool mainScene = controller && !controller->isTutorialScene;
    // Bonus time and the tutorial pause the countdown without resetting it, so it resumes where it
    // stopped.
    if (!TempData::bonusTimeActive && mainScene) {
        timeUntilAbility += TempData::deltaTime;
        if (timeUntilAbility >= AbilityActivateTime()) {
            timeUntilAbility = 0;
            ActivatePetAbility();
        }
    }
    if (followPlayer && followTarget) {
        engine::Vec3 target = followTarget->position() + followFinalOffset;
        // Covers a share of the remaining distance each frame: a smoothSpeed of 5 at deltaTime
        // 0.02 closes a tenth of the gap.
        transform().SetPosition(engine::Lerp(transform().position(), target, smoothSpeed * engine::Time::deltaTime()));
    }
}

void Pet::PlayAnimation(const std::string& name) {
    if (petAnims) petAnims->SetTrigger(name);
}

engine::Vec3 Pet::GetMagnetPosition() {
    engine::Vec3 p = petAnims ? petAnims->transform().position() : transform().position();
    TempData::currentPetPosition = p;
    return p;
}

// TempData::magnetActive must be true by the time the routine first checks it, or collecting ends
// at once.
void Pet::ActivateMagnet() {
    TempData::currentPetPosition = GetMagnetPosition();
    canCollectGummies = true;
    StartRoutine(IMovePetForMagnet());
}

engine::Routine Pet::IMovePetForMagnet() {
    if (petMagnetParticles) petMagnetParticles->Play();
    followFinalOffset = followMagnetOffset;
    while (TempData::magnetActive) co_await engine::WaitForNextFrame{};
    if (petMagnetParticles) petMagnetParticles->Stop();
    canCollectGummies = false;
    followFinalOffset = followMainOffset;
}

void Pet::ActivatePetAbility() {
    abilityActive = true;
    canUpdateAbility = true;
    StartRoutine(IDoAbility());
}

engine::Routine Pet::IDoAbility() {
    float t = 0;
    while (true) {
        // Only time spent acting counts toward the limit; while canUpdateAbility is false, t
        // stands still and the ability waits.
        if (t >= AbilityMaxTime()) {
            abilityActive = false;
            DeactivatePetAbility();
            co_return;
        }
        if (canUpdateAbility) {
            MainAbilityAction();
            t += engine::Time::deltaTime();
            co_await engine::WaitForEndOfFrame{};
        } else {
            co_await engine::WaitForNextFrame{};
        }
    }
}

void Pet::ResetPet() {
    followPlayer = false;
    abilityActive = false;
    StopAllRoutines();
}

void PetCollision::Touch(engine::Collider& other) {
    if (!other.gameObject().CompareTag(GummyTag)) return;
    Pet* pet = gameObject().GetComponentInParent<Pet>();
    if (!pet || !pet->canCollectGummies) return;
    // Gummies caught by the pet score with both modifiers at 1. CollectGummy ignores a null or
    // already collected gummy, so neither is checked here.
    if (auto* gummies = GummyController::Instance()) gummies->CollectGummy(other.gameObject().GetComponent<Gummy>(), 1, 1);
}
