#pragma once
// The heroine on screen: a physics body carried right at the run speed that jumps,
// double-jumps, slides, stumbles on obstacles and dies, and the routing of what her
// collider touches. PlayerNanu and PlayerSuperNanu add the abilities.
#include <string>

#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
class Animator;
class CapsuleCollider;
class ParticleEmitter;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine
namespace engine::ui {
class Slider;
}
struct CharacterRecord;
class Gummy;
class Letter;
class Pet;
class Powerup;

class Player : public engine::Component {
public:
    Player() = default;
    // A clone finds its own parts when it wakes; nothing of the template's is kept.
    Player(const Player& other) : engine::Component(other) {}

    // The parts of the heroine object, found on wake (names of the built template).
    engine::Animator* playerAnims = nullptr;
    engine::Transform* playerTransform = nullptr;
    engine::Rigidbody* playerRigidBody = nullptr;
    engine::CapsuleCollider* mainCollider = nullptr;
    engine::ParticleEmitter* slideParticles = nullptr;
    engine::ParticleEmitter* sprintParticles = nullptr;
    engine::SpriteRenderer* charRenderer = nullptr;
    Pet* petControl = nullptr;
    engine::ui::Slider* abilityBar = nullptr;
    // The bar's last value (0..1), kept also without a bar.
    float abilityBarValue = 0;

    virtual const CharacterRecord* Data() const { return nullptr; }
    virtual float AbilityMaxTime() const { return 5; }
    virtual float AbilityActivateTime() const { return 5; }
    virtual bool ActivatePetOnStart() const { return false; }
    virtual bool ActivateAbilityOnStart() const { return false; }
    virtual int ScoreAdditionFromAbility() const { return 0; }

    virtual void OnCreate();
    virtual void OnUpdate();
    virtual void OnLateUpdate() {}
    virtual void UpdateAbilityBar(float newValue, float maxValue);
    virtual void OnJump(bool force);
    virtual void OnSlide();
    virtual void OnActivateBonusTime();
    // Her floating ends and her gravity is the normal one again.
    virtual void OnEndBonusTime();
    virtual void OnActivateAbility();
    virtual void DeactivateAbility();
    virtual void MainAbilityAction() {}
    virtual void OnActivatePetAbility();
    virtual engine::Vec3 GetMagnetPosition();
    virtual void SetSimulated(bool simulated);
    virtual void OnResetCharacter();
    virtual void OnSetPaused();
    virtual void PlayerOnCollision(engine::Collider& other);

    bool isSliding = false;
    bool canUpdateAbility = true;
    bool isStumbling = false;
    bool IsOnGround = false;
    bool isFlappyBird = false;
    bool slideButtonHeld = false;
    bool canDoubleJump = false;
    bool playingSlideSmoke = false;
    bool abilityActive() const { return abilityActive_; }
    void SetAbilityActive(bool active) { abilityActive_ = active; }

    static constexpr engine::Vec2 colliderOffsetStanding{0, -0.049f};
    static constexpr engine::Vec2 colliderSizeStanding{0.4f, 0.8f};
    static constexpr engine::Vec2 colliderOffsetSliding{0, -0.249f};
    static constexpr engine::Vec2 colliderSizeSliding{0.4f, 0.4f};
    static constexpr float JumpLift = 2.0f;            // flappy lift, units/s
    static constexpr float FlappyCeiling = 0.7f;       // no lift at or above this height
    static constexpr float ForcedJumpSpeed = 9.5f;
    static constexpr float StumbleSeconds = 0.5f;      // per phase; four phases
    static constexpr float FlashSeconds = 0.8333333f;

    engine::RoutineHandle damageFlashRoutine;

    void SetPet(Pet* pet, bool andZero);
    void ActivateGiant();
    void SetPlayerDead();

    void Awake() override;

protected:
    virtual void SetPlayerColliderSizeOnSlide(bool sliding);
    virtual void CollectGummy(Gummy* gummy);
    virtual void CollectPowerup(Powerup* powerup);
    virtual void CollectLetter(Letter* letter);

    float timeUntilAbility = 0;

    engine::Routine IDoAbility();
    engine::Routine FlashOnHit();
    engine::Routine IStumble();
    engine::Routine IKickAwayObstacles(engine::ObjectRef obstacle);
    engine::Routine IDrinkGiantJuice();
    engine::Routine ICountdownToPreventInfiniteFall();

    void PlayAnimation(const std::string& name, bool isABool);
    void GroundCheck();

private:
    void SlideStep();
    bool abilityActive_ = false;
    // The size she has when not giant; a second giant pickup grows from it, not from
    // the size she has at that moment.
    engine::Vec3 normalScale_{1, 1, 1};
    bool normalScaleKnown_ = false;
    int giantGeneration_ = 0;
};

// On each collider object of the heroine: hands contacts to the current heroine.
class PlayerCollision : public engine::Behaviour<PlayerCollision> {
public:
    engine::Collider* thisCollider = nullptr;
    Player* player = nullptr;

    PlayerCollision() = default;
    PlayerCollision(const PlayerCollision& other) : engine::Behaviour<PlayerCollision>(other) {}

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override { Forward(other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.collider) Forward(*collision.collider);
    }

private:
    void Forward(engine::Collider& other);
};

// A debugging aid: logs when its object is shown or hidden.
class WhatEffectedMe : public engine::Behaviour<WhatEffectedMe> {
public:
    bool showEnable = false;
    bool showDisable = false;
    void OnEnable() override;
    void OnDisable() override;
};
