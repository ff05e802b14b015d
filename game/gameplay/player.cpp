/*
 * Moves and animates the heroine, and turns her contacts into pickups, damage or death. Input
 * calls only set flags or velocities; OnUpdate then settles the slide, moves her by the shared run
 * step, publishes her position in TempData and updates the pet last. PlayerCollision forwards
 * contacts to PlayerOnCollision, whose order of checks decides what each one does. Effects that
 * last over time, such as the ability, the hit blink and giant growth, run as routines that watch
 * shared flags. Pausing freezes body, animation and ability time together.
 */
#include "game/gameplay/player.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/slider.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/letter.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/gameplay/pet.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/run_missions.hpp"
#include "game/gameplay/powerup.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/services/game_audio_player.hpp"
#include "game/services/player_options.hpp"

namespace {

// The first nonzero mask wins: the run controller's, then the player controller's, then one built
// from layer 8. Zero counts as not set, since a ray with an empty mask would find no ground.
uint32_t GroundMask() {
    if (auto* game = IRunController::Current(); game && game->GroundMask() != 0) {
        return static_cast<uint32_t>(game->GroundMask());
    }
    if (auto* controller = PlayerController::Instance(); controller && controller->groundMask != 0) {
        return controller->groundMask;
    }
    return engine::Physics::LayerMask({8});
}

using RunMissions::InTutorial;

// Every death goes through the run controller; a scene without one ends the run here.
void EndRun() {
    if (auto* game = IRunController::Current()) {
        game->SetPlayerDead();
    } else if (auto* controller = PlayerController::Instance()) {
        controller->SetPlayerDead();
    }
}

}  // namespace

void Player::Awake() {
    playerTransform = &transform();
    playerRigidBody = gameObject().GetComponent<engine::Rigidbody>();
    mainCollider = gameObject().GetComponentInChildren<engine::CapsuleCollider>(true);
    if (auto* sprite = transform().Find("Sprite")) {
        charRenderer = sprite->gameObject().GetComponent<engine::SpriteRenderer>();
        playerAnims = sprite->gameObject().GetComponent<engine::Animator>();
    }
    if (auto* smoke = transform().Find("SlideParticles")) {
        slideParticles = smoke->gameObject().GetComponent<engine::ParticleEmitter>();
    }
    if (auto* trail = transform().Find("SprintParticles")) {
        sprintParticles = trail->gameObject().GetComponent<engine::ParticleEmitter>();
    }
    // Only the first wake records the scale. A later one could find her grown, and
    // IDrinkGiantJuice would then double the wrong size.
    if (!normalScaleKnown_) {
        normalScale_ = transform().localScale();
        normalScaleKnown_ = true;
    }
}

void Player::OnCreate() {
    if (petControl) petControl->OnCreate();
    auto* controller = PlayerController::Instance();
    // In the tutorial the bar stays null, and UpdateAbilityBar returns early there as well.
    abilityBar = controller && !controller->isTutorialScene ? controller->abilitySlider : nullptr;
}

void Player::OnUpdate() {
    SlideStep();
    transform().Translate(-TempData::playerStepVec3);
    // Only the run step carries her forward: a bump on a seam between ground pieces
    // must not leave her drifting ahead of the camera.
    if (playerRigidBody && playerRigidBody->velocity().x != 0) {
        playerRigidBody->SetVelocity({0, playerRigidBody->velocity().y});
    }
    // The body takes the moved transform at the next step; until then the root is where she is.
    engine::Vec3 root = transform().position();
    TempData::playerCurrentPosition = {root.x, root.y, 0};
    // Comes after her move, so the pet, which follows her transform, sees this frame's position
    // and not the last one.
    if (petControl) petControl->OnUpdate();
}

void Player::SlideStep() {
    // slideButtonHeld is used up by each update, so OnSlide must be called again for every frame
    // of a slide. Set before updates 1 to 3, it starts the slide in update 1 and update 4 ends it.
    if (slideButtonHeld) {
        if (!isSliding) {
            isSliding = true;
            PlayAnimation("SlideStart", false);
            SetPlayerColliderSizeOnSlide(true);
            // A slide begun in the air pulls her down faster; the end of the slide or a jump
            // restores the standard gravity.
            if (playerRigidBody) playerRigidBody->SetGravityScale(4);
        }
        // Separate from the start of the slide, because one begun in the air must wait for the
        // ground before smoke and sound begin.
        if (!playingSlideSmoke && IsOnGround) {
            if (slideParticles) slideParticles->Play();
            GameAudioPlayer::PlaySlide();
            playingSlideSmoke = true;
        }
        slideButtonHeld = false;
    } else if (isSliding) {
        isSliding = false;
        PlayAnimation("SlideEnd", false);
        if (slideParticles) slideParticles->Stop();
        playingSlideSmoke = false;
        GameAudioPlayer::StopSlide();
        SetPlayerColliderSizeOnSlide(false);
        if (playerRigidBody) playerRigidBody->SetGravityScale(GameConstants::StandardGravity);
    }
}

void Player::UpdateAbilityBar(float newValue, float maxValue) {
    if (InTutorial()) return;
    // The HUD may hand its bar over after she was built.
    if (!abilityBar) {
        if (auto* controller = PlayerController::Instance()) abilityBar = controller->abilitySlider;
    }
    if (maxValue <= 0) {
        engine::Log::Error("Player:: Cannot give Player.abilityBar a max value of Zero!");
        return;
    }
    // The bar takes a share, not seconds: 2 left of 5 gives 0.4.
    abilityBarValue = newValue / maxValue;
    if (abilityBar) abilityBar->SetNormalizedValue(abilityBarValue);
}

void Player::OnJump(bool force) {
    if (!playerRigidBody) return;
    // In bonus time each press lifts her, with no ground or double jump rules, as long as she is
    // below the ceiling.
    if (isFlappyBird) {
        if (transform().localPosition().y < FlappyCeiling) playerRigidBody->SetVelocity({0, JumpLift});
        return;
    }
    // A slide may have left the gravity scale at 4, which would cut the jump short.
    playerRigidBody->SetGravityScale(GameConstants::StandardGravity);
    // A forced jump works in the air as well and takes away the double jump. Otherwise a jump from
    // the ground allows one more in the air, and a third press returns before the animation and
    // sound.
    if (force) {
        playerRigidBody->SetVelocity({0, ForcedJumpSpeed});
        canDoubleJump = false;
        IsOnGround = false;
    } else if (IsOnGround) {
        canDoubleJump = true;
        playerRigidBody->SetVelocity({0, GameConstants::PlayerJumpForce});
        IsOnGround = false;
    } else if (canDoubleJump) {
        canDoubleJump = false;
        playerRigidBody->SetVelocity({0, GameConstants::PlayerJumpForce});
        RunMissions::Add(MissionType::DoubleJumps);
    } else {
        return;
    }
    PlayAnimation("Jump", false);
    GameAudioPlayer::PlayJump();
}

void Player::OnSlide() {
    if (TempData::bonusTimeActive) return;
    slideButtonHeld = true;
}

void Player::OnActivateBonusTime() {
    isFlappyBird = true;
    TempData::invincibilityTimeLeft = 20;
    TempData::isInvincible = true;
    slideButtonHeld = false;
    isSliding = false;
    if (playerRigidBody) {
        playerRigidBody->SetGravityScale(0.5f);
        // Starting low, she gets an upward push so that she does not sink further under the light
        // gravity.
        if (transform().localPosition().y < -0.3f) playerRigidBody->SetVelocity({0, 3});
    }
}

void Player::OnEndBonusTime() {
    isFlappyBird = false;
    if (playerRigidBody) playerRigidBody->SetGravityScale(GameConstants::StandardGravity);
}

void Player::OnActivateAbility() {
    abilityActive_ = true;
    // A pause may have left this false, and IDoAbility would then wait without counting down.
    canUpdateAbility = true;
    StartRoutine(IDoAbility());
}

void Player::DeactivateAbility() { abilityActive_ = false; }

void Player::OnActivatePetAbility() {
    if (petControl) petControl->ActivatePetAbility();
}

engine::Vec3 Player::GetMagnetPosition() {
    // With the magnet on, sweets are drawn to the pet; without it or without a pet, the point is
    // the middle of her collider.
    if (TempData::magnetActive && petControl) return petControl->GetMagnetPosition();
    if (!mainCollider) return transform().position();
    engine::Vec3 p = mainCollider->transform().position();
    return {p.x + mainCollider->offset.x, p.y + mainCollider->offset.y, 0};
}

void Player::SetSimulated(bool simulated) {
    if (playerRigidBody) playerRigidBody->SetSimulated(simulated);
    if (playerAnims) playerAnims->speed = simulated ? 1.0f : 0.0f;
    // The ability routines keep running while paused but count no time until this is true again.
    canUpdateAbility = simulated;
    if (petControl) {
        if (petControl->petAnims) petControl->petAnims->speed = simulated ? 1.0f : 0.0f;
        petControl->canUpdateAbility = simulated;
        // The pet is told only when freezing; PetDummy uses the call to end its volley and clear
        // its missiles.
        if (!simulated) petControl->OnPause();
    }
}

void Player::OnSetPaused() { SetSimulated(false); }

void Player::OnResetCharacter() {
    transform().SetLocalPosition({-2, 1, 0});
    if (playerRigidBody) {
        // Undoes the freeze that ICountdownToPreventInfiniteFall puts on a dead heroine's body;
        // without it she would not fall or jump.
        playerRigidBody->SetKinematic(false);
        playerRigidBody->SetGravityScale(GameConstants::StandardGravity);
    }
    // Published at once, so readers do not see the old place until the next update.
    TempData::playerCurrentPosition = {transform().position().x, transform().position().y, 0};
    auto* controller = PlayerController::Instance();
    if (controller && controller->isTutorialScene) {
        if (controller->tutorial.setCameraTarget) controller->tutorial.setCameraTarget(transform());
    } else if (auto* game = IRunController::Current()) {
        game->SetCameraTarget(transform());
    }
}

void Player::SetPlayerColliderSizeOnSlide(bool sliding) {
    if (!mainCollider) return;
    mainCollider->offset = sliding ? colliderOffsetSliding : colliderOffsetStanding;
    mainCollider->size = sliding ? colliderSizeSliding : colliderSizeStanding;
}

void Player::CollectGummy(Gummy* gummy) {
    if (auto* gummies = GummyController::Instance()) gummies->CollectGummy(gummy, 1, 1);
}

void Player::CollectPowerup(Powerup* powerup) {
    if (auto* powerups = PowerupController::Instance()) powerups->CollectPowerup(powerup);
}

void Player::CollectLetter(Letter* letter) {
    if (auto* letters = LetterController::Instance()) letters->CollectLetter(letter, 1, 1);
}

void Player::SetPet(Pet* pet, bool) {
    // Null is allowed and leaves her without a pet; the other methods test petControl before using
    // it.
    petControl = pet;
    if (pet) {
        pet->followPlayer = true;
        pet->followTarget = &transform();
    }
}

void Player::ActivateGiant() {
    // The forced jump comes first, so she leaves the ground as she starts to grow.
    OnJump(true);
    StartRoutine(IDrinkGiantJuice());
}

void Player::SetPlayerDead() {
    PlayAnimation("Dead", false);
    StartRoutine(ICountdownToPreventInfiniteFall());
}

void Player::PlayAnimation(const std::string& name, bool isABool) {
    if (!playerAnims) return;
    // Run is a bool that stays set, unlike the triggers, so it is cleared before each change. A
    // request for Run itself sets it again just below.
    playerAnims->SetBool("Run", false);
    if (isABool) {
        playerAnims->SetBool(name, true);
    } else {
        playerAnims->SetTrigger(name);
    }
}

void Player::GroundCheck() {
    if (!mainCollider) return;
    engine::Rect bounds = mainCollider->bounds();
    // The ray starts at the collider's centre and reaches 0.01 past its bottom: a height of 1.2
    // gives a length of 0.61.
    float length = bounds.h * 0.5f + 0.01f;
    engine::RaycastHit hit = engine::Physics::Raycast(bounds.Center(), {0, -1}, length, GroundMask());
    if (!hit) {
        // Landing is acted on once, when the flag turns from false to true. If she lands sliding,
        // the run animation is not started, as it would break off the slide.
        IsOnGround = false;
    } else if (!IsOnGround) {
        IsOnGround = true;
        if (!isSliding) {
            PlayAnimation("Run", true);
            if (petControl) petControl->PlayAnimation("Run");
        }
    }
}

// The order matters. Pickups come first and need no ground check. InstantDeath comes before the
// giant and invincibility tests, so neither protects her from it. What remains is ground or an
// obstacle.
void Player::PlayerOnCollision(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("GummyBear")) {
        CollectGummy(object.GetComponent<Gummy>());
        return;
    }
    if (object.CompareTag("Powerup")) {
        CollectPowerup(object.GetComponent<Powerup>());
        return;
    }
    if (object.CompareTag("Letter")) {
        CollectLetter(object.GetComponent<Letter>());
        return;
    }
    if (object.CompareTag("InstantDeath")) {
        EndRun();
        return;
    }
    auto* controller = PlayerController::Instance();
    bool tutorial = controller && controller->isTutorialScene;
    if (tutorial && controller->tutorial.canCollide && !controller->tutorial.canCollide()) return;
    // Has to run before the Ground test returns, since touching ground is how IsOnGround becomes
    // true again.
    GroundCheck();
    // While she blinks from one hit, further obstacles do nothing, so a single crash cannot drain
    // energy on each contact.
    if (object.CompareTag("Ground") || isStumbling) return;
    // Tested before invincibility, so a giant kicks obstacles away even while invincible.
    if (TempData::giantActive) {
        StartRoutine(IKickAwayObstacles(engine::ObjectRef(&object)));
        GameAudioPlayer::PlayKickedObstacleAsGiant();
        RunMissions::Add(MissionType::DestroyObstacles);
        return;
    }
    // Sliding on the ground is the right way past a Slide obstacle, so touching one then costs
    // nothing.
    if (object.CompareTag("Slide") && IsOnGround && isSliding) return;
    if (TempData::isInvincible) return;
    if (tutorial && controller->tutorial.hitFirstStop && controller->tutorial.hitFirstStop() &&
        controller->tutorial.stopPlayer) {
        controller->tutorial.stopPlayer(true);
    }

    GameAudioPlayer::PlayHitObstacle();
    StartRoutine(IStumble());
    TempData::currentPlayerEnergy -= GameConstants::ObstacleHitDamage;
    // A flash still running would be stopped before it hides the overlay, so the overlay is hidden
    // here and the new flash starts afresh.
    if (damageFlashRoutine) {
        if (controller && controller->damageOverlay) controller->damageOverlay->SetActive(false);
        StopRoutine(damageFlashRoutine);
    }
    damageFlashRoutine = StartRoutine(FlashOnHit());
    // Checked after the damage, so a hit that brings energy to exactly 0 ends the run.
    if (TempData::currentPlayerEnergy <= 0) EndRun();
}

engine::Routine Player::IDoAbility() {
    float t = 0;
    while (true) {
        if (t >= AbilityMaxTime()) {
            DeactivateAbility();
            co_return;
        }
        // Time counts only while updates are allowed, so a pause stretches the ability instead of
        // using it up. With 5 s in all and 2 s gone, the bar is given 3 of 5.
        if (canUpdateAbility) {
            MainAbilityAction();
            t += engine::Time::deltaTime();
            UpdateAbilityBar(AbilityMaxTime() - t, AbilityMaxTime());
            co_await engine::WaitForEndOfFrame{};
        } else {
            co_await engine::WaitForNextFrame{};
        }
    }
}

engine::Routine Player::FlashOnHit() {
    auto* controller = PlayerController::Instance();
    // Held by reference because the overlay may be destroyed during the wait.
    engine::ObjectRef overlay(controller ? controller->damageOverlay : nullptr);
    if (overlay) overlay->SetActive(true);
    if (playerAnims) playerAnims->SetTrigger("Stumble");
    // Real time, so the flash lasts as long when game time is slowed or stopped.
    co_await engine::WaitForSecondsRealtime{FlashSeconds};
    if (overlay) overlay->SetActive(false);
}

engine::Routine Player::IStumble() {
    // The colour is read once at the start. isStumbling keeps a second stumble from beginning
    // mid-blink, which would record the faded colour as hers.
    engine::Color remembered = charRenderer ? charRenderer->color : engine::Color::White();
    engine::Color faded = remembered;
    // The blink of a hit; softened for players who asked for less flashing.
    faded.a = PlayerOptions::ReduceFlashing() ? 0.75f : 0.33f;
    isStumbling = true;
    // Four equal phases: faded, normal, faded, normal. She stays protected from obstacles for all
    // of them.
    for (int phase = 0; phase < 4; ++phase) {
        if (charRenderer) charRenderer->color = phase % 2 == 0 ? faded : remembered;
        co_await engine::WaitForSecondsRealtime{StumbleSeconds};
    }
    if (charRenderer) charRenderer->color = remembered;
    isStumbling = false;
}

engine::Routine Player::IKickAwayObstacles(engine::ObjectRef obstacle) {
    float t = 0;
    while (t < 1) {
        float dt = TempData::deltaTime;
        t += dt;
        // Looked up again each frame, because the obstacle can be destroyed while it is flying
        // off.
        engine::GameObject* object = obstacle.Get();
        if (!object) co_return;
        engine::Transform& kicked = object->transform();
        // Over about one second it moves 10 units along and 10 up and makes one full turn: a 0.02
        // s frame gives 0.2 units each way and 7.2 degrees.
        kicked.SetLocalPosition(kicked.localPosition() + engine::Vec3{10 * dt, 10 * dt, 0});
        engine::Vec3 euler = kicked.localEulerAngles();
        kicked.SetLocalEulerAngles({euler.x, euler.y, euler.z - 360 * dt});
        co_await engine::WaitForNextFrame{};
    }
}

engine::Routine Player::IDrinkGiantJuice() {
    // Only the newest growth routine works the scale; an older one stops when it sees it.
    int generation = ++giantGeneration_;
    // Growth starts from the present scale, so a second drink while she is growing or shrinking
    // does not make her jump in size.
    engine::Vec3 start = transform().localScale();
    engine::Vec3 giant = normalScale_ * 2.0f;
    float t = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() / 0.2f;
        transform().SetLocalScale(engine::Lerp(start, giant, t));
        co_await engine::WaitForNextFrame{};
        // Tested after each wait, since that is when another drink can raise the counter. The
        // first routine holds 1, a second drink makes it 2, and the first returns without touching
        // the scale again.
        if (generation != giantGeneration_) co_return;
    }
    while (TempData::giantActive) {
        co_await engine::WaitForNextFrame{};
        if (generation != giantGeneration_) co_return;
    }
    t = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() / 0.2f;
        transform().SetLocalScale(engine::Lerp(giant, normalScale_, t));
        co_await engine::WaitForNextFrame{};
        if (generation != giantGeneration_) co_return;
    }
}

engine::Routine Player::ICountdownToPreventInfiniteFall() {
    co_await GameConstants::waitForOneSecond;
    // She may have been brought back during the second's wait, so the body is frozen only if she
    // is still dead.
    if (TempData::CurrentPlayerState == PlayerState::Dead && playerRigidBody) {
        playerRigidBody->SetKinematic(true);
        playerRigidBody->SetVelocity({0, 0});
    }
}

void PlayerCollision::Awake() {
    thisCollider = gameObject().GetComponent<engine::Collider>();
    player = gameObject().GetComponentInParent<Player>();
}

void PlayerCollision::Forward(engine::Collider& other) {
    auto* controller = PlayerController::Instance();
    // Contacts can arrive before a character is chosen; they are dropped.
    if (!controller || !controller->currentCharacter) return;
    // Contacts of a heroine being replaced are not hers to act on.
    if (player && player != controller->currentCharacter) return;
    controller->currentCharacter->PlayerOnCollision(other);
}

void WhatEffectedMe::OnEnable() {
    // Logs the object's name and position when it is switched on, if asked to; OnDisable logs the
    // name alone.
    if (!showEnable) return;
    engine::Vec3 p = transform().position();
    engine::Log::Info("WhatEffectedMe:: " + gameObject().name() + " (" + std::to_string(p.x) + ", " +
                      std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
}

void WhatEffectedMe::OnDisable() {
    if (showDisable) engine::Log::Info("WhatEffectedMe:: " + gameObject().name());
}
