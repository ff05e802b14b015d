#pragma once
// Assembles the gameplay side of a scene in code: the template objects of the two
// heroines, the two pets, the missile and the effects, the pickups' pools, and the
// hooks through which the tiles take sweets, powerups and letters.
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/level/tile.hpp"

class GummyController;
class LetterController;
class PlayerController;
class PowerupController;

namespace GameplayScene {

struct Controllers {
    PlayerController* player = nullptr;
    GummyController* gummies = nullptr;
    PowerupController* powerups = nullptr;
    LetterController* letters = nullptr;
};

// Builds the templates under an inactive holder object and hands them to the
// controllers and to the character catalogue (CharacterData::Instance, if any).
void BuildTemplates(engine::Scene& scene, const Controllers& controllers);

// The heroine templates alone (tests): Cranky Nanu, or Wonder Nanu with `wonder`.
engine::GameObject& BuildHeroineTemplate(engine::Transform& holder, bool wonder);

// Spawns and returns through the controllers' Instance; what the tiles call.
TileContentSources ContentSources();

}  // namespace GameplayScene
