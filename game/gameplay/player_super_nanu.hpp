#pragma once
// Wonder Nanu: she flies from the start of every run and again after 28 s of
// running; in flight she is invincible, lifts on jump, lasers the obstacles ahead
// and adds her level's points to every sweet.
#include <array>

#include "engine/physics/physics.hpp"
#include "game/gameplay/player.hpp"

class PlayerSuperNanu : public Player {
public:
    engine::GameObject* ironNanuObject = nullptr;
    engine::ParticleEmitter* transformParticles = nullptr;
    engine::ObjectRef obstacleExplosionParticles;
    engine::ObjectRef newExplosion;
    float timeSinceLaserRayCheck = 0;
    std::array<engine::RaycastHit, 5> laserColliders{};
    engine::Vec3 laserRayOrigin{};

    static constexpr float LaserLength = 6.0f;

    PlayerSuperNanu() = default;
    PlayerSuperNanu(const PlayerSuperNanu& other)
        : Player(other), obstacleExplosionParticles(other.obstacleExplosionParticles) {}
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PlayerSuperNanu>(*this); }

    const CharacterRecord* Data() const override;
    float AbilityMaxTime() const override;
    float AbilityActivateTime() const override;
    bool ActivateAbilityOnStart() const override { return true; }
    bool ActivatePetOnStart() const override { return true; }
    int ScoreAdditionFromAbility() const override;
    // The flight's points per sweet at a level: 900 x level + 1500 for 2..7, else 2400.
    static int FlightBonusForLevel(int level);

    void Awake() override;
    void OnUpdate() override;
    void OnJump(bool force) override;
    void OnSlide() override;
    void OnActivateAbility() override;
    void DeactivateAbility() override;
    void OnEndBonusTime() override;
    void MainAbilityAction() override;
    engine::Vec3 GetMagnetPosition() override;
    void OnResetCharacter() override;

    // One laser ray ahead; hides at most the nearest obstacle. True if one went.
    bool CheckLaserRaycast();

protected:
    void CollectPowerup(Powerup* powerup) override;

private:
    engine::Routine IActivateAbility(bool activate);
};
