#pragma once
// Cranky Nanu: her Frenzy charges with 175 sweets and then, for 7 s, pulls the
// sweets ahead to her and multiplies their worth by her level's modifier.
#include "game/gameplay/player.hpp"

class PlayerNanu : public Player {
public:
    engine::ParticleEmitter* frenzyParticles = nullptr;

    PlayerNanu() = default;
    PlayerNanu(const PlayerNanu& other) : Player(other) {}
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PlayerNanu>(*this); }

    const CharacterRecord* Data() const override;
    float AbilityMaxTime() const override;

    void Awake() override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnActivateAbility() override;
    void DeactivateAbility() override;
    void OnResetCharacter() override;

protected:
    void CollectGummy(Gummy* gummy) override;
};
