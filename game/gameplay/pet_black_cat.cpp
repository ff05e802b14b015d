/*
 * Sends the pet ahead of the heroine to change one sweet into a fish, then returns it to her.
 * Activation goes on to the base class only while neither her own ability nor the magnet is on.
 * MainAbilityAction starts the chase routine, which asks for candidates, flies to the nearest,
 * changes it and ends the ability itself. The candidates live in one member vector that each
 * request rebuilds, so a result holds only until the next request.
 */
#include "game/gameplay/pet_black_cat.hpp"

#include <algorithm>

#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/progression/character_data.hpp"

const PetRecord* PetBlackCat::Data() const {
    return CharacterData::Instance ? &CharacterData::Instance->blackCat : nullptr;
}

void PetBlackCat::ActivatePetAbility() {
    auto* controller = PlayerController::Instance();
    bool frenzy = controller && controller->IsAbilityActive();
    if (frenzy || TempData::magnetActive) {
        // Tried again by the next frame's charge, until both are off.
        timeUntilAbility = AbilityActivateTime();
        return;
    }
    Pet::ActivatePetAbility();
}

void PetBlackCat::MainAbilityAction() {
    // The handle stays set while a chase is under way, so repeated calls start one routine until
    // DeactivatePetAbility empties it.
    if (!abilityRoutine) abilityRoutine = StartRoutine(IChangeToFish());
}

void PetBlackCat::DeactivatePetAbility() {
    abilityActive = false;
    abilityRoutine = {};
}

const std::vector<Gummy*>& PetBlackCat::GetAvailableGummiesForChanging() {
    abilityGummyList.clear();
    auto* gummies = GummyController::Instance();
    if (!gummies) return abilityGummyList;
    // Room for every sweet the live lists have room for: the list never grows as more are live.
    size_t room = 0;
    for (const auto& holder : gummies->activeGummies) {
        if (holder.type == GummyType::GummyBear || holder.type == GummyType::BlueCheesecake) {
            room += holder.gummies.capacity();
        }
    }
    abilityGummyList.reserve(room);
    // One pass per type lists the gummy bears before the blue cheesecakes, which settles ties in
    // the sort below.
    for (GummyType type : {GummyType::GummyBear, GummyType::BlueCheesecake}) {
        for (const auto& holder : gummies->activeGummies) {
            if (holder.type != type) continue;
            for (Gummy* gummy : holder.gummies) {
                if (gummy->gameObject().activeInHierarchy() && !gummy->isCollected) abilityGummyList.push_back(gummy);
            }
        }
    }
    // Nearest first, ties in list order; sorted in place (std::stable_sort takes a buffer).
    for (size_t i = 1; i < abilityGummyList.size(); ++i) {
        Gummy* moving = abilityGummyList[i];
        float x = moving->transform().position().x;
        // The strict < never moves a sweet past one with the same x: positions 7, 5, 5 become 5,
        // 5, 7 with the two fives in their first order.
        size_t j = i;
        for (; j > 0 && x < abilityGummyList[j - 1]->transform().position().x; --j) {
            abilityGummyList[j] = abilityGummyList[j - 1];
        }
        abilityGummyList[j] = moving;
    }
    float catX = transform().position().x;
    // Both limits are included: with the cat at x 10, sweets at 14.5 and 19 stay and one at 14.4
    // goes.
    std::erase_if(abilityGummyList, [catX](Gummy* g) {
        float ahead = g->transform().position().x - catX;
        return ahead < NearestCandidate || ahead > FarthestCandidate || g->isMagnetized;
    });
    return abilityGummyList;
}

engine::Routine PetBlackCat::IChangeToFish() {
    while (true) {
        if (!abilityActive) co_return;
        const auto& candidates = GetAvailableGummiesForChanging();
        if (candidates.empty()) {
            co_await engine::WaitForSeconds{1};
            continue;
        }
        Gummy* target = candidates.front();
        // The sweet can be destroyed during a wait, so the reference is tested before each use of
        // the pointer.
        engine::ObjectRef targetObject(&target->gameObject());
        followPlayer = false;
        // Only x decides arrival, and the cat holds its place while the heroine is not alive.
        while (targetObject && transform().position().x < target->transform().position().x) {
            if (TempData::CurrentPlayerState == PlayerState::Alive) {
                transform().SetPosition(engine::MoveTowards(transform().position(), target->transform().position(),
                                                            ChaseSpeed * TempData::deltaTime));
            }
            co_await engine::WaitForNextFrame{};
        }
        if (targetObject) target->ChangeToFish();
        if (auto* controller = PlayerController::Instance()) controller->ResetPetParentToCharacter(this, true);
        followPlayer = true;
        DeactivatePetAbility();
        co_return;
    }
}
