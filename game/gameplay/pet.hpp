#pragma once
// The pet that floats beside the heroine: charges and fires its own timed ability,
// collects sweets while the magnet is on, and may add points to every sweet.
#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
class Animator;
class ParticleEmitter;
class SpriteRenderer;
}  // namespace engine
struct PetRecord;
class Player;

class Pet : public engine::Component {
public:
    Pet() = default;
    Pet(const Pet& other) : engine::Component(other) {}

    // Looked up on the pet's own object when it first wakes.
    engine::Animator* petAnims = nullptr;
    engine::ParticleEmitter* petMagnetParticles = nullptr;
    bool canCollectGummies = false;
    bool canUpdateAbility = true;
    bool followPlayer = false;
    // The heroine the pet follows (her root transform); set by Player::SetPet.
    engine::Transform* followTarget = nullptr;

    static constexpr engine::Vec3 followMagnetOffset{4, 0.7f, 0.2f};
    static constexpr engine::Vec3 followMainOffset{0.4f, 0.4f, 0.2f};

    virtual float AbilityActivateTime() const { return 5; }
    virtual float AbilityMaxTime() const { return 5; }
    virtual int ScoreAdditionFromAbility() const { return 0; }
    virtual const PetRecord* Data() const { return nullptr; }

    virtual void OnCreate();
    virtual void OnUpdate();
    virtual void OnPause() {}
    virtual void PlayAnimation(const std::string& name);
    virtual engine::Vec3 GetMagnetPosition();
    virtual void ActivateMagnet();
    virtual void ActivatePetAbility();
    virtual void DeactivatePetAbility() {}

    void ResetPet();
    bool abilityIsActive() const { return abilityActive; }
    float chargeTime() const { return timeUntilAbility; }
    engine::Vec3 followOffset() const { return followFinalOffset; }

    void Awake() override;

protected:
    virtual void MainAbilityAction() {}
    engine::Routine IDoAbility();
    engine::Routine IMovePetForMagnet();

    bool abilityActive = false;
    float timeUntilAbility = 0;
    float smoothSpeed = 3.5f;
    engine::Vec3 followFinalOffset{0, 0, 0};
};

// On the pet's collider: sweets it touches are collected while the magnet is on.
class PetCollision : public engine::Behaviour<PetCollision> {
public:
    static constexpr const char* GummyTag = "GummyBear";
    void OnTriggerEnter(engine::Collider& other) override { Touch(other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.collider) Touch(*collision.collider);
    }

private:
    void Touch(engine::Collider& other);
};
