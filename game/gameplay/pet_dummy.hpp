#pragma once
// Duzo Raz: every 19 s (less at higher levels), and at the start of the run, it rises and fires a 5-s
// volley of missiles that destroy obstacles and burst into gummy bears. It adds
// its level's points to every sweet at all times.
#include <vector>

#include "game/gameplay/pet.hpp"

class Gummy;

class DummyMissile : public engine::Behaviour<DummyMissile> {
public:
    engine::ObjectRef missileExplosionTemplate;
    engine::ObjectRef obstacleExplosionParticles;
    bool isDestroyed = false;
    engine::ObjectRef lastMissileExplosion;
    engine::ObjectRef lastObstacleExplosion;
    Gummy* spawnGummy = nullptr;

    void OnCreate();
    void DestroyMissile();
    void OnTriggerEnter(engine::Collider& other) override { Touch(other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.collider) Touch(*collision.collider);
    }

private:
    void Touch(engine::Collider& other);
};

class PetDummy : public Pet {
public:
    engine::ObjectRef dummyMissileTemplate;
    std::vector<DummyMissile*> activeMissiles;
    std::vector<DummyMissile*> inactiveMissiles;
    std::vector<DummyMissile*> spawnedMissiles;
    float abilityYPos = 0;
    engine::RoutineHandle missileRoutine;

    static constexpr int StartingMissiles = 4;
    static constexpr float RiseSeconds = 0.3f;
    static constexpr float RiseHeight = 1.5f;
    static constexpr float MissileSeconds = 0.333f;

    PetDummy() = default;
    PetDummy(const PetDummy& other) : Pet(other), dummyMissileTemplate(other.dummyMissileTemplate) {}
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PetDummy>(*this); }

    // The interval its upgrade text promises: 19 s at level 1 down to 13 s at level 7.
    float AbilityActivateTime() const override;
    static float MissileIntervalForLevel(int level);
    float AbilityMaxTime() const override { return 5; }
    int ScoreAdditionFromAbility() const override;
    // 3740 at level 1 .. 5780 at level 7; any other level gets level 1's.
    static int SweetBonusForLevel(int level);

    void OnCreate() override;
    void OnUpdate() override;
    void OnPause() override;
    void PlayAnimation(const std::string& name) override;
    void ActivatePetAbility() override;
    void DeactivatePetAbility() override;

    DummyMissile* GrabMissile();
    void ReturnMissile(DummyMissile* missile);

protected:
    void MainAbilityAction() override;

private:
    engine::Routine IFireMissiles();
};
