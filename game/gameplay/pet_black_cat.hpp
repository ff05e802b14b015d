#pragma once
// Cranky Cat: every 8 s it flies ahead and turns one sweet 4.5 to 9 units ahead
// into a fish cookie, worth its level's amount when collected.
#include <vector>

#include "game/gameplay/pet.hpp"

class Gummy;

class PetBlackCat : public Pet {
public:
    std::vector<Gummy*> abilityGummyList;
    engine::RoutineHandle abilityRoutine;

    static constexpr float NearestCandidate = 4.5f;
    static constexpr float FarthestCandidate = 9.0f;
    static constexpr float ChaseSpeed = 12.0f;

    PetBlackCat() = default;
    PetBlackCat(const PetBlackCat& other) : Pet(other) {}
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PetBlackCat>(*this); }

    const PetRecord* Data() const override;
    float AbilityActivateTime() const override { return 8; }
    float AbilityMaxTime() const override { return 4; }

    void ActivatePetAbility() override;
    void DeactivatePetAbility() override;
    // The live gummy bears and blue cheesecakes 4.5 to 9 units ahead, not magnetized, nearest first.
    const std::vector<Gummy*>& GetAvailableGummiesForChanging();

protected:
    void MainAbilityAction() override;

private:
    engine::Routine IChangeToFish();
};
